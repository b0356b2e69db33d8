// Directory list: records, cursor and whole-list accessors.
#include "movie/internal/MVdirList.h"

#include <cstdlib>
#include <new>

#include "movie/internal/MVerrno.h"
#include "movie/internal/MVhandles.h"
#include "movie/internal/MVmovie.h"
#include "movie/internal/MVtrack.h"
#include "movie/model/MVdirListSteps.h"

namespace {

// Entry room is added in fixed steps of this many, so an allocation is needed once per 1024
// appended chunks.
constexpr int entryStep = 1024;
constexpr int firstParamRoom = 16;

// Also serves a list whose creation stopped halfway: the zeroed record has no parameter sets to
// walk, and freeing a null array does nothing. The parameter sets belong to the list; the track,
// file space and keys do not and are left alone.
void freeList(MVdirList* list)
{
    for (int i = 0; i < list->_paramCount; ++i) dmParamsDestroy(list->_params[i]);
    std::free(list->_params);
    std::free(list->_entries);
    __mvDL_FreeDataRefs(list);
    std::free(list);
}

}  // namespace

int __mvDL_Create(MVtrack* track, MVdirList** list, MVfileSpaceMgr* fileSpace, int32_t timeScale,
                  const MVdataParamsKey* keys, int keyCount)
{
    if (!track || !fileSpace) {
        __mvSetErrno(MV_BAD_PARAM);
        return -1;
    }
    // Zeroed memory gives the empty state: no entries, no parameter sets, and the cursor at the
    // start.
    MVdirList* l = static_cast<MVdirList*>(std::calloc(1, sizeof(MVdirList)));
    if (l) {
        l->_entries = static_cast<MVdirEntry*>(std::calloc(entryStep, sizeof(MVdirEntry)));
        l->_params = static_cast<DMparams**>(std::calloc(firstParamRoom, sizeof(DMparams*)));
    }
    if (!l || !l->_entries || !l->_params) {
        if (l) freeList(l);
        __mvSetErrno(MV_NOMEM);
        return -1;
    }
    l->_kind = MV_KIND_DIRLIST;
    l->_track = track;
    l->_room = entryStep;
    l->_fileSpace = fileSpace;
    l->_paramRoom = firstParamRoom;
    l->_timeScale = timeScale;
    // Only the pointer is kept, so the key table must outlive the list.
    l->_keys = keys;
    l->_keyCount = keyCount;
    // A QuickTime reader adds the references its file names itself.
    MVmovie* movie = __mvT_GetMovie(track);
    if (movie && __mvMV_GetMovieFormat(movie) != MV_FORMAT_QT &&
        __mvDL_AddDataRef(l, 0, __mvMV_GetMovieStorage(movie), nullptr) < 0) {
        freeList(l);
        return -1;
    }
    // Registration comes last, so each earlier failure only has to free the list, and the caller's
    // pointer is set only for a complete list.
    if (__mvRegisterHandle(l) != 0) {
        freeList(l);
        return -1;
    }
    *list = l;
    return 0;
}

int __mvDL_Destroy(MVdirList* list)
{
    if (!list) return 0;
    // Taken out of the registry before the memory goes, so no registered handle points to a freed
    // list.
    __mvUnregisterHandle(list);
    freeList(list);
    return 0;
}

// Makes room for one more entry and must precede each append. The array may move, so references to
// entries do not survive the call. If memory runs out, the old array and room stay valid.
int __mvDL_GrowEntries(MVdirList* list)
{
    if (list->_count < list->_room) return 0;
    int room = list->_room + entryStep;
    void* entries = std::realloc(list->_entries, sizeof(MVdirEntry) * size_t(room));
    if (!entries) {
        __mvSetErrno(MV_NOMEM);
        return -1;
    }
    list->_entries = static_cast<MVdirEntry*>(entries);
    list->_room = room;
    return 0;
}

// The three cursor fields move together: _cursorFrame and _cursorTime are the sums over all
// entries before _cursor. Every seek has to keep that true.
int __mvDL_SeekToBeginning(MVdirList* list)
{
    if (!list) {
        __mvSetErrno(MV_INTERNAL);
        return -1;
    }
    list->_cursor = 0;
    list->_cursorFrame = 0;
    list->_cursorTime = 0;
    return 0;
}

// Takes the running totals instead of walking the list, so they must equal the sums over all
// entries. The end position is one past the last entry.
int __mvDL_SeekToEnd(MVdirList* list)
{
    if (!list) {
        __mvSetErrno(MV_INTERNAL);
        return -1;
    }
    list->_cursor = list->_count;
    list->_cursorFrame = list->_totalFrames;
    list->_cursorTime = list->_duration;
    return 0;
}

