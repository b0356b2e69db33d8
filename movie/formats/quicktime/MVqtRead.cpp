// Opening a QuickTime movie: find and parse the movie atom (the resource
// fork's first, then the data fork's), make the movie, then its tracks in
// the reverse of the file's order.
#include <fcntl.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

#include "movie/api/MVparams.h"
#include "movie/formats/quicktime/MVqtAtoms.h"
#include "movie/formats/quicktime/MVqtBuild.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVmodel.h"
#include "movie/internal/MVquickTime.h"
#include "movie/internal/MVstorage.h"

namespace {

void check(int result)
{
    if (result != 0) __mvQT_FailWithErrno();
}

// The resource's bytes and the memory storage over them.
struct ResourceCopy {
    MVstorage* _memory = nullptr;
    void* _buffer = nullptr;
    ~ResourceCopy()
    {
        if (_memory) __mvS_Destroy(_memory);
        std::free(_buffer);
    }
};

std::unique_ptr<MVqtMovieInfo> findMovieAtom(MVstorage* storage, int16_t* resourceId)
{
    MVqtReadContext in(storage);
    ResourceCopy resource;
    int16_t id = resourceId ? *resourceId : 0;
    // The fork opens as the file did, so that a save can write the resource.
    int flags = __mvS_FileMode(storage) == 0 ? O_RDONLY : O_RDWR;
    if (__mvS_OpenRSFork(storage, flags) == 0 && __mvS_Fork_Has_moov(storage) &&
        __mvS_ReadRSFork(storage, &id, &resource._memory, &resource._buffer) == 0) {
        in.setStorage(resource._memory);
        if (resourceId) *resourceId = id;
    }
    check(__mvS_Seek(in.storage(), 0, SEEK_SET, nullptr));
    return __mvQT_ReadTopLevel(in);
}

MVmovie* makeMovie(MVstorage* storage)
{
    DMparams* p = nullptr;
    if (dmParamsCreate(&p) != DM_SUCCESS) __mvQT_Fail(MV_NOMEM);
    MVmovie* movie = nullptr;
    int result = -1;
    if (mvSetMovieDefaults(p, MV_FORMAT_QT) == DM_SUCCESS &&
        dmParamsSetEnum(p, MV_LOOP_MODE, MV_LOOP_NONE) == DM_SUCCESS)
        result = __mvMV_Create(storage, p, nullptr, &movie);
    else
        __mvSetErrno(MV_NOMEM);
    dmParamsDestroy(p);
    check(result);
    return movie;
}

void applyHeader(const MVqtMovieInfo& m, MVmovie* movie)
{
    check(__mvMV_SetNextTrackId(movie, int(m._nextTrackId)));
    check(__mvMV_SetTimeScale(movie, int32_t(m._timeScale)));
    int32_t scale = int32_t(m._timeScale);
    // Header times are signed 32-bit counts.
    auto time = [](uint32_t t) { return int64_t(int32_t(t)); };
    check(__mvMV_SetCurrentTime(movie, time(m._currentTime), scale));
    check(__mvMV_SetGalleryTime(movie, time(m._posterTime), scale));
    check(__mvMV_SetSelectionTime(movie, time(m._selectionTime), time(m._selectionDuration), scale));
    check(__mvMV_SetPreviewTime(movie, time(m._previewTime), time(m._previewDuration), scale));
    float volume = __mvQT_Volume(m._preferredVolume);
    check(__mvMV_SetEnableAudio(movie, volume > 0.0f));
    check(__mvMV_SetPlayVolume(movie, std::fmin(std::fabs(volume), 1.0f)));
    check(__mvMV_SetPlaySpeed(movie, int32_t(m._preferredRate) / 65536.0));
    float matrix[3][3];
    __mvQT_ConvertMatrix(m._matrix, matrix);
    check(__mvMV_SetMatrix2d(movie, matrix));
}

void build(const MVqtMovieInfo& m, MVmovie* movie)
{
    applyHeader(m, movie);
    for (const auto& t : m._tracks) {
        if (t->_mediaKind == MVqtMediaKind::Video) __mvQT_AddVideoTrack(m, movie, *t);
        if (t->_mediaKind == MVqtMediaKind::Sound) __mvQT_AddSoundTrack(m, movie, *t);
    }
    check(__mvMV_InitDone(movie));
    int32_t rect[4];
    check(__mvMV_GetBoundingRect(movie, rect));
    check(__mvMV_SetRect(movie, rect[0], rect[1], rect[2], rect[3]));
    // Room for the 'mdat' header the writer puts at offset 0.
    check(__mvMV_SetDirSize(movie, 8));
}

// A movie that failed half-made: the storage goes back to the caller and
// nothing is written to its file.
void discard(MVmovie* movie, MVstorage* storage)
{
    int error = __mvGetErrno();
    __mvS_IncrStorageRefCnt(storage);
    __mvMV_SetReadOnly(movie);
    __mvMV_Destroy(movie);
    __mvSetErrno(error);
}

}  // namespace

int __mvReadQT(MVstorage* storage, int16_t* resourceId, MVmovie** result)
{
    MVmovie* movie = nullptr;
    try {
        std::unique_ptr<MVqtMovieInfo> info = findMovieAtom(storage, resourceId);
        movie = makeMovie(storage);
        build(*info, movie);
    } catch (const MVqtFailure&) {
        if (movie) discard(movie, storage);
        return -1;
    } catch (const std::bad_alloc&) {
        if (movie) discard(movie, storage);
        __mvSetErrno(MV_NOMEM);
        return -1;
    }
    *result = movie;
    return 0;
}
