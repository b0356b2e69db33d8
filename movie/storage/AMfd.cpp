// The "FD" access method: a caller's open descriptor, positions counted from
// where the descriptor stood when the storage was made.
#include <cerrno>
#include <cstring>
#include <new>
#include <unistd.h>

#include "movie/internal/MVaccessMethod.h"
#include "movie/internal/MVerrno.h"

namespace {

// Wraps a descriptor that the caller has already opened, so that a movie can begin partway into a
// file. Open records the current offset as the base; seeks and truncation add it on the way in,
// and seeks subtract it on the way out. Reads and writes need no shift, as they go on from the
// descriptor's own position.
struct FDHandle {
    int _fd;
    int64_t _base;
};

int FD_match(const char*)
{
    return 0;
}

void* FD_open(uintptr_t, uintptr_t fd, uintptr_t)
{
    // Asking for the position also rejects descriptors that cannot seek, such as pipes.
    off_t base = ::lseek(static_cast<int>(fd), 0, SEEK_CUR);
    if (base == -1) {
        // Saved at once, because later calls may overwrite errno.
        int e = errno;
        __mvAM_Fail(e, "FD_open(): lseek(): %s", std::strerror(e));
        return nullptr;
    }
    FDHandle* h = new (std::nothrow) FDHandle{static_cast<int>(fd), base};
    if (!h) {
        __mvAM_Fail(ENOMEM, "FD_open(): malloc(): %s", std::strerror(ENOMEM));
        return nullptr;
    }
    return h;
}

// The descriptor stays open: it belongs to the caller.
int FD_close(void* handle)
{
    if (!handle) return __mvAM_NullHandle("FD_close");
    delete static_cast<FDHandle*>(handle);
    return 0;
}

int64_t FD_lseek(void* handle, int64_t offset, int whence)
{
    if (!handle) return __mvAM_NullHandle("FD_lseek");
    FDHandle* h = static_cast<FDHandle*>(handle);
    // Only an absolute offset needs the base; the other modes already start from a real position.
    // With base 512, a seek to 100 goes to 612 and returns 100.
    off_t r = ::lseek(h->_fd, whence == SEEK_SET ? offset + h->_base : offset, whence);
    if (r == -1) {
        int e = errno;
        return __mvAM_Fail(e, "FD_lseek(): lseek(): %s", std::strerror(e));
    }
    return r - h->_base;
}

int FD_read(void* handle, void* buffer, int count)
{
    if (!handle) return __mvAM_NullHandle("FD_read");
    return __mvAM_ReadFully(static_cast<FDHandle*>(handle)->_fd, buffer, count, "FD_read");
}

int FD_write(void* handle, const void* buffer, int count)
{
    if (!handle) return __mvAM_NullHandle("FD_write");
    return __mvAM_WriteFully(static_cast<FDHandle*>(handle)->_fd, buffer, count, "FD_write");
}

int FD_fcntl(void* handle, int command, uintptr_t argument)
{
    if (!handle) return __mvAM_NullHandle("FD_fcntl");
    // The refusal text is the platform's own, unbalanced quote included.
    return __mvAM_SystemFcntl(static_cast<FDHandle*>(handle)->_fd, command, argument, "FD_fcntl",
                              "FD_fcntl(): invalid value (%d) for 'cmd");
}

int FD_ftruncate(void* handle, int64_t length)
{
    if (!handle) return __mvAM_NullHandle("FD_ftruncate");
    FDHandle* h = static_cast<FDHandle*>(handle);
    // The length leaves out what lies before the base: with base 512, a length of 1000 makes the
    // file 1512 bytes long.
    if (::ftruncate(h->_fd, h->_base + length) != 0) {
        int e = errno;
        return __mvAM_Fail(e, "FD_ftruncate(): ftruncate(): %s", std::strerror(e));
    }
    return 0;
}

// Does nothing; it fills the last slot of the registration below.
void FD_multi(void*, uintptr_t, uintptr_t, uintptr_t, uintptr_t) {}

}  // namespace

int __mvAddAM_FD(void)
{
    return __mvAddAccessMethod("FD", FD_match, FD_open, FD_close, FD_lseek, FD_read, FD_write,
                               FD_fcntl, FD_ftruncate, FD_multi);
}
