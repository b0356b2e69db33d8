// Testing for a movie and opening one, by name, descriptor, memory block or
// storage: make the storage, identify the format, hand it to the reader.
#include "movie/api/MVmovieFile.h"
#include "movie/api/MVcheckedCall.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVformats.h"
#include "movie/internal/MVhandles.h"
#include "movie/internal/MVmovie.h"
#include "movie/internal/MVstorage.h"

namespace {

constexpr int systemFlagsMask = 0xffff;

// The tests leave nothing open.
int identifies(MVstorage* storage)
{
    int format = __mvIdentifyFormat(storage);
    __mvS_Destroy(storage);
    return format >= 0 ? 1 : 0;
}

// The movie takes over the storage; a failed read gives it up.
DMstatus openOn(MVstorage* storage, int16_t* resourceId, int mode, MVid* movie)
{
    MVmovie* made = nullptr;
    if (__mvOpenMovieWithStorage(storage, resourceId, mode, &made) != 0) {
        __mvS_Destroy(storage);
        return DM_FAILURE;
    }
    if (movie) *movie = reinterpret_cast<MVid>(made);
    return DM_SUCCESS;
}

}  // namespace

int mvIsMovieFile(const char* name)
{
    MVstorage* storage = nullptr;
    if (__mvS_CreateWithFile(name, 0, &storage) != 0) return 0;
    return identifies(storage);
}

int mvIsMovieFD(int fd)
{
    MVstorage* storage = nullptr;
    if (__mvS_CreateWithFD(fd, 0, &storage) != 0) return 0;
    return identifies(storage);
}

int mvIsMovieMem(void* block, uint32_t size)
{
    MVstorage* storage = nullptr;
    if (__mvS_CreateWithMem(block, size, &storage) != 0) return 0;
    return identifies(storage);
}

int mvIsReadOnly(MVid movie)
{
    return __mvOnMovie(movie, -1, [](MVmovie* m) { return __mvMV_IsReadOnly(m) ? 1 : 0; });
}

DMstatus mvOpenFile(const char* name, int mode, MVid* movie)
{
    MVstorage* storage = nullptr;
    if (__mvS_CreateWithFile(name, mode & systemFlagsMask, &storage) != 0) return DM_FAILURE;
    return openOn(storage, nullptr, mode, movie);
}

DMstatus mvOpenFD(int fd, MVid* movie)
{
    MVstorage* storage = nullptr;
    if (__mvS_CreateWithFD(fd, 0, &storage) != 0) return DM_FAILURE;
    return openOn(storage, nullptr, 0, movie);
}

DMstatus mvOpenMem(void* block, uint32_t size, MVid* movie)
{
    MVstorage* storage = nullptr;
    if (__mvS_CreateWithMem(block, size, &storage) != 0) return DM_FAILURE;
    return openOn(storage, nullptr, 0, movie);
}

DMstatus mvOpenMovieFromStorage(MVid handle, int16_t* resourceId, MVid* movie)
{
    MVstorage* storage = nullptr;
    if (!handle || __mvS_Find(handle, &storage) != 0) return DM_FAILURE;
    MVmovie* made = nullptr;
    // The storage stays the caller's until a movie owns it.
    if (__mvOpenMovieWithStorage(storage, resourceId, 0, &made) != 0) return DM_FAILURE;
    if (movie) *movie = reinterpret_cast<MVid>(made);
    return DM_SUCCESS;
}
