// Track layer: the frame, key-frame, chunk and edit boundaries near a time,
// and the chunk and frame at a time.
#include <algorithm>

#include "movie/api/MVtime.h"
#include "movie/internal/MVdirList.h"
#include "movie/internal/MVeditList.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVtrack.h"

namespace {

// Boundary searches work on two timelines. The edit list gives the edit around a time, and the
// directory gives frame and chunk boundaries in stored time, which are then mapped back through
// that edit's rate. Times are converted to the track's own scale for the search and back to the
// caller's scale for the answer. Key frames are found by repeating the plain frame search and
// testing each hit. Direction 0 searches forward and 1 backward.
int fail(int error)
{
    __mvSetErrno(error);
    return -1;
}

// Key frames: frame boundaries one after another until one starts a key
// frame. The first candidate is the first boundary past `time`.
int keyFrameBoundary(MVtrack* track, int64_t time, int32_t scale, int direction,
                     int64_t* boundary)
{
    int64_t duration = __mvT_GetDuration(track, scale);
    for (int64_t from = time;;) {
        int64_t at = 0;
        if (__mvT_FindBoundary(track, from, scale, direction, 0, &at) != 0) return -1;
        // A search that stands still (backward at 0) has no key frame left.
        if (at >= duration || at == from) return fail(MV_TIME_OUT_OF_RANGE);
        // With frames 10 long and key frames at 0 and 30, a forward search from 0 rejects 10 and
        // 20 and returns 30. An empty edit has type -1, so the search steps over it.
        if (__mvT_FrameTypeAtTime(track, at, scale) == 1) {
            *boundary = at;
            return 0;
        }
        from = at;
    }
}

}  // namespace

int __mvT_GetBoundary(MVtrack* track, int64_t time, int32_t scale, int direction, int kind,
                      int64_t* boundary)
{
    int32_t own = __mvT_GetTimeScale(track);
    switch (kind) {
    case 0:
    case 2: return __mvT_FindBoundary(track, time, scale, direction, kind, boundary);
    case 1: return keyFrameBoundary(track, time, scale, direction, boundary);
    // Edit boundaries need no directory lookup, only the edit list's answer converted between the
    // two scales.
    case 3: {
        int64_t b = 0;
        if (__mvEL_GetAtomBoundary(track->_editList, mvConvertTime(time, scale, own), direction,
                                   &b) != 0)
            return -1;
        *boundary = mvConvertTime(b, own, scale);
        return 0;
    }
    default: return fail(MV_BAD_BOUNDARY_TYPE);
    }
}

int __mvT_FindBoundary(MVtrack* track, int64_t time, int32_t scale, int direction, int kind,
                       int64_t* boundary)
{
    MVeditList* edits = track->_editList;
    MVdirList* dir = track->_dirList;
    int32_t own = __mvEL_GetTimeScale(edits);
    int64_t t = mvConvertTime(time, scale, own);
    if (t < 0 || t >= __mvEL_GetDuration(edits)) return fail(MV_TIME_OUT_OF_RANGE);
    if (direction != 0 && direction != 1) return fail(MV_BAD_PARAM);
    if (kind != 0 && kind != 1 && kind != 2) return fail(MV_BAD_PARAM);
    int64_t b = 0;
    if (__mvEL_GetAtomBoundary(edits, t, direction, &b) != 0) return -1;
    if (t == b) {
        // On an edit's start, a backward search goes into the edit before.
        t += direction == 0 ? 1 : -1;
        if (__mvEL_GetAtomBoundary(edits, t, direction, &b) != 0) return -1;
    }
    // The edit's own boundary is the answer unless the directory has a nearer one. It stands for
    // an empty edit, whose directory time is negative, and for a forward search already past the
    // stored data.
    int64_t result = b;
    int64_t d = __mvEL_GetDirTime(edits, t);
    bool past = d >= __mvDL_GetDuration(dir);
    if (d >= 0 && !(past && direction == 0)) {
        int64_t s = 0;
        if (__mvDL_GetBoundary(dir, d, direction, kind == 2 ? 2 : 0, &s) != 0) return -1;
        float rate = __mvEL_GetScale(edits, t);
        if (direction == 0) {
            int64_t a = 0;
            __mvEL_GetAtomBoundary(edits, t, 1, &a);
            int64_t ad = __mvEL_GetDirTime(edits, a);
            // Dividing by the rate turns directory distance into track distance. An edit at 100
            // that shows directory time 40 at rate 2, with a stored boundary at 60, gives 100 + 20
            // / 2 = 110. Rate 1 stays in integers because a float cannot hold large times exactly.
            int64_t delta = rate == 1.0f ? s - ad : int64_t(float(s - ad) / rate);
            result = std::min(a + delta, b);
        } else {
            int64_t bd = __mvEL_GetDirTime(edits, b);
            // A stored boundary at or before the first time this edit shows is not inside it, so
            // the edit's start remains the answer.
            if (bd < s)
                result = rate == 1.0f ? (s - bd) + b : int64_t(float(s - bd) / rate + float(b));
        }
    }
    *boundary = mvConvertTime(result, own, scale);
    return 0;
}

int __mvT_GetDataChunkOffset(MVtrack* track, int64_t time, int32_t scale, int* index,
                             int* frameOffset)
{
    // The track's very end passes this check, while __mvT_FindBoundary rejects it.
    if (time < 0 || time > __mvT_GetDuration(track, scale)) return fail(MV_TIME_OUT_OF_RANGE);
    int64_t d = __mvT_GetDirectoryTime(track, time, scale);
    if (d < 0) {
        *index = -1;
        *frameOffset = 0;
        return 0;
    }
    MVdirList* dir = track->_dirList;
    int i = __mvDL_TimeToDataIndex(dir, d);
    *index = i;
    if (i < 0) return fail(MV_INTERNAL);
    int64_t first = __mvDL_DataIndexToFrame(dir, i);
    if (first < 0) return fail(MV_INTERNAL);
    // The offset counts from the chunk's first frame: sample 127 in a chunk that begins at frame
    // 120 gives 7.
    int64_t offset = __mvDL_TimeToSampleNum(dir, d) - first;
    if (offset < 0) return fail(MV_INTERNAL);
    *frameOffset = int(offset);
    return 0;
}
