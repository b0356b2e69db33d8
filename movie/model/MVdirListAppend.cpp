// Directory list: appending chunks, of data already stored or written now.
#include <cstdio>

#include "movie/internal/MVdirList.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVfileSpaceMgr.h"
#include "movie/internal/MVstorage.h"
#include "movie/internal/MVtrack.h"
#include "movie/model/MVdirListSteps.h"

namespace {

// Sets the error itself, so callers only have to return -1.
bool validParamIndex(const MVdirList* list, int index)
{
    if (index >= 0 && index < list->_paramCount) return true;
    __mvSetErrno(MV_BAD_PARAM);
    return false;
}

// The list's frame count is 32-bit and its duration 64-bit: an entry that
// would overflow either is refused.
bool fits(const MVdirList* list, int32_t frames, int64_t duration)
{
    // The sums are needed only for the overflow test and are then discarded. A list of 2147483000
    // frames refuses 1000 more, as a 32-bit count ends at 2147483647.
    int32_t totalFrames = 0;
    int64_t totalDuration = 0;
    if (frames >= 0 && duration >= 0 &&
        !__builtin_add_overflow(list->_totalFrames, frames, &totalFrames) &&
        !__builtin_add_overflow(list->_duration, duration, &totalDuration))
        return true;
    __mvSetError(MV_PARAM_OUT_OF_RANGE, "a chunk of %d frames and duration %lld is more than the track can hold",
                 int(frames), static_cast<long long>(duration));
    return false;
}

// The one place here where an entry joins the list, so the totals stay equal to the sums over the
// entries. Room must have been made with __mvDL_GrowEntries. A cursor at the end is not moved and
// then stands on the new entry.
void count(MVdirList* list, const MVdirEntry& entry)
{
    list->_entries[list->_count++] = entry;
    list->_totalFrames += entry._frames;
    list->_duration += entry._duration;
}

// Entry 0 from the keys of the track's own parameters, for a list that
// gets data before any entry was made.
int makeFirstParamsEntry(MVdirList* list)
{
    DMparams* own = list->_track ? __mvT_GetParams(list->_track) : nullptr;
    if (!own) {
        __mvSetErrno(MV_INTERNAL);
        return -1;
    }
    DMparams* entry = nullptr;
    if (dmParamsCreate(&entry) != DM_SUCCESS) {
        __mvSetErrno(MV_NOMEM);
        return -1;
    }
    for (int i = 0; i < list->_keyCount; ++i) {
        const char* key = list->_keys[i]._name;
        // Keys the track does not have are skipped. A failed copy gives up the whole set, so no
        // partial entry is added.
        if (dmParamsIsPresent(own, key) && dmParamsCopyElem(own, key, entry) != DM_SUCCESS) {
            dmParamsDestroy(entry);
            return -1;
        }
    }
    // The set is destroyed here only if the list did not take it; after success it stays with the
    // list.
    if (__mvDL_AddDataParamsEntry(list, entry) < 0) {
        dmParamsDestroy(entry);
        __mvSetErrno(MV_INTERNAL);
        return -1;
    }
    return 0;
}

}  // namespace

// Records a chunk whose data is already stored and writes no sample data. Every step that can fail
// comes before count, so a failure leaves entries and totals as they were.
int __mvDL_InitDirEntry(MVdirList* list, int32_t frames, int64_t offset, uint32_t size,
                        int paramIndex, int frameType, int64_t duration, int dataRef)
{
    if (!validParamIndex(list, paramIndex) || !fits(list, frames, duration) ||
        __mvDL_GrowEntries(list) != 0)
        return -1;
    int64_t end = offset + int64_t(size);
    // The write location only moves forward, to keep later data from landing on referenced bytes.
    // At location 1000 a chunk ending at 950 changes nothing, while 50 bytes at 990 move it to
    // 1040.
    if (end > __mvFM_GetLocationToWrite(list->_fileSpace) &&
        __mvFM_SetLocationToWrite(list->_fileSpace, end) != 0)
        return -1;
    count(list, MVdirEntry{frames, offset, size, paramIndex, frameType, duration, dataRef});
    return 0;
}

