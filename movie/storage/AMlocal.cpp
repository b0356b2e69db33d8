// The "local" access method: named files of the file system.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <strings.h>
#include <unistd.h>

#include "movie/internal/MVaccessMethod.h"
#include "movie/internal/MVerrno.h"

namespace {

// Gives the storage layer files opened by name. Matching decides from the name's form alone,
// without touching the file system; open then strips the prefix and keeps the descriptor in a
// handle, which the other calls pass to the system. Unlike a borrowed descriptor, this one belongs
// to the handle and is closed with it. System failures are reported with the errno they left.
struct LocalHandle {
    int _fd;
};

int local_match(const char* name)
{
    const char* p = name;
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
    if (strncasecmp(p, "file://localhost", 16) == 0) return 1;
    if (strncasecmp(p, "file:", 5) == 0) p += 5;
    // Two slashes here would name a host, so the name is refused: file:/tmp/a and tmp/a match,
    // //host/a does not.
    return (p[0] == '/' && p[1] == '/') ? 0 : 1;
}

// The name is opened without its "file:" prefix: the system knows no URLs.
void* local_open(uintptr_t name, uintptr_t flags, uintptr_t mode)
{
    // Allocated before the file is opened, so running out of memory leaves no descriptor behind.
    LocalHandle* h = new (std::nothrow) LocalHandle;
    if (!h) {
        int e = errno ? errno : ENOMEM;
        __mvAM_Fail(e, "local_open(): malloc(): %s", std::strerror(e));
        return nullptr;
    }
    std::string path = __mvS_LocalPath(reinterpret_cast<const char*>(name));
    h->_fd = ::open(path.c_str(), static_cast<int>(flags), static_cast<mode_t>(mode));
    if (h->_fd < 0) {
        // Read before the delete, which may change errno.
        int e = errno;
        delete h;
        __mvAM_Fail(e, "local_open(): open(): %s", std::strerror(e));
        return nullptr;
    }
    return h;
}

int local_close(void* handle)
{
    if (!handle) return __mvAM_NullHandle("local_close");
    // Copied out because the handle is freed before the close. The handle is gone even when the
    // close reports an error, so the caller must not close it again.
    int fd = static_cast<LocalHandle*>(handle)->_fd;
    delete static_cast<LocalHandle*>(handle);
    if (::close(fd) != 0) {
        int e = errno;
        return __mvAM_Fail(e, "local_close(): close(): %s", std::strerror(e));
    }
    return 0;
}

int64_t local_lseek(void* handle, int64_t offset, int whence)
{
    if (!handle) return __mvAM_NullHandle("local_lseek");
    // Offsets are the file's own, with no base to add or subtract.
    off_t r = ::lseek(static_cast<LocalHandle*>(handle)->_fd, offset, whence);
    if (r == -1) {
        int e = errno;
        return __mvAM_Fail(e, "local_lseek(): lseek(): %s", std::strerror(e));
    }
    return r;
}

int local_read(void* handle, void* buffer, int count)
{
    if (!handle) return __mvAM_NullHandle("local_read");
    return __mvAM_ReadFully(static_cast<LocalHandle*>(handle)->_fd, buffer, count, "local_read");
}

int local_write(void* handle, const void* buffer, int count)
{
    if (!handle) return __mvAM_NullHandle("local_write");
    // The descriptor's position moves with each transfer, so a read and a write share one
    // position.
    return __mvAM_WriteFully(static_cast<LocalHandle*>(handle)->_fd, buffer, count,
                             "local_write");
}

int local_fcntl(void* handle, int command, uintptr_t argument)
{
    if (!handle) return __mvAM_NullHandle("local_fcntl");
    return __mvAM_SystemFcntl(static_cast<LocalHandle*>(handle)->_fd, command, argument,
                              "local_fcntl", "local_fcntl(): invalid value (%d) for 'cmd'");
}

int local_ftruncate(void* handle, int64_t length)
{
    if (!handle) return __mvAM_NullHandle("local_ftruncate");
    // Leaves the descriptor's position where it was, even beyond the new end.
    if (::ftruncate(static_cast<LocalHandle*>(handle)->_fd, length) != 0) {
        int e = errno;
        return __mvAM_Fail(e, "local_.truncate(): ftruncate(): %s", std::strerror(e));
    }
    return 0;
}

void local_multi(void*, uintptr_t, uintptr_t, uintptr_t, uintptr_t) {}

}  // namespace

int __mvAddAM_local(void)
{
    // The functions are passed by position and must keep this order.
    return __mvAddAccessMethod("local", local_match, local_open, local_close, local_lseek,
                               local_read, local_write, local_fcntl, local_ftruncate,
                               local_multi);
}
