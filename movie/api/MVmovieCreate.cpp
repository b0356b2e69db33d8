// Creating an empty movie on a new file, a descriptor, a memory block, a
// counting sink or a storage of the caller's.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "movie/api/MVmovieFile.h"
#include "movie/internal/MVaccessMethod.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVformats.h"
#include "movie/internal/MVmovie.h"
#include "movie/internal/MVstorage.h"

namespace {

// The movie takes over the storage; a refused creation gives it up.
DMstatus createOn(MVstorage* storage, DMparams* params, DMparams* returnList, MVid* movie)
{
    MVmovie* made = nullptr;
    if (__mvCreateMovieWithStorage(storage, params, returnList, &made) != 0) {
        __mvS_Destroy(storage);
        return DM_FAILURE;
    }
    if (movie) *movie = reinterpret_cast<MVid>(made);
    return DM_SUCCESS;
}

// Creates the file, or empties an existing one.
bool makeEmptyFile(const char* name)
{
    std::string path = __mvS_LocalPath(name);
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        int error = errno;
        __mvSetError(error, "%s", std::strerror(error));
        return false;
    }
    close(fd);
    return true;
}

}  // namespace

DMstatus mvCreateFile(const char* name, DMparams* params, DMparams* returnList, MVid* movie)
{
    if (!name) {
        __mvSetErrno(MV_BAD_PARAM);
        return DM_FAILURE;
    }
    // Settings that would be refused must not cost the user an existing file.
    if (__mvCheckCreateParams(params) != 0) return DM_FAILURE;
    // A name with a scheme goes to its access method untouched.
    if (!std::strstr(name, "://") && !makeEmptyFile(name)) return DM_FAILURE;
    MVstorage* storage = nullptr;
    int status = dmParamsGetEnum(params, MV_FILE_FORMAT) == MV_FORMAT_OMFI
                     ? __mvS_CreateWithOMFI(name, O_RDWR, &storage)
                     : __mvS_CreateWithFile(name, O_RDWR, &storage);
    if (status != 0) return DM_FAILURE;
    return createOn(storage, params, returnList, movie);
}

DMstatus mvCreateFD(int fd, DMparams* params, DMparams* returnList, MVid* movie)
{
    MVstorage* storage = nullptr;
    if (__mvS_CreateWithFD(fd, 0, &storage) != 0) return DM_FAILURE;
    return createOn(storage, params, returnList, movie);
}

DMstatus mvCreateMem(void* block, uint32_t size, DMparams* params, DMparams* returnList,
                     MVid* movie)
{
    MVstorage* storage = nullptr;
    if (__mvS_CreateWithMem(block, size, &storage) != 0) return DM_FAILURE;
    return createOn(storage, params, returnList, movie);
}

DMstatus mvCreateDummy(DMparams* params, DMparams* returnList, MVid* movie)
{
    MVstorage* storage = nullptr;
    if (__mvS_CreateWithDummy(&storage) != 0) return DM_FAILURE;
    return createOn(storage, params, returnList, movie);
}

DMstatus mvCreateFromStorage(MVid handle, DMparams* params, DMparams* returnList, MVid* movie)
{
    MVstorage* storage = nullptr;
    if (!handle || __mvS_Find(handle, &storage) != 0) return DM_FAILURE;
    MVmovie* made = nullptr;
    // The storage stays the caller's until a movie owns it.
    if (__mvCreateMovieWithStorage(storage, params, returnList, &made) != 0) return DM_FAILURE;
    if (movie) *movie = reinterpret_cast<MVid>(made);
    return DM_SUCCESS;
}
