#include "platform/base/FileReplacement.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/base/PathParts.h"

namespace {

const int kMaxLinks = 40;  // as many as the system follows in one path

// The file a chain of symbolic links at `path` ends at: replacing the link
// itself would leave the file it names with the old contents. A chain that
// ends at no file names the file to create.
bool followLinks(std::string* path)
{
    for (int hops = 0; hops < kMaxLinks; ++hops) {
        struct stat st {};
        if (lstat(path->c_str(), &st) != 0) return errno == ENOENT;
        if (!S_ISLNK(st.st_mode)) return true;
        std::vector<char> target(PATH_MAX + 1);
        ssize_t n = readlink(path->c_str(), target.data(), target.size());
        if (n < 0) return false;
        std::string next(target.data(), size_t(n));
        *path = next.empty() || next[0] != '/' ? folderOf(*path) + "/" + next : next;
    }
    errno = ELOOP;
    return false;
}

// "folder/.name.XXXXXX", with the name cut short enough that the whole fits
// the folder's longest name.
std::string temporaryName(const std::string& folder, const std::string& leaf)
{
    const size_t added = 8;  // the dot before and ".XXXXXX" after
    long longest = pathconf(folder.c_str(), _PC_NAME_MAX);
    size_t fits = longest > long(added) ? size_t(longest) - added : NAME_MAX - added;
    return folder + "/." + leaf.substr(0, std::min(leaf.size(), fits)) + ".XXXXXX";
}

// Where a new file goes when the destination's folder cannot take it; kept
// across a restart, as it may hold the only complete copy.
std::string elsewhere()
{
    const char* folder = std::getenv("TMPDIR");
    return folder && *folder ? folder : "/var/tmp";
}

// A new file's permissions.
mode_t newFileMode()
{
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Every extended attribute of `from` (its access lists among them) onto
// `fd`; false when one cannot be read or set.
bool copyAttributes(const std::string& from, int fd)
{
    ssize_t size = listxattr(from.c_str(), nullptr, 0);
    if (size <= 0) return size == 0 || errno == ENOTSUP;
    std::vector<char> names(static_cast<size_t>(size));
    size = listxattr(from.c_str(), names.data(), names.size());
    if (size < 0) return false;
    for (const char* name = names.data(); name < names.data() + size; name += std::strlen(name) + 1) {
        ssize_t length = getxattr(from.c_str(), name, nullptr, 0);
        if (length < 0) return false;
        std::vector<char> value(static_cast<size_t>(length));
        length = getxattr(from.c_str(), name, value.data(), value.size());
        if (length < 0 || fsetxattr(fd, name, value.data(), size_t(length), 0) != 0) return false;
    }
    return true;
}

bool writeAll(int fd, const char* at, size_t size)
{
    while (size > 0) {
        ssize_t n = ::write(fd, at, size);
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

// Takes the disk space `size` bytes need without changing the file, so a
// full disk is found before its first byte is overwritten. Systems that
// cannot reserve space find out while copying.
bool reserve(int fd, off_t size)
{
    if (size == 0) return true;
    int rc;
    do rc = fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size);
    while (rc != 0 && errno == EINTR);
    return rc == 0 || errno == EOPNOTSUPP || errno == ENOSYS;
}

// A crash right after a rename must not lose the new name.
int flushFolder(const std::string& folder)
{
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;  // a folder that cannot be read cannot be flushed either
    int rc = fsync(fd) == 0 || errno == EINVAL ? 0 : -1;
    int error = errno;
    close(fd);
    errno = error;
    return rc;
}

}  // namespace

FileReplacement::FileReplacement(const std::string& destination) : _destination(destination)
{
    if (!followLinks(&_destination)) return;
    struct stat old {};
    bool replacing = stat(_destination.c_str(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode)) {
        errno = EISDIR;
        return;
    }
    // A rename would part the file from its other names.
    bool inPlace = replacing && old.st_nlink > 1;
    makeTemporary(folderOf(_destination));
    if (_fd < 0) {
        // A folder the user cannot write may hold a file the user can.
        if (!replacing || (errno != EACCES && errno != EPERM)) return;
        makeTemporary(elsewhere());
        if (_fd < 0) return;
        inPlace = true;
    }
    if (!inPlace && !replacing) {
        if (fchmod(_fd, newFileMode()) != 0) discard();
        return;
    }
    // Only the old file keeps an owner or attributes the user cannot give.
    // The mode follows the owner, whose change clears the set-id bits.
    if (!inPlace)
        inPlace = fchown(_fd, old.st_uid, old.st_gid) != 0 ||
                  fchmod(_fd, old.st_mode & 07777) != 0 || !copyAttributes(_destination, _fd);
    if (inPlace) {
        _target = open(_destination.c_str(), O_WRONLY | O_CLOEXEC);
        if (_target < 0) discard();
    }
}

FileReplacement::~FileReplacement()
{
    discard();
}

void FileReplacement::makeTemporary(const std::string& folder)
{
    _path = temporaryName(folder, leafOf(_destination));
    _fd = mkostemp(&_path[0], O_CLOEXEC);
    if (_fd < 0) _path.clear();
}

bool FileReplacement::write(const void* data, size_t size)
{
    return writeAll(_fd, static_cast<const char*>(data), size);
}

void FileReplacement::discard()
{
    int error = errno;
    if (_fd >= 0) close(_fd);
    if (_target >= 0) close(_target);
    if (!_path.empty()) unlink(_path.c_str());
    _fd = _target = -1;
    _path.clear();
    errno = error;
}

int FileReplacement::prepare()
{
    if (_fd < 0) return -1;
    if (_prepared) return 0;
    struct stat made {};
    bool ok = fsync(_fd) == 0 &&
              (_target < 0 || (fstat(_fd, &made) == 0 && reserve(_target, made.st_size)));
    if (!ok) {
        discard();
        return -1;
    }
    _prepared = true;
    return 0;
}

int FileReplacement::commit()
{
    if (prepare() != 0) return -1;
    if (_target >= 0) return copyInPlace();
    int fd = _fd;
    _fd = -1;
    if (close(fd) != 0 || rename(_path.c_str(), _destination.c_str()) != 0) {
        discard();
        return -1;
    }
    _path.clear();
    return flushFolder(folderOf(_destination));
}

// The new file into the old one; from the first byte written the old file
// is no longer whole, so a failure keeps the new one.
int FileReplacement::copyInPlace()
{
    std::vector<char> block(65536);
    off_t size = 0;
    bool ok = lseek(_fd, 0, SEEK_SET) == 0;
    while (ok) {
        ssize_t n = read(_fd, block.data(), block.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = writeAll(_target, block.data(), size_t(n));
        size += n;
    }
    ok = ok && ftruncate(_target, size) == 0 && fsync(_target) == 0;
    int error = errno;
    if (close(_target) != 0 && ok) {
        ok = false;
        error = errno;
    }
    _target = -1;
    if (!ok) {
        _kept = _path;
        _path.clear();
    }
    discard();
    errno = error;
    return ok ? 0 : -1;
}

int FileReplacement::remove(const std::string& path)
{
    if (unlink(path.c_str()) != 0) return errno == ENOENT || errno == ENAMETOOLONG ? 0 : -1;
    return flushFolder(folderOf(path));
}
