// The fake media's creators and slots.
#include "movie/testing/MVfakeMedia.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "movie/api/MVtime.h"
#include "movie/internal/MVdirList.h"
#include "movie/internal/MVeditList.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVmovie.h"
#include "movie/internal/MVtrack.h"
#include "movie/internal/MVuserParams.h"
#include "platform/mediaparams/AudioParams.h"

namespace {

// One counter for all tracks, never reset, so a test should compare the values before and after
// its step.
std::atomic<int> updates{0};

// The number of entries is repeated as 9 in imageCreate's __mvDL_Create call, and audioKeys
// likewise as 5 in audioCreate; a key added here needs that number raised too.
const MVdataParamsKey imageKeys[] = {
    {DM_MEDIUM, 0},           {DM_IMAGE_INTERLACING, 0},     {DM_IMAGE_PACKING, 0},
    {DM_IMAGE_ORIENTATION, 0}, {DM_IMAGE_WIDTH, 1},          {DM_IMAGE_HEIGHT, 1},
    {DM_IMAGE_COMPRESSION, 2}, {DM_IMAGE_QUALITY_SPATIAL, 3}, {DM_IMAGE_QUALITY_TEMPORAL, 3},
};
const MVdataParamsKey audioKeys[] = {
    {DM_MEDIUM, 0}, {DM_AUDIO_FORMAT, 0}, {DM_AUDIO_WIDTH, 1}, {DM_AUDIO_CHANNELS, 1},
    {DM_AUDIO_RATE, 3},
};

// Hung on pTrackMediaData by the creators and deleted by destroy. The size is worked out once at
// creation and is not recomputed when setParams changes the track's parameters.
struct FakeData {
    int frameSize;  //!< bytes of one image or sample frame
};

// Returns -1 in each case, so a caller can set the error and leave in one statement. The detail
// goes through "%s" so that a percent sign in it is not read as a format.
int fail(int error, const char* detail = nullptr)
{
    if (detail)
        __mvSetError(error, "%s", detail);
    else
        __mvSetErrno(error);
    return -1;
}

int frameSize(MVtrack* track)
{
    return static_cast<FakeData*>(track->pTrackMediaData)->frameSize;
}

// Needs _medium and _params to be set already: the medium picks the key, and any medium other than
// image is read as audio.
double rateOf(MVtrack* track)
{
    const char* key = track->_medium == DM_IMAGE ? DM_IMAGE_RATE : DM_AUDIO_RATE;
    return dmParamsGetFloat(track->_params, key);
}

int32_t dirScale(MVtrack* track)
{
    return int32_t(__mvDL_GetTimeScale(track->_dirList));
}

// The track goes last because the other three are reached through it. It is released with free,
// whereas FakeData came from new and needs delete.
int destroy(MVtrack* track)
{
    __mvDL_Destroy(track->_dirList);
    dmParamsDestroy(track->_params);
    delete static_cast<FakeData*>(track->pTrackMediaData);
    std::free(track);
    return 0;
}

int update(MVtrack*)
{
    ++updates;
    return 0;
}

// Copies the known keys first and the user parameters after them. A failure returns at once,
// leaving the keys already copied in place and the movie unmarked; only a full success marks it as
// changed.
int setParams(MVtrack* track, DMparams* params, DMparams* returnList)
{
    static const struct {
        const char* key;
        int type;
        bool imageOnly;
    } taken[] = {{MV_SMPTE_START, DM_TYPE_STRING, false},
                 {MV_DEFAULT_VOL, DM_TYPE_FLOAT, false},
                 {DM_IMAGE_RATE, DM_TYPE_FLOAT, true}};
    for (const auto& k : taken) {
        // An audio track does not take over an image rate, so its own rate stays as it was
        // created.
        if (k.imageOnly && track->_medium != DM_IMAGE) continue;
        if (__mvUP_CopyParam(k.key, k.type, params, track->_params, returnList) != 0) return -1;
    }
    if (__mvUP_SetUserParams(params, track->_params, returnList) != 0) return -1;
    __mvMV_NeedsUpdate(track->_movie, MV_CHANGE_ATTRIBUTES);
    return 0;
}

// Keeps an insertion point inside the edit list: with a duration of 100, a frame whose time is 120
// goes in at 100, so the new frames are appended rather than placed past the end.
int64_t clampedTrackTime(MVtrack* track, int frame)
{
    int64_t t = __mvT_GetTrackTime(track, frame);
    int64_t end = __mvEL_GetDuration(track->_editList);
    return t > end ? end : t;
}

// Frames one after another, each in the chunk that shows it.
int readFrames(MVtrack* track, int first, int count, uint32_t bufferSize, void* buffer)
{
    int size = frameSize(track);
    if (count <= 0) return 0;
    // The product is formed in 64 bits so that a large count cannot wrap and pass the test. A
    // short buffer is refused before any frame is written.
    if (uint64_t(bufferSize) < uint64_t(count) * uint64_t(size))
        return fail(MV_BUFFER_TOO_SMALL);
    unsigned char* out = static_cast<unsigned char*>(buffer);
    std::vector<unsigned char> chunk;
    // No valid index is -1, so the first frame found loads its chunk. Later frames from the same
    // chunk reuse it instead of reading the data again.
    int cached = -1;
    for (int i = 0; i < count; ++i, out += size) {
        // Two steps lead from a frame number to stored data: track time through the edit list to
        // directory time, then directory time to an entry.
        int64_t d = __mvEL_GetDirTime(track->_editList, __mvT_GetTrackTime(track, first + i));
        int index = d < 0 ? -1 : __mvDL_TimeToDataIndex(track->_dirList, d);
        // A time without data is filled with zeros and is not an error, so the frames after it are
        // still read.
        if (index < 0 || index >= __mvDL_GetNumDataIndex(track->_dirList)) {
            std::memset(out, 0, size_t(size));
            continue;
        }
        int64_t start = __mvDL_DataIndexToTime(track->_dirList, index);
        int64_t offset = 0;
        uint32_t bytes = 0;
        int32_t frames = 0;
        int64_t duration = 0;
        __mvDL_DirEntry(track->_dirList, index, &offset, &bytes, &frames, &duration);
        if (index != cached) {
            chunk.assign(bytes, 0);
            if (__mvDL_ReadData(track->_dirList, index, bytes, chunk.data()) != 0) return -1;
            cached = index;
        }
        // Directory units per frame, kept at 1 or more so that the division below is defined. With
        // 1000 frames lasting 1000 units each is 1, and a time 250 units into the chunk gives
        // frame 250, at byte 1000 for 4-byte frames.
        int64_t each = frames > 0 && duration / frames > 0 ? duration / frames : 1;
        size_t at = size_t((d - start) / each) * size_t(size);
        // The whole frame must lie inside the chunk; otherwise the read fails, with the earlier
        // frames already in the buffer.
        if (at + size_t(size) > chunk.size()) return fail(MV_READ_FAILED);
        std::memcpy(out, chunk.data() + at, size_t(size));
    }
    return 0;
}

// Appends `frames` frames as one chunk and shows them at frame `first`.
int insertChunk(MVtrack* track, int first, int frames, const void* buffer, int64_t dirDuration)
{
    int64_t start = 0;
    int64_t t = clampedTrackTime(track, first);
    // Taken as the difference of two frame times rather than from a rounded frame length, so that
    // successive runs meet exactly and rounding does not add up.
    int64_t length = __mvT_GetTrackTime(track, first + frames) - __mvT_GetTrackTime(track, first);
    // The directory comes first because it supplies start, the directory time that the edit then
    // points to.
    if (__mvDL_AddSamples(track->_dirList, frames, uint32_t(frames * frameSize(track)), buffer, 0,
                          1, dirDuration, &start) != 0)
        return -1;
    return __mvEL_Insert(track->_editList, t, length, start, 1.0f);
}

// Works in the caller's time scale and converts twice: to the directory's scale for the stored
// duration and to the edit list's for the edit. Half a second given as 15 at scale 30 is 75 in a
// directory of scale 150. Unlike insertChunk it does not clamp the time to the end of the track.
int insertFramesAtTime(MVtrack* track, int64_t time, int64_t duration, int32_t scale,
                       const void* buffer, uint32_t bufferSize, DMparams*, int paramIndex)
{
    int size = frameSize(track);
    // Only whole frames count: 1000 bytes with 300-byte frames store 3 frames and leave the last
    // 100 bytes out. A buffer shorter than one frame is refused.
    int frames = size > 0 ? int(bufferSize / uint32_t(size)) : 0;
    if (frames <= 0) return fail(MV_BAD_PARAM);
    int64_t start = 0;
    int32_t own = __mvEL_GetTimeScale(track->_editList);
    if (__mvDL_AddSamples(track->_dirList, frames, uint32_t(frames * size), buffer, paramIndex, 1,
                          mvConvertTime(duration, scale, dirScale(track)), &start) != 0)
        return -1;
    return __mvEL_Insert(track->_editList, mvConvertTime(time, scale, own),
                         mvConvertTime(duration, scale, own), start, 1.0f);
}

// Image medium.

double imageRate(MVtrack* track)
{
    return rateOf(track);
}

int imageLength(MVtrack* track)
{
    int32_t s = __mvT_GetTimeScale(track);
    if (s <= 0) return 0;
    // Rate times seconds, cut to whole frames: at 15 frames per second, 1210 units of scale 600
    // give 30.25, so 30.
    return int(imageRate(track) * double(__mvT_GetDuration(track, s)) / double(s));
}

int32_t imagePreferredScale(MVtrack* track)
{
    return __mvFake_ImageTimeScale(imageRate(track));
}

int64_t imageFrameDuration(MVtrack* track)
{
    // Rounded, since the quotient may fall just beside a whole number: 150 / 15 gives 10 units and
    // 2997 / 29.97 gives 100.
    return int64_t(std::rint(float(dirScale(track)) / imageRate(track)));
}

int imageInitDirEntry(MVtrack* track, int64_t offset, uint32_t size)
{
    return __mvDL_InitDirEntry(track->_dirList, 1, offset, size, 0, 1, imageFrameDuration(track),
                               __mvDL_GetActiveDataRefIndex(track));
}

int imageInsertFrames(MVtrack* track, int first, int count, const void* buffer)
{
    // Each image becomes a chunk and an edit of its own. If one fails, the images before it stay
    // inserted.
    const unsigned char* in = static_cast<const unsigned char*>(buffer);
    for (int i = 0; i < count; ++i, in += frameSize(track))
        if (insertChunk(track, first + i, 1, in, imageFrameDuration(track)) != 0) return -1;
    return 0;
}

int imageCreate(DMparams* params, DMparams*, MVtrack* track)
{
    for (const char* key : {DM_IMAGE_WIDTH, DM_IMAGE_HEIGHT, DM_IMAGE_RATE, DM_IMAGE_COMPRESSION,
                            DM_IMAGE_INTERLACING, DM_IMAGE_PACKING, DM_IMAGE_ORIENTATION})
        if (!params || !dmParamsIsPresent(params, key)) return fail(MV_BAD_IMAGE_SETTINGS, key);
    if (dmParamsGetFloat(params, DM_IMAGE_RATE) <= 0.0)
        return fail(MV_BAD_IMAGE_SETTINGS, DM_IMAGE_RATE);
    const char* scheme = dmParamsGetString(params, DM_IMAGE_COMPRESSION);
    double quality = std::strcmp(scheme, DM_IMAGE_UNCOMPRESSED) == 0 ? 1.0 : 0.5;
    // Set before the first allocation, so the slot is already in place if a later step returns -1.
    track->_methods.Destroy = destroy;
    track->pTrackMediaData = new FakeData{dmImageFrameSize(params)};
    if (dmParamsCreate(&track->_params) != DM_SUCCESS ||
        dmParamsCopyAllElems(params, track->_params) != DM_SUCCESS)
        return fail(MV_NOMEM);
    // Fills in only a missing quality, 1.0 for uncompressed images and 0.5 for other schemes, so
    // values from the caller stand.
    for (const char* key : {DM_IMAGE_QUALITY_SPATIAL, DM_IMAGE_QUALITY_TEMPORAL})
        if (!dmParamsIsPresent(track->_params, key)) dmParamsSetFloat(track->_params, key, quality);
    // Written after the copy so that it overrides any medium the caller's parameters held. Both
    // this and _medium must come before __mvDL_Create, whose scale is read through rateOf.
    dmParamsSetEnum(track->_params, DM_MEDIUM, DM_IMAGE);
    track->_medium = DM_IMAGE;
    MVtrackMediaMethods& m = track->_methods;
    m.GetRate = imageRate;
    m.GetLength = imageLength;
    m.GetScannedLength = imageLength;
    m.SetParams = setParams;
    m.InitDirEntry = imageInitDirEntry;
    m.InsertFramesAtTime = insertFramesAtTime;
    m.GetPreferredTimeScale = imagePreferredScale;
    m.Update = update;
    m.ReadFrames = readFrames;
    m.InsertFrames = imageInsertFrames;
    if (__mvDL_Create(track, &track->_dirList, track->_fileSpace, imagePreferredScale(track),
                      imageKeys, 9) != 0)
        return -1;
    track->_displayWidth = dmParamsGetInt(params, DM_IMAGE_WIDTH);
    track->_displayHeight = dmParamsGetInt(params, DM_IMAGE_HEIGHT);
    int32_t rect[4];
    __mvMV_GetRect(track->_movie, rect);
    // Four values of -1 mark a movie rectangle not yet set. Only then does this track supply it,
    // so a later image track leaves an existing rectangle alone.
    if (rect[0] == -1 && rect[1] == -1 && rect[2] == -1 && rect[3] == -1) {
        __mvT_GetBoundingRect(track, rect);
        __mvMV_SetRect(track->_movie, rect[0], rect[1], rect[2], rect[3]);
    }
    return 0;
}

// Audio medium.

double audioRate(MVtrack* track)
{
    return rateOf(track);
}

int32_t audioPreferredScale(MVtrack* track)
{
    return int32_t(audioRate(track));
}

int audioLength(MVtrack* track)
{
    // With one unit per sample frame, the duration in the preferred scale is already the frame
    // count.
    return int(__mvT_GetDuration(track, audioPreferredScale(track)));
}

int audioInitDirEntry(MVtrack* track, int64_t offset, uint32_t size)
{
    // The frame count serves as the duration too: 4096 bytes of 4-byte frames make 1024 frames
    // lasting 1024 units.
    int32_t frames = int32_t(size / uint32_t(frameSize(track)));
    return __mvDL_InitDirEntry(track->_dirList, frames, offset, size, 0, 1, frames,
                               __mvDL_GetActiveDataRefIndex(track));
}

int audioInsertFrames(MVtrack* track, int first, int count, const void* buffer)
{
    // The whole run goes in as one chunk, its directory duration equal to its frame count.
    return insertChunk(track, first, count, buffer, count);
}

int audioCreate(DMparams* params, DMparams*, MVtrack* track)
{
    for (const char* key : {DM_AUDIO_RATE, DM_AUDIO_WIDTH, DM_AUDIO_CHANNELS, DM_AUDIO_FORMAT})
        if (!params || !dmParamsIsPresent(params, key)) return fail(MV_BAD_AUDIO_SETTINGS, key);
    // A rate below 1 would be cut to a time scale of 0, and a frame size of 0 would break the
    // division in audioInitDirEntry.
    if (dmParamsGetFloat(params, DM_AUDIO_RATE) < 1.0 || dmAudioFrameSize(params) <= 0)
        return fail(MV_BAD_AUDIO_SETTINGS, DM_AUDIO_RATE);
    track->_methods.Destroy = destroy;
    track->pTrackMediaData = new FakeData{dmAudioFrameSize(params)};
    if (dmParamsCreate(&track->_params) != DM_SUCCESS ||
        dmParamsCopyAllElems(params, track->_params) != DM_SUCCESS)
        return fail(MV_NOMEM);
    dmParamsSetEnum(track->_params, DM_MEDIUM, DM_AUDIO);
    track->_medium = DM_AUDIO;
    MVtrackMediaMethods& m = track->_methods;
    m.GetRate = audioRate;
    m.GetLength = audioLength;
    m.GetScannedLength = audioLength;
    m.SetParams = setParams;
    m.InitDirEntry = audioInitDirEntry;
    m.InsertFramesAtTime = insertFramesAtTime;
    m.GetPreferredTimeScale = audioPreferredScale;
    m.Update = update;
    m.ReadFrames = readFrames;
    m.InsertFrames = audioInsertFrames;
    return __mvDL_Create(track, &track->_dirList, track->_fileSpace, audioPreferredScale(track),
                         audioKeys, 5);
}

}  // namespace

