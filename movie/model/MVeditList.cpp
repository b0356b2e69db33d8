// Edit list: records, cursor and queries.
#include "movie/internal/MVeditList.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "movie/internal/MVdirList.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVtrack.h"
#include "movie/model/MVeditListSteps.h"

// Holds track time as a ring of segments closed by a head node that lives inside the list. The
// head's duration is the offset before the first segment, and the list's total includes it. A
// negative directory time marks an empty edit. A cursor remembers a segment and its start time,
// and lookups walk from there, so even plain time queries move it. The head serves as both ends of
// the ring, told apart by the cursor time.
MVeditSegment* __mvEL_NewSegment(int64_t duration, int64_t dirTime, float rate)
{
    MVeditSegment* s = new (std::nothrow) MVeditSegment{nullptr, nullptr, duration, dirTime, rate};
    if (!s) __mvSetErrno(MV_NOMEM);
    return s;
}

void __mvEL_FreeSegment(MVeditSegment* segment)
{
    delete segment;
}

int __mvEL_Create(MVtrack* track, MVeditList** list)
{
    int32_t scale = 0;
    if (track) {
        scale = __mvT_GetPreferredTimeScale(track);
        if (scale < 0) return -1;
    }
    MVeditList* l = new (std::nothrow) MVeditList{};
    if (!l) {
        __mvSetErrno(MV_NOMEM);
        return -1;
    }
    l->_track = track;
    // A head linked to itself is the empty ring. Its directory time of -1 makes the offset read as
    // time without media.
    l->_head = MVeditSegment{&l->_head, &l->_head, 0, -1, 0.0f};
    l->_cursor = &l->_head;
    l->_timeScale = scale;
    *list = l;
    return 0;
}

void __mvEL_Destroy(MVeditList* list)
{
    if (!list) return;
    MVeditSegment* s = list->_head._next;
    while (s != &list->_head) {
        // The link is read before the segment that holds it is freed.
        MVeditSegment* next = s->_next;
        __mvEL_FreeSegment(s);
        s = next;
    }
    delete list;
}

int32_t __mvEL_GetTimeScale(const MVeditList* list)
{
    return list->_timeScale;
}

int __mvEL_SetTimeScale(MVeditList* list, int32_t scale)
{
    list->_timeScale = scale;
    return 0;
}

int64_t __mvEL_GetDuration(const MVeditList* list)
{
    return list->_duration;
}

int64_t __mvEL_GetOffset(const MVeditList* list)
{
    if (!list) {
        __mvSetErrno(MV_EDIT_LIST_CORRUPT);
        return -1;
    }
    return list->_head._duration;
}

int __mvEL_SetOffset(MVeditList* list, int64_t offset)
{
    if (!list) {
        __mvSetErrno(MV_EDIT_LIST_CORRUPT);
        return -1;
    }
    // The total contains the offset, so it shifts by the difference: offset 10 to 25 turns a total
    // of 110 into 125.
    list->_duration += offset - list->_head._duration;
    list->_head._duration = offset;
    __mvEL_SeekToHead(list);
    return 0;
}

int __mvEL_IsEmpty(const MVeditList* list)
{
    return list->_head._next == &list->_head ? 1 : 0;
}

int __mvEL_HasEmptyEdits(const MVeditList* list)
{
    for (const MVeditSegment* s = list->_head._next; s != &list->_head; s = s->_next)
        if (s->_dirTime < 0) return 1;
    return 0;
}

void __mvEL_SeekToHead(MVeditList* list)
{
    list->_cursor = &list->_head;
    list->_cursorTime = 0;
}

void __mvEL_SeekToTail(MVeditList* list)
{
    list->_cursor = &list->_head;
    list->_cursorTime = list->_duration;
}

bool __mvEL_AtHead(const MVeditList* list)
{
    // With no offset there is no head position, and a cursor at the head with time 0 is then the
    // tail of an empty list.
    return list->_cursor == &list->_head && list->_cursorTime == 0 && list->_head._duration > 0;
}

int64_t __mvEL_CursorDuration(const MVeditList* list)
{
    if (list->_cursor != &list->_head) return list->_cursor->_duration;
    return __mvEL_AtHead(list) ? list->_head._duration : 0;
}

