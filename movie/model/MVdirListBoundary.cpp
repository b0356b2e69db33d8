// Directory list: sample, key-sample and chunk boundaries near a time.
#include "movie/internal/MVdirList.h"
#include "movie/internal/MVerrno.h"
#include "movie/model/MVdirListSteps.h"

namespace {

bool goodDirection(int direction)
{
    if (direction == 0 || direction == 1) return true;
    __mvSetErrno(MV_BAD_PARAM);
    return false;
}

// Returns the -1 of a failed call, so that a caller can set the error and leave in one statement.
int outOfRange()
{
    __mvSetErrno(MV_TIME_OUT_OF_RANGE);
    return -1;
}

}  // namespace

// Seeks to the chunk at the time, then counts whole samples from that chunk's start. Direction 0
// looks forward and 1 backward; the list's cursor stays where the seek left it.
int __mvDL_GetSampleBoundary(MVdirList* list, int64_t time, int direction, int64_t* boundary)
{
    if (!goodDirection(direction)) return -1;
    if (time < 0) return outOfRange();
    __mvDL_SeekToTime(list, time);
    int64_t start = list->_cursorTime;
    bool atEnd = list->_cursor >= list->_count;
    if (direction == 0) {
        if (atEnd) return outOfRange();
        // Adding d before the division makes the result later than the time even on a sample
        // start: with start 100 and d 10, time 125 gives 130 and time 130 gives 140.
        int64_t d = __mvDL_SampleDuration(list->_entries[list->_cursor]);
        *boundary = start + (time - start + d) / d * d;
        return 0;
    }
    if (time > list->_duration) return outOfRange();
    // At a chunk start the sample before belongs to the previous chunk, so that chunk's sample
    // length is the one to subtract.
    if (time == start && list->_cursor > 0) {
        const MVdirEntry& prev = list->_entries[list->_cursor - 1];
        *boundary = start - __mvDL_SampleDuration(prev);
        return 0;
    }
    if (atEnd) {
        *boundary = start;
        return 0;
    }
    int64_t d = __mvDL_SampleDuration(list->_entries[list->_cursor]);
    *boundary = start + (time - start) / d * d;
    return 0;
}

// Walks from one sample boundary to the next until the seek lands in a chunk of frame type 1. The
// walk fails when the sample search does, and the boundary is then left unwritten.
int __mvDL_GetKeySampleBoundary(MVdirList* list, int64_t time, int direction, int64_t* boundary)
{
    for (;;) {
        int64_t b = 0;
        if (__mvDL_GetSampleBoundary(list, time, direction, &b) != 0) return -1;
        __mvDL_SeekToTime(list, b);
        if (list->_cursor < list->_count && list->_entries[list->_cursor]._frameType == 1 &&
            b != list->_duration) {
            *boundary = list->_cursorTime;
            return 0;
        }
        // Going back, a search from b inside a chunk could return b again, so the next one starts
        // a unit earlier. Below time 0 the sample search fails, which ends the loop.
        time = direction == 0 ? b : b - 1;
    }
}

int __mvDL_GetTrackDataBoundary(MVdirList* list, int64_t time, int direction, int64_t* boundary)
{
    if (!goodDirection(direction)) return -1;
    __mvDL_SeekToTime(list, time);
    int cursor = list->_cursor;
    if (direction == 0) {
        *boundary = cursor < list->_count ? list->_cursorTime + list->_entries[cursor]._duration
                                          : list->_duration;
        return 0;
    }
    // Backward: the start of the chunk holding the time, or of the chunk
    // before when the time is a chunk start (or the end).
    if (cursor > 0 && (time == list->_cursorTime || cursor == list->_count))
        *boundary = list->_cursorTime - list->_entries[cursor - 1]._duration;
    else
        *boundary = list->_cursorTime;
    return 0;
}

int __mvDL_GetBoundary(MVdirList* list, int64_t time, int direction, int type, int64_t* boundary)
{
    switch (type) {
    case 0: return __mvDL_GetSampleBoundary(list, time, direction, boundary);
    case 1: return __mvDL_GetKeySampleBoundary(list, time, direction, boundary);
    case 2: return __mvDL_GetTrackDataBoundary(list, time, direction, boundary);
    default: __mvSetErrno(MV_BAD_BOUNDARY_TYPE); return -1;
    }
}
