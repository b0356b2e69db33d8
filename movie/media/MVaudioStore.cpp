// Storing sample frames in an audio track: one chunk per call.
#include <cstdlib>
#include <cstring>

#include "movie/api/MVtime.h"
#include "movie/internal/MVaudioTrack.h"
#include "movie/internal/MVdirList.h"
#include "movie/internal/MVeditList.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVtrack.h"
#include "movie/media/MVaudioTrackData.h"

namespace {

// Stores the caller's sample frames as one new directory chunk per call and then adds an edit that
// shows it. The samples are first brought into the form of the data-parameter entry they are
// stored under, in a temporary copy that is freed once the directory has taken the data. Storing
// comes before editing because the edit needs the directory time at which the new chunk starts.
int fail(int error)
{
    __mvSetErrno(error);
    return -1;
}

}  // namespace

int __mvAT_InsertFrames(MVtrack* track, int first, int count, const void* frames)
{
    if (track->_readOnly) return fail(MV_READONLY);
    MVaudioTrackData* d = __mvAT_Data(track);
    uint32_t bytes = uint32_t(count) * uint32_t(d->_frameSize);
    const void* data = frames;
    void* flipped = nullptr;
    if (d->_format == DM_AUDIO_UNSIGNED) {
        // The caller's two's complement samples stay as they were given.
        flipped = std::malloc(bytes ? bytes : 1);
        if (!flipped) return fail(MV_NOMEM);
        std::memcpy(flipped, frames, bytes);
        if (__mvAT_FlipSampleSigns(flipped, count, d->_width, d->_channels) != 0) {
            std::free(flipped);
            return -1;
        }
        data = flipped;
    }
    int64_t start = 0;
    // The count is also the chunk's duration: creation gives the directory the whole-number sample
    // rate as its scale, so one frame is one time unit.
    int answer = __mvDL_AddSamples(track->_dirList, count, bytes, data, 0, 1, count, &start);
    std::free(flipped);
    if (answer != 0) return -1;
    int64_t t = __mvT_GetTrackTime(track, first);
    int64_t end = __mvEL_GetDuration(track->_editList);
    // A first frame beyond the end appends at the end, so no gap arises.
    if (t >= end) t = end;
    return __mvEL_Insert(track->_editList, t, count, start, 1.0f);
}

int __mvAT_InsertFramesAtTime(MVtrack* track, int64_t time, int64_t duration, int32_t scale,
                              const void* buffer, uint32_t bytes, DMparams* params, int entry)
{
    MVaudioTrackData* d = __mvAT_Data(track);
    int32_t ts = __mvT_GetTimeScale(track);
    int64_t t = mvConvertTime(time, scale, ts);
    int64_t length = mvConvertTime(duration, scale, ts);
    // Before the first chunk, entry 0 is the track's own settings (the
    // directory makes it from them); frames without a format are in it.
    DMparams* q = entry == 0 && __mvDL_GetNumDataParams(track->_dirList) == 0
                      ? track->_params
                      : __mvDL_GetDataParamsByIndex(track->_dirList, entry);
    if (!q) return fail(MV_PARAM_OUT_OF_RANGE);
    if (!params) params = q;
    uint32_t frameSize = uint32_t(dmAudioFrameSize(params));
    if (frameSize == 0) return fail(MV_BAD_PARAM);
    // Only whole frames count: 10 bytes of 4-byte frames store 2, and the last 2 bytes are left
    // out.
    int count = int(bytes / frameSize);
    if (__mvAT_CheckRateParam(track, q) != 0) return -1;
    if (track->_readOnly) return fail(MV_READONLY);
    uint32_t entrySize = uint32_t(dmAudioFrameSize(q));
    const void* data = buffer;
    void* converted = nullptr;
    // Frames in another format than the entry's are converted at gain 1, since a chunk is read
    // back by its entry's settings alone.
    if (!__mvAT_CompareParams(params, q)) {
        uint32_t room = entrySize * uint32_t(count);
        converted = std::malloc(room ? room : 1);
        if (!converted) return fail(MV_NOMEM);
        uint32_t out = 0;
        if (__mvAT_ConvertFrames(buffer, converted, room, 0, uint32_t(count) * frameSize, &out, 0,
                                 params, q, 1, 1.0f, &d->_scratchA, &d->_scratchB, &d->_capacityA,
                                 &d->_capacityB) != 0) {
            std::free(converted);
            return -1;
        }
        // Counted again from the bytes produced, because conversion decides how many frames come
        // out.
        count = int(out / entrySize);
        data = converted;
    }
    int64_t start = 0;
    // The chunk's duration is the requested length, not the frame count, so 1000 frames given for
    // 2000 time units are spread over all 2000. The edit below has the same length and thus shows
    // the chunk from start to end.
    int answer = __mvDL_AddSamples(track->_dirList, count, uint32_t(count) * entrySize, data, entry,
                                   1, length, &start);
    std::free(converted);
    if (answer != 0) return -1;
    return __mvEL_Insert(track->_editList, t, length, start, 1.0f);
}
