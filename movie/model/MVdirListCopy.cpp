// Directory list: the block table, moved blocks, copying chunks into
// another track's list, and bringing other files' chunks into the movie's.
#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "movie/api/MVtime.h"
#include "movie/internal/MVaudioTrack.h"
#include "movie/internal/MVdirList.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVmovie.h"
#include "movie/internal/MVtrack.h"
#include "movie/model/MVchunkAppender.h"
#include "movie/model/MVdirListSteps.h"
#include "platform/mediaparams/AudioParams.h"

// Writes one block per chunk of the movie's own file, starting at slot `first`, so that several
// lists can fill one table in turn. The table must come from malloc, and both it and `room` may
// change here. `first` must not exceed `room`, and `room` must be at least 1, since doubling zero
// gives no space.
int __mvDL_FillOutBlockTable(const MVdirList* list, MVblock** table, int first, int* room,
                             int* added)
{
    int slot = first;
    for (int i = 0; i < list->_count; ++i) {
        // Another file's chunks never take room in this one.
        if (!__mvDL_IsInMovieFile(list, list->_entries[i]._dataRef)) continue;
        if (slot >= *room) {
            int grown = *room * 2;
            // The result is held apart because a failed realloc leaves the old table allocated,
            // and the caller still has to free it.
            void* bigger = std::realloc(*table, sizeof(MVblock) * size_t(grown));
            if (!bigger) {
                __mvSetErrno(MV_NOMEM);
                return -1;
            }
            *table = static_cast<MVblock*>(bigger);
            *room = grown;
        }
        (*table)[slot]._offset = list->_entries[i]._offset;
        (*table)[slot]._size = list->_entries[i]._size;
        ++slot;
    }
    *added = slot - first;
    return 0;
}

// Follows a move of file bytes by shifting the chunks that start in the half-open range. With from
// 1000, to 2000 and delta 512, a chunk at 1000 goes to 1512 and one at 2000 stays. Chunks in other
// files are skipped, as their offsets count from another file's start.
int __mvDL_InformBlockMovie(MVdirList* list, int64_t from, int64_t to, int64_t delta)
{
    for (int i = 0; i < list->_count; ++i) {
        MVdirEntry& e = list->_entries[i];
        if (e._offset >= from && e._offset < to && __mvDL_IsInMovieFile(list, e._dataRef))
            e._offset += delta;
    }
    return 0;
}

bool __mvDL_StoresBigEndianSound(const MVdirList* list)
{
    const MVmovie* movie = list->_track ? list->_track->_movie : nullptr;
    if (!movie) return false;
    // The format the movie is saved as, which may differ from the one it
    // was read from: QuickTime and the maker's own formats have no byte
    // order setting and describe 16-bit sound as big-endian.
    switch (dmParamsGetEnum(movie->_params, MV_FILE_FORMAT)) {
    case MV_FORMAT_QT:
    case MV_FORMAT_MAKER_1:
    case MV_FORMAT_MAKER_2:
    case MV_FORMAT_MAKER_3: return true;
    default: return false;
    }
}

// Finds or adds a destination entry for each data entry that a selected chunk uses. A chunk is
// selected when its selection value is not negative. On success `map` holds the destination index
// for each source entry, or -1 for an unused one; it needs room for the source's whole entry
// count.
int __mvDL_CopyParamsBetweenDirLists(const MVdirList* source, MVdirList* destination,
                                     const int32_t* selection, int32_t* map, bool withData)
{
    bool toBigEndian = withData && __mvDL_StoresBigEndianSound(destination);
    // The map first serves as a set of flags, 1 for an entry in use, and each flag is then
    // replaced by its index.
    for (int j = 0; j < source->_paramCount; ++j) map[j] = 0;
    for (int i = 0; i < source->_count; ++i) {
        int index = source->_entries[i]._paramIndex;
        if (selection[i] >= 0 && index >= 0 && index < source->_paramCount) map[index] = 1;
    }
    for (int j = 0; j < source->_paramCount; ++j) {
        if (!map[j]) {
            map[j] = -1;
            continue;
        }
        map[j] = -1;
        DMparams* copy = nullptr;
        if (dmParamsCreate(&copy) != DM_SUCCESS) {
            __mvSetErrno(MV_NOMEM);
            return -1;
        }
        // The copy describes the samples as they will be stored.
        if (dmParamsCopyAllElems(source->_params[j], copy) != DM_SUCCESS ||
            (toBigEndian && __mvAT_IsLittleEndian(copy) &&
             dmParamsSetInt(copy, MV_AUDIO_LITTLE_ENDIAN, 0) != DM_SUCCESS)) {
            dmParamsDestroy(copy);
            __mvSetErrno(MV_NOMEM);
            return -1;
        }
        // The adjusted copy is compared, not the source entry, so two entries that differ only in
        // byte order can share one destination entry once their sound is stored big-endian.
        for (int k = 0; k < destination->_paramCount && map[j] < 0; ++k)
            if (__mvDL_SameDataParams(source, copy, destination->_params[k])) map[j] = k;
        if (map[j] >= 0) {
            dmParamsDestroy(copy);
            continue;
        }
        // Once added, the copy belongs to the destination list; until then each way out of the
        // loop has to destroy it.
        int added = __mvDL_AddDataParamsEntry(destination, copy);
        if (added < 0) {
            dmParamsDestroy(copy);
            return -1;
        }
        map[j] = added;
    }
    return 0;
}

