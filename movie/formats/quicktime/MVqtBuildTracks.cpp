// Image and audio tracks of parsed tracks, with their edit lists.
#include <cmath>
#include <string>

#include "movie/api/MVtime.h"
#include "movie/formats/quicktime/MVqtBuild.h"
#include "movie/formats/quicktime/MVqtParams.h"
#include "movie/internal/MVquickTime.h"
#include "movie/formats/quicktime/MVqtReadContext.h"
#include "movie/internal/MVdirList.h"
#include "movie/internal/MVeditList.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVmovie.h"
#include "movie/internal/MVtrack.h"
#include "platform/mediaparams/ImageParams.h"

namespace {

constexpr double kSlowestRate = 0.25;
constexpr double kFastestRate = 100.0;

void check(int result)
{
    if (result != 0) __mvQT_FailWithErrno();
}

// A parameter list freed on every way out.
class ParamList {
public:
    ParamList()
    {
        if (dmParamsCreate(&_p) != DM_SUCCESS) __mvQT_Fail(MV_NOMEM);
    }
    ~ParamList() { dmParamsDestroy(_p); }
    ParamList(const ParamList&) = delete;
    ParamList& operator=(const ParamList&) = delete;
    operator DMparams*() const { return _p; }

private:
    DMparams* _p = nullptr;
};

double imageRate(const MVqtTrackInfo& t)
{
    if (t._shortestDuration == 0) return kFastestRate;  // no time-to-sample table
    double rate = double(t._mediaTimeScale) / double(t._shortestDuration);
    return std::fmax(kSlowestRate, std::fmin(kFastestRate, rate));
}

MVtrack* addTrack(MVmovie* movie, int medium, DMparams* p, const MVqtTrackInfo& t)
{
    // Every time of the track is in the media's scale.
    if (t._mediaTimeScale < 1 || t._mediaTimeScale > 0x7fffffff) __mvQT_Fail(MV_BAD_FILE_FORMAT);
    MVtrack* track = nullptr;
    check(__mvMV_AddTrack(movie, medium, p, nullptr, &track));
    check(__mvT_SetTrackId(track, int(t._trackId)));
    float matrix[3][3];
    __mvQT_ConvertMatrix(t._matrix, matrix);
    check(__mvT_SetMatrix2d(track, matrix));
    check(__mvT_SetLayer(track, t._layer));
    return track;
}

// The edit list in the media's scale: the parsed edits, or one edit as
// long as the track header says.
void finishTrack(const MVqtMovieInfo& m, const MVqtTrackInfo& t, MVtrack* track)
{
    check(__mvEL_SetTimeScale(__mvT_EditList(track), int32_t(t._mediaTimeScale)));
    if (!t._edits.empty())
        __mvQT_BuildEditList(m, t, track);
    else
        check(__mvT_SetDuration(track, t._duration, int32_t(m._timeScale)));
    check(__mvT_SetEnable(track, t._versionFlags & 1));
}

// Tables of a kind not read matter only to a track the library can play: a
// compression it cannot decode is refused as such first.
void checkTables(const MVqtTrackInfo& t)
{
    if (t._unknownTableAtom) __mvQT_Fail(MV_QT_UNSUPPORTED, "Unexpected atom type in sample table");
}

}  // namespace

void __mvQT_ConvertMatrix(const MVqtMatrix& qt, float matrix[3][3])
{
    const int32_t* q = qt._m;
    for (int c = 0; c < 3; ++c) {
        matrix[0][c] = float(q[3 * c] / 65536.0);
        matrix[1][c] = float(q[3 * c + 1] / 65536.0);
        matrix[2][c] = float(q[3 * c + 2] / 1073741824.0);
    }
    matrix[1][2] = float(-double(q[7]) / 65536.0);  // 0x80000000 has no int negation
}

float __mvQT_Volume(int16_t stored)
{
    return stored == 0x00ff ? 1.0f : float(stored) / 256.0f;
}

