// Public calls on a storage of their own: opening one by name, its resource
// fork and Finder information, and writing a movie into a resource fork.
#include "movie/api/MVmovieFile.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVformats.h"
#include "movie/internal/MVhandles.h"
#include "movie/internal/MVmovie.h"
#include "movie/internal/MVmovieEdits.h"
#include "movie/internal/MVmovieLock.h"
#include "movie/internal/MVstorage.h"

namespace {

// Only the low 16 bits of the caller's mode reach the open call, so 0x10002 is opened as mode 2.
constexpr int systemFlagsMask = 0xffff;
// mvWriteResource checks its mode by the two ends of this group, so the values must stay
// contiguous, with resourceFork lowest and dataForkOnly highest.
constexpr int resourceFork = 0;
constexpr int resourceForkNoName = 1;
constexpr int dataForkOnly = 2;

// A null handle fails without touching the error number.
bool findStorage(MVid handle, MVstorage** storage)
{
    return handle && __mvS_Find(handle, storage) == 0;
}

}  // namespace

DMstatus mvOpenStorageFromFile(const char* name, int mode, MVid* storage)
{
    MVstorage* made = nullptr;
    if (__mvS_CreateWithFile(name, mode & systemFlagsMask, &made) != 0) return DM_FAILURE;
    if (storage) *storage = __mvS_ST_id(made);
    return DM_SUCCESS;
}

DMstatus mvCloseStorageFile(MVid handle)
{
    MVstorage* storage = nullptr;
    if (!findStorage(handle, &storage)) return DM_FAILURE;
    __mvS_CloseRFork(storage);
    return DM_SUCCESS;
}

DMstatus mvSetHFSInfo(MVid handle, uint32_t type, uint32_t creator)
{
    MVstorage* storage = nullptr;
    if (!findStorage(handle, &storage)) return DM_FAILURE;
    return __mvS_SetFinderInfo(storage, type, creator);
}

DMstatus mvWriteResource(MVid movie, MVid handle, int16_t* id, const char* name, int mode)
{
    // Tested before the movie id, so a bad mode reports MV_BAD_PARAM even when the movie is bad
    // too.
    if (mode < resourceFork || mode > dataForkOnly) {
        __mvSetErrno(MV_BAD_PARAM);
        return DM_FAILURE;
    }
    if (__mvCheckID(movie, MV_KIND_MOVIE) != 0) return DM_FAILURE;
    MVmovie* m = reinterpret_cast<MVmovie*>(movie);
    MVmovieGuard guard(__mvMV_Lock(m));
    MVstorage* storage = nullptr;
    // All ones stands for the movie's own storage. It has to be caught here, because findStorage
    // would look it up as an ordinary non-zero handle.
    if (handle == static_cast<MVid>(-1))
        storage = __mvMV_GetMovieStorage(m);
    else if (!findStorage(handle, &storage))
        return DM_FAILURE;
    // Without two forks the plain write is used, and mode, id and name play no part.
    if (!__mvS_Dual_Fork(storage)) return __mvMV_Write(m);
    if (mode == dataForkOnly) {
        // The fork pointer is taken out for the write and put back whatever the status, so no
        // return may come between the two calls.
        MVresourceFork* fork = __mvS_SetStorageRptr(storage, nullptr);
        int status = __mvMV_Write(m);
        __mvS_SetStorageRptr(storage, fork);
        return status;
    }
    const char* recorded = name;
    // A given name wins in both fork modes. A null name stays null in mode 0 and becomes
    // MV_RS_NONAME in mode 1.
    if (!name && mode == resourceForkNoName) recorded = MV_RS_NONAME;
    __mvS_SetRForkInfo(storage, MV_FOURCC('m', 'o', 'o', 'v'), id ? *id : 0, recorded);
    // Compares the storages themselves, so passing the own storage's handle leads here just as -1
    // does.
    if (storage == __mvMV_GetMovieStorage(m)) return __mvWriteOwnRSFork(m);
    return __mvWriteRSFork(m, storage);
}

void mvInitQuickTime(void)
{
}
