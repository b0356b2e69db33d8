// Directory list: the chunk at a time, chunks by index, reading a chunk.
#include <cstdint>

#include "movie/internal/MVdirList.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVstorage.h"
#include "movie/model/MVdirListSteps.h"

namespace {

// The chunk holding `time` after a seek; null with 2029 when none does.
const MVdirEntry* chunkAt(MVdirList* list, int64_t time)
{
    // The seek moves the list's shared cursor, so even a plain query by time changes the list. The
    // pointer returned leads into the entry array and must not be kept across calls that may
    // reallocate it.
    __mvDL_SeekToTime(list, time);
    if (time < 0 || list->_cursor >= list->_count) {
        __mvSetErrno(MV_TIME_OUT_OF_RANGE);
        return nullptr;
    }
    return &list->_entries[list->_cursor];
}

// The caller chooses the error because the functions below do not agree on one for a bad index.
bool validIndex(const MVdirList* list, int index, int error)
{
    if (index >= 0 && index < list->_count) return true;
    __mvSetErrno(error);
    return false;
}

}  // namespace

// A time past the last chunk is not an error here: the cursor is returned as the seek left it, so
// compare the result with the chunk count before using it as an index. A negative time gives -1
// without setting an error.
int __mvDL_TimeToDataIndex(MVdirList* list, int64_t time)
{
    if (time < 0) return -1;
    __mvDL_SeekToTime(list, time);
    return list->_cursor;
}

// Counts the frames before the chunk plus the whole samples before the time within it. With a
// chunk at time 100, first frame 8 and samples of 10, time 125 gives 8 + 2 = 10. Past the last
// chunk the result is the total frame count.
int32_t __mvDL_TimeToSampleNum(MVdirList* list, int64_t time)
{
    if (time < 0) return -1;
    __mvDL_SeekToTime(list, time);
    if (list->_cursor >= list->_count) return list->_totalFrames;
    const MVdirEntry& e = list->_entries[list->_cursor];
    // A chunk start or a chunk of at most one frame needs no division.
    if (time == list->_cursorTime || e._frames <= 1) return list->_cursorFrame;
    return list->_cursorFrame + int32_t((time - list->_cursorTime) / __mvDL_SampleDuration(e));
}

int __mvDL_GetDataParamsIndexAtTime(MVdirList* list, int64_t time, int* index)
{
    const MVdirEntry* e = chunkAt(list, time);
    if (!e) return -1;
    *index = e->_paramIndex;
    return 0;
}

int __mvDL_GetDataSizeAtTime(MVdirList* list, int64_t time, uint32_t* size)
{
    const MVdirEntry* e = chunkAt(list, time);
    if (!e) return -1;
    *size = e->_size;
    return 0;
}

// Copies the elements into a list the caller provides, so the caller's changes to it do not reach
// the track's own entry.
int __mvDL_GetDataParamsAtTime(MVdirList* list, int64_t time, DMparams* params)
{
    const MVdirEntry* e = chunkAt(list, time);
    if (!e) return -1;
    DMparams* entry = __mvDL_GetDataParamsByIndex(list, e->_paramIndex);
    if (!entry || dmParamsCopyAllElems(entry, params) != DM_SUCCESS) {
        // A chunk whose index names no data entry is an internal error; when the copy itself
        // fails, no error is set here.
        if (!entry) __mvSetErrno(MV_INTERNAL);
        return -1;
    }
    return 0;
}

// The duration is cleared first, so a caller that ignores the result reads 0 when no chunk holds
// the time.
int __mvDL_GetSampleDurationAtTime(MVdirList* list, int64_t time, int64_t* duration)
{
    *duration = 0;
    const MVdirEntry* e = chunkAt(list, time);
    if (!e) return -1;
    *duration = __mvDL_SampleDuration(*e);
    return 0;
}

// Has three results, and the -1 for a time without a chunk also counts as true in a plain test, so
// compare with 1.
int __mvDL_IsKeyFrameAtTime(MVdirList* list, int64_t time)
{
    const MVdirEntry* e = chunkAt(list, time);
    if (!e) return -1;
    return e->_frameType == 1 ? 1 : 0;
}

int __mvDL_FrameTypeAtTime(MVdirList* list, int64_t time)
{
    const MVdirEntry* e = chunkAt(list, time);
    return e ? e->_frameType : -1;
}

// The outputs are written only for a valid index; on failure they keep what the caller had in
// them.
int __mvDL_DirEntry(const MVdirList* list, int index, int64_t* offset, uint32_t* size,
                    int32_t* frames, int64_t* duration)
{
    if (!validIndex(list, index, MV_PARAM_OUT_OF_RANGE)) return -1;
    const MVdirEntry& e = list->_entries[index];
    *offset = e._offset;
    *size = e._size;
    *frames = e._frames;
    *duration = e._duration;
    return 0;
}

int __mvDL_GetDataInfo(const MVdirList* list, int index, uint32_t* size, int* paramIndex,
                       int* keyFlag, int32_t* frames)
{
    if (!validIndex(list, index, MV_BAD_PARAM)) return -1;
    const MVdirEntry& e = list->_entries[index];
    *size = e._size;
    *paramIndex = e._paramIndex;
    *keyFlag = e._frameType == 1 ? 1 : 0;
    *frames = e._frames;
    return 0;
}

int __mvDL_GetDataOffset(const MVdirList* list, int index, int64_t* offset)
{
    if (!validIndex(list, index, MV_BAD_PARAM)) return -1;
    *offset = list->_entries[index]._offset;
    return 0;
}

int __mvDL_DataIsKeyFrame(const MVdirList* list, int index)
{
    if (!validIndex(list, index, MV_BAD_PARAM)) return -1;
    return list->_entries[index]._frameType == 1 ? 1 : 0;
}

// Moves the cursor to the chunk and reads the start time that the seek has worked out, which is
// why the list cannot be const.
int64_t __mvDL_DataIndexToTime(MVdirList* list, int index)
{
    if (__mvDL_SeekToIndex(list, index) != 0) return -1;
    return list->_cursorTime;
}

int64_t __mvDL_DataIndexToFrame(MVdirList* list, int index)
{
    if (__mvDL_SeekToIndex(list, index) != 0) return -1;
    return list->_cursorFrame;
}

int __mvDL_ReadData(MVdirList* list, int index, uint32_t bufferSize, void* buffer)
{
    if (!validIndex(list, index, MV_BAD_PARAM)) return -1;
    const MVdirEntry& e = list->_entries[index];
    // The buffer may be larger than the chunk; just the chunk's own bytes are asked for.
    if (bufferSize < e._size) {
        __mvSetErrno(MV_BUFFER_TOO_SMALL);
        return -1;
    }
    MVstorage* storage = nullptr;
    int own = 0;
    if (!list->_refs) {
        __mvSetErrno(MV_INTERNAL);
        return -1;
    }
    if (__mvDL_GetDataRef(list, e._dataRef, &storage, &own) != 0) return -1;
    // The read takes its length as an int, so a size above INT32_MAX would turn negative in the
    // cast.
    if (e._size > uint32_t(INT32_MAX)) {
        __mvSetErrno(MV_READ_FAILED);
        return -1;
    }
    return __mvS_SeeknRead(storage, e._offset, buffer, int(e._size));
}