namespace {

// Durations in the destination's scale without rounding drift: a run of
// consecutive chunks is converted as one sum.
struct DurationRun {
    int last = -2;
    int64_t sourceSum = 0;
    int64_t destinationSum = 0;

    // Converts the sum of the run so far and hands out what earlier chunks have not yet received.
    // Two chunks of 5 from scale 10 to 15 are 7.5 each: if the first gets 7, the second gets 15 -
    // 7 = 8. A gap in the indexes starts a new run.
    int64_t next(int index, int64_t duration, int32_t from, int32_t to)
    {
        if (index != last + 1) {
            sourceSum = 0;
            destinationSum = 0;
        }
        last = index;
        sourceSum += duration;
        int64_t converted = mvConvertTime(sourceSum, from, to) - destinationSum;
        // A chunk keeps at least one unit of time. The extra is counted in destinationSum, so
        // later chunks of the run make up for it.
        if (converted <= 0) converted = 1;
        destinationSum += converted;
        return converted;
    }
};

// Appends the selected chunks; `data` copies their bytes into the
// destination's movie, else the chunks refer to the source's storages.
int copyChunks(MVdirList* source, MVdirList* destination, const int32_t* selection, bool data)
{
    std::vector<int32_t> map(size_t(source->_paramCount) + 1);
    if (__mvDL_CopyParamsBetweenDirLists(source, destination, selection, map.data(), data) != 0)
        return -1;
    int active = data ? __mvDL_EnsureMovieDataRef(destination) : 0;
    if (active < 0) return -1;
    MVchunkAppender copies(source, destination, active);
    DurationRun run;
    for (int i = 0; i < source->_count; ++i) {
        if (selection[i] < 0) continue;
        const MVdirEntry e = source->_entries[i];
        int64_t duration = run.next(i, e._duration, int32_t(source->_timeScale),
                                    int32_t(destination->_timeScale));
        int32_t params = map[size_t(e._paramIndex)];
        // With data, add() only queues the chunk: the bytes are written and the entries appended
        // together in flush(). Without data, each entry is appended at once.
        if (data) {
            if (copies.add(e._dataRef, e._offset, e._size, e._frames, e._paramIndex, params,
                           e._frameType, duration) != 0)
                return -1;
            continue;
        }
        MVstorage* storage = __mvDL_GetStorageOfIndex(source, e._dataRef);
        // A storage the destination already refers to is reused, so chunks from one file share one
        // data reference.
        int ref = __mvDL_FindDataRef(destination, storage);
        if (ref < 0) ref = __mvDL_AddDataRef(destination, 0, storage, nullptr);
        if (ref < 0 || __mvDL_InitDirEntry(destination, e._frames, e._offset, e._size, params,
                                           e._frameType, duration, ref) != 0)
            return -1;
    }
    return data ? copies.flush() : 0;
}

}  // namespace

int __mvDL_CopyDirListWithoutCopyingData(MVdirList* source, MVdirList* destination,
                                         const int32_t* selection)
{
    return copyChunks(source, destination, selection, false);
}

int __mvDL_CopyDirListAndCopyData(MVdirList* source, MVdirList* destination,
                                  const int32_t* selection)
{
    return copyChunks(source, destination, selection, true);
}

namespace {

// The data entry of a chunk of little-endian samples wider than a byte, or
// null: a movie that stores sound big-endian only cannot describe them
// where they lie, so they are copied in swapped.
const DMparams* swappedEntry(const MVdirList* list, const MVdirEntry& e)
{
    const DMparams* entry = __mvDL_GetDataParamsByIndex(list, e._paramIndex);
    return __mvAT_IsLittleEndian(entry) && dmParamsGetInt(entry, DM_AUDIO_WIDTH) > 8 ? entry
                                                                                      : nullptr;
}

bool needsSwap(const MVdirList* list, const MVdirEntry& e, bool bigEndian)
{
    return bigEndian && e._size > 0 && swappedEntry(list, e);
}

}  // namespace