void __mvQT_AddVideoTrack(const MVqtMovieInfo& m, MVmovie* movie, const MVqtTrackInfo& t)
{
    if (t._imageDescs.empty()) return;
    for (const MVqtImageDesc& d : t._imageDescs) check(__mvQT_CheckImageCompression(d));
    checkTables(t);
    ParamList p;
    if (__mvQT_SetImageParams(p, t._imageDescs.front()) != 0) __mvQT_FailWithErrno();
    if (dmParamsSetFloat(p, DM_IMAGE_RATE, imageRate(t)) != DM_SUCCESS) __mvQT_Fail(MV_NOMEM);
    MVtrack* track = addTrack(movie, DM_IMAGE, p, t);
    check(__mvT_SetDisplayWidth(track, int(t._width >> 16)));
    check(__mvT_SetDisplayHeight(track, int(t._height >> 16)));
    __mvQT_BuildVideoDirectory(t, track);
    finishTrack(m, t, track);
    // Three-byte pixels cannot be written back as they were read.
    if (__mvQT_IsPackedRGB(p)) check(__mvMV_SetReadOnly(movie));
}

void __mvQT_AddSoundTrack(const MVqtMovieInfo& m, MVmovie* movie, const MVqtTrackInfo& t)
{
    if (t._soundDescs.empty()) return;
    for (const MVqtSoundDesc& d : t._soundDescs)
        if (__mvQT_AudioFormat(d._format) < 0) __mvQT_FailWithErrno();
    checkTables(t);
    ParamList p;
    if (__mvQT_SetAudioParams(p, t._soundDescs.front()) != 0) __mvQT_FailWithErrno();
    MVtrack* track = addTrack(movie, DM_AUDIO, p, t);
    float volume = __mvQT_Volume(t._volume);
    check(__mvT_SetPlayVolume(track, std::fmin(std::fabs(volume), 1.0f)));
    check(__mvT_SetEnable(track, volume > 0.0f));
    __mvQT_BuildSoundDirectory(t, track);
    finishTrack(m, t, track);
}

namespace {
// A track's time stays well inside 64 bits.
constexpr int64_t kLongestEdits = int64_t(1) << 62;
}  // namespace

void __mvQT_BuildEditList(const MVqtMovieInfo& m, const MVqtTrackInfo& t, MVtrack* track)
{
    MVeditList* list = __mvT_EditList(track);
    int32_t movieScale = int32_t(m._timeScale);
    int32_t scale = __mvEL_GetTimeScale(list);
    int64_t at = 0;
    size_t first = 0;
    // A leading empty edit is the track's offset before what it shows; a
    // track of nothing but empty edits shows nothing, not its media.
    bool showsMedia = false;
    for (const MVqtEdit& e : t._edits) showsMedia = showsMedia || e._mediaTime >= 0;
    if (t._edits[0]._mediaTime < 0 && showsMedia) {
        at = mvConvertTime(t._edits[0]._trackDuration, movieScale, scale);
        check(__mvEL_SetOffset(list, at));
        first = 1;
    }
    int64_t stored = __mvDL_GetDuration(__mvT_DirList(track));
    for (size_t i = first; i < t._edits.size(); ++i) {
        const MVqtEdit& e = t._edits[i];
        int64_t d = mvConvertTime(e._trackDuration, movieScale, scale);
        // Every edit ends within the edit list's 64-bit time.
        if (d < 0 || d > kLongestEdits - at)
            __mvQT_Fail(MV_BAD_FILE_FORMAT, ("edit " + std::to_string(i) +
                                             " of a track runs past the longest track time")
                                                .c_str());
        int64_t dirTime = e._mediaTime < 0 ? -1 : e._mediaTime;  // any negative time is empty
        // The duration is kept in the movie's coarser scale: an edit that runs
        // past its media's end by less than one unit of it ends with the media.
        int64_t over = dirTime + d - stored;
        if (dirTime >= 0 && e._mediaRate == 0x10000 && over > 0 && over < d &&
            over * movieScale < int64_t(scale))
            d -= over;
        check(__mvEL_Insert(list, at, d, dirTime, float(e._mediaRate / 65536.0)));
        at += d;
    }
}
