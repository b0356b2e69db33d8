// Directory list: the storages its chunks lie in.
#include <cstdio>
#include <cstdlib>

#include "movie/internal/MVdirList.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVmovie.h"
#include "movie/internal/MVstorage.h"
#include "movie/internal/MVtrack.h"
#include "movie/model/MVdirListSteps.h"

namespace {

// Gives each directory list a growable array of storages, where a storage's index is the reference
// number chunks use. The array is made by the first add, and entries are neither removed nor
// reordered, so an index holds until __mvDL_FreeDataRefs drops the whole array. Each entry stands
// for one count on its storage, given back there. Whether a reference lies in the movie's own file
// is decided by comparing storage pointers, reached through the list's track and movie.
MVdataRefs* makeRefs()
{
    MVdataRefs* refs = static_cast<MVdataRefs*>(std::calloc(1, sizeof(MVdataRefs)));
    MVstorage** storages = static_cast<MVstorage**>(std::calloc(4, sizeof(MVstorage*)));
    // One check covers both allocations; free accepts null, so whichever one succeeded is
    // released.
    if (!refs || !storages) {
        std::free(refs);
        std::free(storages);
        __mvSetErrno(MV_NOMEM);
        return nullptr;
    }
    refs->_room = 4;
    refs->_storages = storages;
    return refs;
}

}  // namespace

int __mvDL_AddDataRef(MVdirList* list, int byName, MVstorage* storage, const char* name)
{
    if (!list->_refs && !(list->_refs = makeRefs())) return -1;
    MVdataRefs* refs = list->_refs;
    // Room doubles, 4 to 8 to 16. The grown pointer is kept apart until it is known to be good,
    // because a failed realloc leaves the old array in use.
    if (refs->_count == refs->_room) {
        int room = refs->_room * 2;
        void* grown = std::realloc(refs->_storages, sizeof(MVstorage*) * size_t(room));
        if (!grown) {
            __mvSetErrno(MV_NOMEM);
            return -1;
        }
        refs->_storages = static_cast<MVstorage**>(grown);
        refs->_room = room;
    }
    if (byName) {
        if (__mvS_CreateWithFile(name, 0, &storage) != 0) return -1;
    } else {
        if (!storage) {
            __mvSetErrno(MV_BAD_PARAM);
            return -1;
        }
        // The list holds its own count on a storage passed in. One created from a name is stored
        // without a further increment.
        __mvS_IncrStorageRefCnt(storage);
    }
    // The count rises only once nothing can fail any more, so a failed add leaves no half-made
    // entry. The first add returns 0.
    refs->_storages[refs->_count] = storage;
    return refs->_count++;
}

void __mvDL_FreeDataRefs(MVdirList* list)
{
    MVdataRefs* refs = list->_refs;
    if (!refs) return;
    // One decrement per entry, so a storage added twice gives back two counts.
    for (int i = 0; i < refs->_count; ++i) __mvS_DecrStorageRefCnt(refs->_storages[i]);
    std::free(refs->_storages);
    std::free(refs);
    list->_refs = nullptr;
}

int __mvDL_GetDataRef(MVdirList* list, int index, MVstorage** storage, int* isMovieStorage)
{
    if (!list->_refs) return -1;
    if (index < 0 || index >= list->_refs->_count) {
        __mvSetErrno(MV_BAD_PARAM);
        return -1;
    }
    MVstorage* ref = list->_refs->_storages[index];
    MVstorage* movieStorage = __mvDL_GetMovieStorage(list);
    if (!ref || !movieStorage) {
        std::fprintf(stderr, "Movie lib error: track (%p) or movie (%p) storage NULL\n",
                     static_cast<void*>(ref), static_cast<void*>(movieStorage));
        __mvSetErrno(MV_INTERNAL);
        return -1;
    }
    *storage = ref;
    *isMovieStorage = ref == movieStorage ? 1 : 0;
    return 0;
}

int __mvDL_GetDataRefCnt(const MVdirList* list, int16_t* count)
{
    if (!list->_refs) return -1;
    *count = int16_t(list->_refs->_count);
    return 0;
}

int __mvDL_GetActiveDataRefIndex(const MVtrack* track)
{
    const MVdirList* list = __mvT_DirList(track);
    return list && list->_refs ? list->_refs->_active : -1;
}

MVstorage* __mvDL_GetMovieStorage(const MVdirList* list)
{
    MVmovie* movie = list ? __mvT_GetMovie(list->_track) : nullptr;
    return movie ? __mvMV_GetMovieStorage(movie) : nullptr;
}

MVstorage* __mvDL_GetStorageOfIndex(const MVdirList* list, int index)
{
    if (!list->_refs || index < 0 || index >= list->_refs->_count) return nullptr;
    return list->_refs->_storages[index];
}

int __mvDL_IsInMovieFile(const MVdirList* list, int dataRef)
{
    MVstorage* storage = __mvDL_GetStorageOfIndex(list, dataRef);
    // The first test keeps a bad index from passing: without it, a null storage would equal a null
    // movie storage.
    return storage && storage == __mvDL_GetMovieStorage(list) ? 1 : 0;
}

int __mvDL_FindDataRef(const MVdirList* list, const MVstorage* storage)
{
    for (int i = 0; list->_refs && i < list->_refs->_count; ++i)
        if (list->_refs->_storages[i] == storage) return i;
    return -1;
}

int __mvDL_EnsureMovieDataRef(MVdirList* list)
{
    if (list->_refs) return list->_refs->_active;
    // The first reference lands at index 0, which is also the active index of a zeroed record.
    return __mvDL_AddDataRef(list, 0, __mvDL_GetMovieStorage(list), nullptr);
}
