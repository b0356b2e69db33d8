// Track edits: inserting frames, new data, data already in the file, and
// stretches of the track's own directory.
#include "movie/api/MVtime.h"
#include "movie/internal/MVdirList.h"
#include "movie/internal/MVeditList.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVtrack.h"
#include "movie/internal/MVtrackEdits.h"
#include "movie/model/MVtrackSteps.h"

namespace {

// Adds edits to a track in two ways. Frame inserts go through slots in the track's method table,
// while data inserts work directly on the track's two structures. The directory records where
// samples lie in its own time scale, and the edit list says which stretch of the directory is
// shown at which track time and rate. A data insert therefore extends or looks up the directory
// first, then adds an edit that points at the directory time it got. Each successful path ends in
// __mvT_FinishEdit, and failures return -1 before reaching it.
int fail(int error)
{
    __mvSetErrno(error);
    return -1;
}

int32_t dirScale(const MVtrack* track)
{
    return int32_t(__mvDL_GetTimeScale(track->_dirList));
}

// The directory time where (chunk, frame in it) starts; -1 with 2045 for a
// chunk that does not exist.
int64_t stretchPoint(MVdirList* dir, int index, int frame)
{
    // A negative start is the only sign that the chunk does not exist, so it is tested before any
    // arithmetic uses it.
    int64_t start = __mvDL_DataIndexToTime(dir, index);
    if (start < 0) return fail(MV_PARAM_OUT_OF_RANGE);
    if (frame <= 0) return start;
    int64_t end = 0;
    uint32_t size = 0;
    int params = 0, key = 0;
    int32_t frames = 0;
    if (__mvDL_GetBoundary(dir, start, 0, 2, &end) != 0 ||
        __mvDL_GetDataInfo(dir, index, &size, &params, &key, &frames) != 0)
        return -1;
    // Without a frame count there is nothing to divide by, so the whole chunk counts as one point
    // at its start.
    if (frames <= 0) return start;
    // Interpolates evenly within the chunk. With start 1000, end 1600 and 6 frames, frame 2 gives
    // 1000 + 600 * 2 / 6 = 1200. Multiplying before dividing keeps the remainder from being lost
    // early.
    return start + (end - start) * frame / frames;
}

}  // namespace

int __mvT_InsertFrames(MVtrack* track, int first, int count, const void* buffer)
{
    // An empty slot means this kind of track has no such operation, which is reported as
    // MV_UNDEFINED_FOR_TRACK rather than as a failed insert.
    if (!track->_methods.InsertFrames) return fail(MV_UNDEFINED_FOR_TRACK);
    if (track->_methods.InsertFrames(track, first, count, buffer) != 0) return -1;
    return __mvT_FinishEdit(track);
}

int __mvT_InsertFramesAtTime(MVtrack* track, int64_t time, int64_t duration, int32_t scale,
                             const void* buffer, uint32_t bufferSize, DMparams* params,
                             int paramIndex)
{
    if (!track->_methods.InsertFramesAtTime) return fail(MV_UNDEFINED_FOR_TRACK);
    if (track->_methods.InsertFramesAtTime(track, time, duration, scale, buffer, bufferSize,
                                           params, paramIndex) != 0)
        return -1;
    return __mvT_FinishEdit(track);
}

int __mvT_InsertData(MVtrack* track, int32_t frames, int64_t time, int64_t duration,
                     int32_t scale, uint32_t size, const void* buffer, int frameType,
                     int paramIndex)
{
    int64_t start = 0;
    // The order matters: __mvDL_AddSamples fills start with the directory time of the new samples,
    // and the edit needs that value. Duration is converted twice, to the directory's scale for
    // storage and to the track's scale for the edit. The edit runs at rate 1.
    if (__mvDL_AddSamples(track->_dirList, frames, size, buffer, paramIndex, frameType,
                          mvConvertTime(duration, scale, dirScale(track)), &start) != 0 ||
        __mvEL_Insert(track->_editList, __mvT_ToTrackTime(track, time, scale),
                      __mvT_ToTrackTime(track, duration, scale), start, 1.0f) != 0)
        return -1;
    return __mvT_FinishEdit(track);
}

int __mvT_InsertDataAtOffset(MVtrack* track, int32_t frames, int64_t time, int64_t duration,
                             int32_t scale, int64_t offset, uint32_t size, int frameType,
                             int paramIndex)
{
    // Rejected before the division below, which a zero count would break.
    if (frames <= 0) return fail(MV_BAD_PARAM);
    // The directory gets a duration per frame here, and integer division drops the remainder. A
    // converted duration of 100 over 3 frames gives 33 each, 99 in all, while the edit still
    // covers the full requested duration.
    int64_t perFrame = mvConvertTime(duration, scale, dirScale(track)) / frames;
    int64_t start = 0;
    if (__mvDL_AddSampleReferences(track->_dirList, frames, offset, size, paramIndex,
                                   frameType & 3, perFrame, &start) != 0 ||
        __mvEL_Insert(track->_editList, __mvT_ToTrackTime(track, time, scale),
                      __mvT_ToTrackTime(track, duration, scale), start, 1.0f) != 0)
        return -1;
    return __mvT_FinishEdit(track);
}

int __mvT_InsertByDataIndex(MVtrack* track, int64_t time, int64_t duration, int32_t scale,
                            int firstIndex, int firstOffset, int lastIndex, int lastOffset)
{
    MVdirList* dir = track->_dirList;
    // Both ends of the stretch are directory times and no new samples are stored; the new edit
    // simply shows existing ones again.
    int64_t s = stretchPoint(dir, firstIndex, firstOffset);
    if (s < 0) return -1;
    int64_t e = stretchPoint(dir, lastIndex, lastOffset);
    if (e < 0) return -1;
    int32_t own = __mvEL_GetTimeScale(track->_editList);
    // The stretch is brought to the track's scale so that it can be compared with the requested
    // duration in the same units.
    int64_t natural = mvConvertTime(e - s, dirScale(track), own);
    int64_t d = __mvT_ToTrackTime(track, duration, scale);
    // The duration is the divisor of the rate, so one that converts to zero is refused too, even
    // when the caller's value was positive.
    if (d <= 0) return fail(MV_BAD_PARAM);
    // The rate makes the stretch fill the requested time. If it lasts 600 track units naturally
    // and must fit in 300, the rate is 2.0; spread over 1200 it is 0.5.
    float rate = float(natural) / float(d);
    if (__mvEL_Insert(track->_editList, __mvT_ToTrackTime(track, time, scale), d, s, rate) != 0)
        return -1;
    return __mvT_FinishEdit(track);
}
