// Edit list: inserting, deleting, scaling and copying ranges of track time.
// After each edit the cursor goes back to the head, a position that is
// valid whatever the edit changed.
#include <algorithm>
#include <vector>

#include "movie/internal/MVerrno.h"
#include "movie/model/MVeditListSteps.h"

// Edits track time by cutting segments at the edges of a range and then changing whole segments.
// The list's total must stay the sum of the offset and all segment durations; linking leaves it
// alone, so whoever links a new segment adds its time. Splitting works on the cursor, so a seek to
// the same time has to come first. An edit inside the offset first turns it into a real segment,
// except for a deletion from 0. Copying is a series of inserts.
void __mvEL_LinkBefore(MVeditSegment* segment, MVeditSegment* before)
{
    segment->_next = before;
    segment->_prev = before->_prev;
    before->_prev->_next = segment;
    before->_prev = segment;
}

// The cursor is not adjusted here, so a caller whose cursor is on this segment must step off it
// first.
void __mvEL_RemoveSegment(MVeditList* list, MVeditSegment* segment)
{
    segment->_prev->_next = segment->_next;
    segment->_next->_prev = segment->_prev;
    list->_duration -= segment->_duration;
    __mvEL_FreeSegment(segment);
}

int __mvEL_SplitAtCursor(MVeditList* list, int64_t time)
{
    MVeditSegment* cursor = list->_cursor;
    int64_t k = time - list->_cursorTime;
    // The new node takes the earlier part and the old one keeps the later, so the cursor pointer
    // stays good. A segment at 10, 20 long, from directory time 100 at rate 2, split at 15,
    // becomes 5 units from 100 and 15 units from 110.
    MVeditSegment* first = __mvEL_NewSegment(k, cursor->_dirTime, cursor->_rate);
    if (!first) return -1;
    cursor->_duration -= k;
    // An empty edit keeps its negative mark; advancing -1 by 5 would turn it into real directory
    // time 4.
    if (cursor->_dirTime >= 0) cursor->_dirTime += int64_t(float(k) * cursor->_rate);
    __mvEL_LinkBefore(first, cursor);
    list->_cursorTime = time;
    return 0;
}

int __mvEL_OffsetToEmptyEdit(MVeditList* list, int64_t time)
{
    int64_t offset = list->_head._duration;
    if (time < 0 || time >= offset) return 0;
    MVeditSegment* lead = __mvEL_NewSegment(offset, -1, 1.0f);
    if (!lead) return -1;
    __mvEL_LinkBefore(lead, list->_head._next);
    // The leading segment now carries the offset's time, so the total is unchanged. The head is
    // cleared only after the allocation succeeded.
    list->_head._duration = 0;
    __mvEL_SeekToHead(list);
    return 0;
}

namespace {

// Seeks to `time` and splits the segment there, so a segment starts at it.
int splitAt(MVeditList* list, int64_t time)
{
    __mvEL_SeekToTime(list, time);
    // A time on a boundary needs no cut, and the head, at either end, is never cut.
    if (time == list->_cursorTime || list->_cursor == &list->_head) return 0;
    return __mvEL_SplitAtCursor(list, time);
}

// The segment before the cursor continues into a new one of (dirTime, rate).
bool continues(MVeditList* list, int64_t time, int64_t dirTime, float rate)
{
    // At the tail the cursor is the head node, whose previous link is the last segment, so
    // appending can also extend.
    MVeditSegment* prev = list->_cursor->_prev;
    if (time <= 0 || prev == &list->_head || prev->_rate != rate) return false;
    if (prev->_dirTime < 0 && dirTime >= 0) return false;
    // This lookup moves the cursor into the previous segment, so the caller has to seek again. If
    // the last unit before the insertion shows directory time 109 at rate 1, only 110 continues
    // it.
    float last = float(__mvEL_GetDirTime(list, time - 1));
    return float(dirTime) == rate * 1.0f + last;
}

int finishEdit(MVeditList* list, int result)
{
    __mvEL_SeekToHead(list);
    return result;
}

}  // namespace

int __mvEL_Insert(MVeditList* list, int64_t time, int64_t duration, int64_t dirTime, float rate)
{
    if (time < 0 || duration < 0) {
        __mvSetErrno(MV_TIME_OUT_OF_RANGE);
        return -1;
    }
    if (duration == 0) return 0;
    // An insertion past the end first fills the gap with an empty edit: total 50 and time 80 add
    // 30 empty units at 50. The inner call inserts exactly at the end, so it does not recurse
    // again.
    if (time > list->_duration &&
        __mvEL_Insert(list, list->_duration, time - list->_duration, -1, 1.0f) != 0)
        return -1;
    if (__mvEL_OffsetToEmptyEdit(list, time) != 0) return -1;
    __mvEL_SeekToTime(list, time);
    if (time != list->_cursorTime) {
        // Allocated before the split, so running out of memory here leaves the chain uncut.
        MVeditSegment* segment = __mvEL_NewSegment(duration, dirTime, rate);
        if (!segment) return finishEdit(list, -1);
        if (__mvEL_SplitAtCursor(list, time) != 0) {
            __mvEL_FreeSegment(segment);
            return finishEdit(list, -1);
        }
        __mvEL_LinkBefore(segment, list->_cursor);
    } else if (continues(list, time, dirTime, rate)) {
        // One unit back lies in the segment to be extended; lengthening it avoids a new node.
        __mvEL_SeekToTime(list, time - 1);
        list->_cursor->_duration += duration;
    } else {
        MVeditSegment* segment = __mvEL_NewSegment(duration, dirTime, rate);
        if (!segment) return finishEdit(list, -1);
        // Undoes the cursor move of the continuation test. At the end of the list the cursor is
        // the head, and linking before it appends.
        __mvEL_SeekToTime(list, time);
        __mvEL_LinkBefore(segment, list->_cursor);
    }
    list->_duration += duration;
    return finishEdit(list, 0);
}