// The steps run left to right and stop at the first failure. Space must be allocated first, since
// that sets the offset the seek uses. The size goes to the write as an int, so it must not exceed
// INT32_MAX.
int __mvDL_WriteAtEnd(MVdirList* list, int dataRef, uint32_t size, const void* data,
                      int64_t* offset)
{
    MVstorage* storage = nullptr;
    int own = 0;
    return __mvFM_Alloc(list->_fileSpace, size, offset) != 0 ||
                   __mvDL_GetDataRef(list, dataRef, &storage, &own) != 0 ||
                   __mvS_Seek(storage, *offset, SEEK_SET, nullptr) != 0 ||
                   __mvS_WriteData(storage, data, int(size)) != 0
               ? -1
               : 0;
}

int __mvDL_AppendData(MVdirList* list, int32_t frames, uint32_t size, const void* data,
                      int paramIndex, int frameType, int64_t duration, int dataRef)
{
    // Room is made before writing, so once the data is stored, adding its entry cannot fail.
    if (__mvDL_GrowEntries(list) != 0) return -1;
    // The offset of 0 holds the place until __mvDL_WriteAtEnd fills in the real one.
    MVdirEntry entry{frames, 0, size, paramIndex, frameType, duration, dataRef};
    if (__mvDL_WriteAtEnd(list, dataRef, size, data, &entry._offset) != 0) return -1;
    count(list, entry);
    return 0;
}

// Appends data behind everything in the list and reports the time at which it starts. The start
// time is set only on success.
int __mvDL_AddSamples(MVdirList* list, int32_t frames, uint32_t size, const void* data,
                      int paramIndex, int frameType, int64_t duration, int64_t* startTime)
{
    int ref = __mvDL_EnsureMovieDataRef(list);
    if (ref < 0) return -1;
    // Must come before the index check: in a list without parameter entries, index 0 becomes valid
    // only through this step.
    if (list->_paramCount == 0 && makeFirstParamsEntry(list) != 0) return -1;
    if (!validParamIndex(list, paramIndex)) return -1;
    // The size limit keeps the later conversion to int in __mvDL_WriteAtEnd from turning negative.
    if (duration <= 0 || size > uint32_t(INT32_MAX)) {
        __mvSetErrno(MV_BAD_PARAM);
        return -1;
    }
    // Read before appending, because count then raises the duration past the new chunk.
    int64_t start = list->_duration;
    // Only the low two bits of the frame type are stored: 5 becomes 1.
    if (__mvDL_AppendData(list, frames, size, data, paramIndex, frameType & 3, duration, ref) != 0)
        return -1;
    *startTime = start;
    return 0;
}

// The duration is given per sample here and multiplied for the chunk: 8 frames of 100 make 800. No
// parameter entry is created on the way, so paramIndex must already exist.
int __mvDL_AddSampleReferences(MVdirList* list, int32_t frames, int64_t offset, uint32_t size,
                               int paramIndex, int frameType, int64_t sampleDuration,
                               int64_t* startTime)
{
    int ref = __mvDL_EnsureMovieDataRef(list);
    if (ref < 0) return -1;
    int64_t start = list->_duration;
    if (__mvDL_InitDirEntry(list, frames, offset, size, paramIndex, frameType,
                            sampleDuration * frames, ref) != 0)
        return -1;
    *startTime = start;
    return 0;
}

int __mvDL_ExtendLastDirEntry(MVdirList* list, int64_t duration)
{
    if (list->_count == 0) {
        __mvSetErrno(MV_INTERNAL);
        return -1;
    }
    // At the end position the cursor time equals the list's duration, so it has to grow with it.
    // Anywhere earlier, the time before the cursor does not include the last entry and stays
    // right.
    if (list->_cursor >= list->_count) list->_cursorTime += duration;
    list->_entries[list->_count - 1]._duration += duration;
    list->_duration += duration;
    return 0;
}