namespace {

// The cursor must be before the end, as its entry is read before it moves on.
void stepForward(MVdirList* list)
{
    const MVdirEntry& e = list->_entries[list->_cursor++];
    list->_cursorFrame += e._frames;
    list->_cursorTime += e._duration;
}

// The exact inverse of stepForward: it subtracts the entry it moves back onto. The cursor must not
// be at 0.
void stepBack(MVdirList* list)
{
    const MVdirEntry& e = list->_entries[--list->_cursor];
    list->_cursorFrame -= e._frames;
    list->_cursorTime -= e._duration;
}

}  // namespace

// Accepts 0 up to and including the count, which is the end position. With 100 entries and the
// cursor at 40, index 10 restarts from the beginning and takes 10 steps instead of 30; index 80
// starts from the end and takes 20 instead of 40.
int __mvDL_SeekToIndex(MVdirList* list, int index)
{
    if (index == list->_cursor) return 0;
    if (index < 0 || index > list->_count) {
        __mvSetErrno(MV_PARAM_OUT_OF_RANGE);
        return -1;
    }
    // Restart from whichever end is nearer than the cursor.
    if (index < list->_cursor / 2)
        __mvDL_SeekToBeginning(list);
    else if (index > list->_cursor + (list->_count - list->_cursor) / 2)
        __mvDL_SeekToEnd(list);
    while (list->_cursor < index) stepForward(list);
    while (list->_cursor > index) stepBack(list);
    return 0;
}

// Stops on the entry whose span contains the time. A span excludes its end: with two entries of
// duration 10, time 10 selects the second. A negative time ends on the first entry, and one at or
// past the duration goes to the end.
int __mvDL_SeekToTime(MVdirList* list, int64_t time)
{
    if (time == 0) return __mvDL_SeekToBeginning(list);
    if (time >= list->_duration) return __mvDL_SeekToEnd(list);
    while (list->_cursor > 0 && list->_cursorTime > time) stepBack(list);
    // Starts from the current cursor, so a series of rising times costs only the steps between
    // them.
    while (list->_cursor < list->_count &&
           list->_cursorTime + list->_entries[list->_cursor]._duration <= time)
        stepForward(list);
    return 0;
}

// Like __mvDL_SeekToTime, but counted in frames. For a chunk of several frames the cursor stays at
// its first one, and frame minus _cursorFrame is the position inside the chunk.
int __mvDL_SeekToFrame(MVdirList* list, int32_t frame)
{
    if (frame == 0) return __mvDL_SeekToBeginning(list);
    if (frame >= list->_totalFrames) return __mvDL_SeekToEnd(list);
    while (list->_cursor > 0 && list->_cursorFrame > frame) stepBack(list);
    while (list->_cursor < list->_count &&
           list->_cursorFrame + list->_entries[list->_cursor]._frames <= frame)
        stepForward(list);
    return 0;
}

int __mvDL_GetNumDataIndex(const MVdirList* list)
{
    return list->_count;
}

int32_t __mvDL_TotalFrames(const MVdirList* list)
{
    return list->_totalFrames;
}

int64_t __mvDL_GetDuration(const MVdirList* list)
{
    return list->_duration;
}

// A null list gives -1 without setting an error, unlike the setter.
int64_t __mvDL_GetTimeScale(const MVdirList* list)
{
    return list ? list->_timeScale : -1;
}

// Only the scale is stored; durations already in the entries are not converted.
int __mvDL_SetTimeScale(MVdirList* list, int64_t scale)
{
    if (!list) {
        __mvSetErrno(MV_INTERNAL);
        return -1;
    }
    list->_timeScale = scale;
    return 0;
}

MVtrack* __mvDL_GetTrack(const MVdirList* list)
{
    return list ? list->_track : nullptr;
}

// At the end position there is no entry, and the size is 0.
uint32_t __mvDL_GetCurrentFrameSize(const MVdirList* list)
{
    return list->_cursor < list->_count ? list->_entries[list->_cursor]._size : 0;
}

int __mvDL_CalcNumKeyFrames(const MVdirList* list)
{
    int keys = 0;
    // Counts entries, not frames: a key chunk of several frames adds one.
    for (int i = 0; i < list->_count; ++i) keys += list->_entries[i]._frameType == 1;
    return keys;
}

// Compares the values of __mvDL_SampleDuration, not the raw chunk durations. An empty list counts
// as constant.
int __mvDL_IsConstantDuration(const MVdirList* list)
{
    if (list->_count == 0) return 1;
    int64_t first = __mvDL_SampleDuration(list->_entries[0]);
    for (int i = 1; i < list->_count; ++i)
        if (__mvDL_SampleDuration(list->_entries[i]) != first) return 0;
    return 1;
}