int __mvEL_Delete(MVeditList* list, int64_t time, int64_t duration)
{
    if (time < 0 || duration < 0) {
        __mvSetErrno(MV_TIME_OUT_OF_RANGE);
        return -1;
    }
    // The range is cut at the total; a start at or past the end leaves nothing to delete.
    if (time + duration > list->_duration) duration = list->_duration - time;
    if (duration <= 0) return 0;
    // A deletion from 0 eats into the offset itself; any other one inside it
    // works on the offset made an empty edit.
    if (time > 0 && __mvEL_OffsetToEmptyEdit(list, time) != 0) return -1;
    if (splitAt(list, time) != 0) return finishEdit(list, -1);
    MVeditSegment* head = &list->_head;
    // Reached only for a deletion from 0. With an offset of 30, deleting 50 uses up the offset and
    // leaves 20 to take from the segments.
    if (__mvEL_AtHead(list)) {
        int64_t cut = std::min(duration, head->_duration);
        head->_duration -= cut;
        list->_duration -= cut;
        duration -= cut;
        __mvEL_SeekToTime(list, time);
    }
    while (duration > 0 && list->_cursor != head && duration >= list->_cursor->_duration) {
        MVeditSegment* gone = list->_cursor;
        duration -= gone->_duration;
        // The cursor moves on before the segment is freed.
        list->_cursor = gone->_next;
        __mvEL_RemoveSegment(list, gone);
    }
    // What remains ends inside this segment, so its front is trimmed without another split.
    MVeditSegment* rest = list->_cursor;
    if (duration > 0 && rest != head) {
        rest->_duration -= duration;
        if (rest->_dirTime >= 0)
            rest->_dirTime += int64_t(__mvEL_DirAdvance(list, rest->_rate, duration));
        list->_duration -= duration;
    }
    return finishEdit(list, 0);
}

int __mvEL_Scale(MVeditList* list, int64_t time, int64_t duration, float factor)
{
    if (time < 0 || time >= list->_duration || duration < 0 ||
        time + duration > list->_duration) {
        __mvSetErrno(MV_TIME_OUT_OF_RANGE);
        return -1;
    }
    // Written as a negation so that NaN is refused as well.
    if (!(factor > 0.0f)) {
        __mvSetErrno(MV_BAD_PARAM);
        return -1;
    }
    int64_t end = time + duration;
    // With both ends on boundaries, the loop below changes whole segments only.
    if (__mvEL_OffsetToEmptyEdit(list, time) != 0 || splitAt(list, end) != 0 ||
        splitAt(list, time) != 0)
        return finishEdit(list, -1);
    __mvEL_SeekToTime(list, time);
    for (int64_t at = time; at < end && list->_cursor != &list->_head;) {
        MVeditSegment* s = list->_cursor;
        int64_t old = s->_duration;
        s->_duration = int64_t(float(old) * factor);
        // Dividing the rate keeps the directory span: 10 units at rate 1 with factor 2 become 20
        // units at 0.5.
        s->_rate = s->_rate / factor;
        list->_duration += s->_duration - old;
        // Progress is counted in old durations, the units in which the end was given.
        at += old;
        list->_cursor = s->_next;
    }
    return finishEdit(list, 0);
}

int __mvEL_ScaleList(MVeditList* list, int operation, int32_t n)
{
    if (operation != 1 && operation != 2) {
        __mvSetErrno(MV_INTERNAL);
        return -1;
    }
    if (operation == 2 && n == 0) {
        __mvSetErrno(MV_PARAM_OUT_OF_RANGE);
        return -1;
    }
    auto apply = [&](int64_t& v) { v = operation == 1 ? v * n : v / n; };
    apply(list->_duration);
    // Starting at the head scales the offset too. Directory times and rates are left alone.
    MVeditSegment* s = &list->_head;
    do {
        apply(s->_duration);
        s = s->_next;
    } while (s != &list->_head);
    return finishEdit(list, 0);
}

int __mvEL_Copy(MVeditList* list, int64_t source, int64_t duration, int64_t destination)
{
    if (source < 0 || duration < 0 || source + duration > list->_duration) {
        __mvSetErrno(MV_TIME_OUT_OF_RANGE);
        return -1;
    }
    // The pieces are taken before anything is inserted, so a destination
    // inside the range copies the range as it stood.
    struct Piece {
        int64_t duration, dirTime;
        float rate;
    };
    std::vector<Piece> pieces;
    for (int64_t at = source, end = source + duration; at < end;) {
        __mvEL_SeekToTime(list, at);
        const MVeditSegment* s = list->_cursor;
        int64_t start = list->_cursorTime;
        // A piece ends at its segment's end or the range's end. Copying 5 to 15 over segments of
        // 10 and 20 takes two pieces of 5.
        int64_t length = std::min(start + __mvEL_CursorDuration(list), end) - at;
        if (length <= 0) break;
        int64_t dirTime = s->_dirTime;
        if (dirTime >= 0 && at != start)
            dirTime = int64_t(float(at - start) * s->_rate + float(dirTime));
        // The head's own rate is 0; a copied offset becomes an ordinary empty edit at rate 1.
        float rate = s == &list->_head ? 1.0f : s->_rate;
        pieces.push_back(Piece{length, dirTime, rate});
        at += length;
    }
    for (const Piece& piece : pieces) {
        if (__mvEL_Insert(list, destination, piece.duration, piece.dirTime, piece.rate) != 0)
            return -1;
        // Each piece goes in directly behind the one before, which keeps their order.
        destination += piece.duration;
    }
    return finishEdit(list, 0);
}