// Times below 0 end at the head with cursor time 0, times at or past the total end at the tail.
void __mvEL_SeekToTime(MVeditList* list, int64_t time)
{
    MVeditSegment* head = &list->_head;
    if (time >= 0 && time < head->_duration) return __mvEL_SeekToHead(list);
    if (time >= list->_duration) return __mvEL_SeekToTail(list);
    // From the head the walk enters at the first segment, which starts where the offset ends.
    if (list->_cursor == head) {
        list->_cursor = head->_next;
        list->_cursorTime = head->_duration;
    }
    if (time < list->_cursorTime) {
        // Taking off the previous segment's duration gives its start. With lengths 10, 20 and 30
        // and the cursor at 30, seeking 12 steps back once, to the segment starting at 10.
        while (list->_cursorTime > time) {
            list->_cursor = list->_cursor->_prev;
            if (list->_cursor == head) {
                list->_cursorTime = 0;
                return;
            }
            list->_cursorTime -= list->_cursor->_duration;
        }
        return;
    }
    // A time on a boundary belongs to the later segment: with segments of 10 and 20, time 10
    // selects the second.
    while (list->_cursor != head && list->_cursorTime + list->_cursor->_duration <= time) {
        list->_cursorTime += list->_cursor->_duration;
        list->_cursor = list->_cursor->_next;
    }
}

float __mvEL_DirAdvance(const MVeditList* list, float rate, int64_t duration)
{
    float advance = rate * float(duration);
    MVdirList* dir = list->_track ? __mvT_DirList(list->_track) : nullptr;
    if (!dir || list->_timeScale <= 0) return advance;
    // At rate 2, 30 track units with a directory scale of 600 and a track scale of 30 give 60 x
    // 600 / 30 = 1200.
    return advance * float(__mvDL_GetTimeScale(dir)) / float(list->_timeScale);
}

int64_t __mvEL_GetDirTime(MVeditList* list, int64_t time)
{
    __mvEL_SeekToTime(list, time);
    const MVeditSegment* s = list->_cursor;
    if (s == &list->_head || s->_dirTime < 0) return -1;
    int64_t k = time - list->_cursorTime;
    // Rate 1 stays in integers, since a float cannot hold every large time exactly.
    int64_t advance = s->_rate == 1.0f ? k : int64_t(std::rint(float(k) * s->_rate));
    int64_t dirTime = s->_dirTime + advance;
    MVdirList* dir = list->_track ? __mvT_DirList(list->_track) : nullptr;
    // A segment may reach past the directory's end; the result is held at its duration.
    if (dir && dirTime > __mvDL_GetDuration(dir)) dirTime = __mvDL_GetDuration(dir);
    return dirTime;
}

float __mvEL_GetScale(MVeditList* list, int64_t time)
{
    __mvEL_SeekToTime(list, time);
    return list->_cursor->_rate;
}

int __mvEL_GetAtomBoundary(MVeditList* list, int64_t time, int direction, int64_t* boundary)
{
    // Direction 0 asks for the end of the segment at that time, 1 for its start: for one starting
    // at 10 and 20 long, 30 or 10. At the tail both give the total.
    if (direction != 0 && direction != 1) {
        __mvSetErrno(MV_BAD_PARAM);
        return -1;
    }
    __mvEL_SeekToTime(list, time);
    *boundary = list->_cursorTime + (direction == 0 ? __mvEL_CursorDuration(list) : 0);
    return 0;
}

int __mvEL_GetAtomInfo(MVeditList* list, int64_t time, int64_t* duration, int64_t* dirTime,
                       float* rate)
{
    __mvEL_SeekToTime(list, time);
    *duration = __mvEL_CursorDuration(list);
    *dirTime = list->_cursor->_dirTime;
    *rate = list->_cursor->_rate;
    return 0;
}

void __mvEL_Dump(const MVeditList* list)
{
    std::fprintf(stderr, "Edit List Time Scale = %d\n", list->_timeScale);
    std::fprintf(stderr, "HeadTail:\n");
    const MVeditSegment* s = &list->_head;
    int n = 0;
    // Starting at the head prints the offset even when the list has no segments.
    do {
        if (s != &list->_head) std::fprintf(stderr, "Segment %d:\n", n++);
        std::fprintf(stderr, "\tTrackDuration: %lld, DirectoryTime: %lld, DirectoryRate: %g\n",
                     static_cast<long long>(s->_duration), static_cast<long long>(s->_dirTime),
                     double(s->_rate));
        s = s->_next;
    } while (s != &list->_head);
}