// Multiplies the rate by ten until the cut value is at least 100 and at most half a unit short.
// 12.5 starts as 12 and ends as 125; 100.25 stays 100, as the quarter left over is accepted. The
// rate must be above zero, as imageCreate makes sure before it asks, since zero would never reach
// 100.
int32_t __mvFake_ImageTimeScale(double rate)
{
    int64_t m = 1;
    int64_t v = int64_t(rate);
    while (rate * double(m) - double(v) > 0.5 || v < 100) {
        m *= 10;
        v = int64_t(rate * double(m));
        // Stops rates that no power of ten brings close enough, before the scale grows without
        // limit.
        if (v > 100000) break;
    }
    return int32_t(v);
}

int __mvFake_RegisterMedia(void)
{
    if (__mvT_AddNewTrackMediaHandler(DM_IMAGE, imageCreate) != 0) return -1;
    if (__mvT_AddNewTrackMediaHandler(DM_AUDIO, audioCreate) == 0) return 0;
    // Takes the image handler off again, so a failure does not leave the image fake serving alone.
    __mvT_RemoveMediaHandler(DM_IMAGE, imageCreate);
    return -1;
}

int __mvFake_UnregisterMedia(void)
{
    // Both removals are tried even if the first fails, and the result reports either failure.
    int image = __mvT_RemoveMediaHandler(DM_IMAGE, imageCreate);
    int audio = __mvT_RemoveMediaHandler(DM_AUDIO, audioCreate);
    return image == 0 && audio == 0 ? 0 : -1;
}

int __mvFake_UpdateCount(void)
{
    return updates;
}