// Works in two passes. The first collects the chunks that lie in other files or need swapping, and
// the second points them at their copies. If copying fails, the entries keep their old places.
int __mvDL_CopyDataIntoMovieFile(MVdirList* list)
{
    bool bigEndian = __mvDL_StoresBigEndianSound(list);
    std::vector<int> moved;
    std::vector<MVdataPiece> withData;
    std::vector<DMparams*> swapped;
    try {
        for (int i = 0; i < list->_count; ++i) {
            const MVdirEntry& e = list->_entries[i];
            bool swap = needsSwap(list, e, bigEndian);
            if (__mvDL_IsInMovieFile(list, e._dataRef) && !swap) continue;
            moved.push_back(i);
            // An empty chunk has nothing to copy but still changes its data reference, so it is in
            // `moved` and not in `withData`.
            if (e._size == 0) continue;
            withData.push_back(
                MVdataPiece{e._dataRef, e._offset, e._size, swap ? swappedEntry(list, e) : nullptr});
            DMparams* entry = __mvDL_GetDataParamsByIndex(list, e._paramIndex);
            if (swap && std::find(swapped.begin(), swapped.end(), entry) == swapped.end())
                swapped.push_back(entry);
        }
    } catch (const std::bad_alloc&) {
        __mvSetErrno(MV_NOMEM);
        return -1;
    }
    if (moved.empty()) return 0;
    MVstorage* storage = __mvDL_GetMovieStorage(list);
    int own = __mvDL_FindDataRef(list, storage);
    // The movie's own storage may not be among the references yet, for example when all chunks so
    // far came from other files.
    if (own < 0 && (own = __mvDL_AddDataRef(list, 0, storage, nullptr)) < 0) return -1;
    std::vector<int64_t> offsets;
    // The entries change only once every copy is written.
    if (__mvDL_CopyChunkData(list, withData, list, own, &offsets) != 0) return -1;
    // Every chunk of a swapped data entry was copied: it now describes
    // big-endian samples.
    for (DMparams* entry : swapped) dmParamsSetInt(entry, MV_AUDIO_LITTLE_ENDIAN, 0);
    size_t next = 0;
    for (int i : moved) {
        MVdirEntry& e = list->_entries[i];
        // The offsets match only the chunks with bytes, in the same order. For sizes 400, 0 and
        // 200 the first chunk takes offsets[0], the second takes 0 and the third takes offsets[1].
        e._offset = e._size > 0 ? offsets[next++] : 0;
        e._dataRef = own;
    }
    return 0;
}

bool __mvDL_HoldsSoundToSwap(const MVdirList* list)
{
    bool bigEndian = __mvDL_StoresBigEndianSound(list);
    for (int i = 0; i < list->_count; ++i)
        if (needsSwap(list, list->_entries[i], bigEndian)) return true;
    return false;
}

// Leaves the list alone when the bytes of its chunks all lie in the active storage and none need
// swapping, even if that storage is not the movie's. Otherwise everything goes into the movie's
// file, which then becomes the active reference.
int __mvDL_GatherData(MVdirList* list)
{
    MVstorage* active = __mvDL_GetStorageOfIndex(list, list->_refs ? list->_refs->_active : -1);
    bool bigEndian = __mvDL_StoresBigEndianSound(list);
    bool gather = false;
    for (int i = 0; i < list->_count && !gather; ++i) {
        const MVdirEntry& e = list->_entries[i];
        gather = (e._size > 0 && __mvDL_GetStorageOfIndex(list, e._dataRef) != active) ||
                 needsSwap(list, e, bigEndian);
    }
    if (!gather) return 0;
    if (__mvDL_CopyDataIntoMovieFile(list) != 0) return -1;
    list->_refs->_active = __mvDL_FindDataRef(list, __mvDL_GetMovieStorage(list));
    return 0;
}

// Records what copying into the movie file changes: chunk places, the active reference and the
// byte order of the data entries. The result points to the list, so the list must outlive it.
MVdirPlaces __mvDL_SavePlaces(MVdirList* list)
{
    MVdirPlaces places{list, std::vector<MVdirEntry>(list->_entries, list->_entries + list->_count),
                       list->_refs ? list->_refs->_active : 0, {}};
    for (int i = 0; i < list->_paramCount; ++i)
        places._littleEndian.push_back(__mvAT_IsLittleEndian(list->_params[i]));
    return places;
}

// Puts back offsets and references by index, so the chunks must still be in their saved order.
// Entries added since the save are not touched, and other fields of an entry keep their present
// values.
void __mvDL_RestorePlaces(const MVdirPlaces& places)
{
    MVdirList* list = places._list;
    for (size_t i = 0; i < places._entries.size() && int(i) < list->_count; ++i) {
        list->_entries[i]._offset = places._entries[i]._offset;
        list->_entries[i]._dataRef = places._entries[i]._dataRef;
    }
    if (list->_refs) list->_refs->_active = places._active;
    for (size_t i = 0; i < places._littleEndian.size() && int(i) < list->_paramCount; ++i)
        if (places._littleEndian[i] && !__mvAT_IsLittleEndian(list->_params[i]))
            dmParamsSetInt(list->_params[i], MV_AUDIO_LITTLE_ENDIAN, 1);
}
