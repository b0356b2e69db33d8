#include "platform/base/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

// The permissions of the file replaced, else a new file's.
mode_t modeFor(const struct stat* old)
{
    if (old) return old->st_mode & 07777;
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// "dir/.name.XXXXXX" beside "dir/name".
std::string temporaryName(const std::string& destination)
{
    size_t slash = destination.rfind('/');
    size_t base = slash == std::string::npos ? 0 : slash + 1;
    return destination.substr(0, base) + "." + destination.substr(base) + ".XXXXXX";
}

}  // namespace

FileReplacement::FileReplacement(const std::string& destination)
    : _destination(destination), _path(temporaryName(destination))
{
    _fd = mkostemp(&_path[0], O_CLOEXEC);
    if (_fd < 0) {
        _path.clear();
        return;
    }
    struct stat old {};
    _replacing = stat(destination.c_str(), &old) == 0;
    if (fchmod(_fd, modeFor(_replacing ? &old : nullptr)) != 0) discard();
}

FileReplacement::~FileReplacement()
{
    discard();
}

bool FileReplacement::write(const void* data, size_t size)
{
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(_fd, at, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        at += n;
        size -= size_t(n);
    }
    return true;
}

void FileReplacement::discard()
{
    int error = errno;
    if (_fd >= 0) close(_fd);
    if (!_path.empty()) unlink(_path.c_str());
    _fd = -1;
    _path.clear();
    errno = error;
}

int FileReplacement::commit()
{
    if (_fd < 0) return -1;
    // Only an older file's content can be lost to a crash after the rename:
    // a new file's name need not wait for its data to reach the disk.
    bool ok = !_replacing || fsync(_fd) == 0;
    int error = errno;
    if (close(_fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    _fd = -1;
    if (ok && rename(_path.c_str(), _destination.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        discard();
        errno = error;
        return -1;
    }
    _path.clear();
    return 0;
}
