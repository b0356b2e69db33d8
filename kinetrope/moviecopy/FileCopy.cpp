#include "kinetrope/moviecopy/FileCopy.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kinetrope/moviecopy/BusyScope.h"

namespace {

const long long kBlock = 16384;
const long long kProgressAbove = 524288;

void (*gBlockHook)(long long, void*) = nullptr;
void* gBlockClient = nullptr;

// The whole block, retrying short and interrupted writes.
bool writeAll(int fd, const char* data, ssize_t size)
{
    while (size > 0) {
        ssize_t n = write(fd, data, static_cast<size_t>(size));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= n;
    }
    return true;
}

}  // namespace

void setCopyFileBlockHook(void (*hook)(long long, void*), void* client)
{
    gBlockHook = hook;
    gBlockClient = client;
}

namespace {

// The copy's permissions: those of the file it replaces, else a new file's.
mode_t modeFor(const char* destination)
{
    struct stat old {};
    if (stat(destination, &old) == 0) return old.st_mode & 07777;
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Every byte of `in` into `out`, with progress for large files; false when
// a read or write fails or the user interrupts.
bool copyBytes(int in, int out, long long size)
{
    std::unique_ptr<ProgressScope> progress;
    if (size > kProgressAbove) progress.reset(new ProgressScope("saveProgress"));
    std::vector<char> block(static_cast<size_t>(kBlock));
    long long copied = 0;
    for (;;) {
        ssize_t n = read(in, block.data(), block.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        if (!writeAll(out, block.data(), n)) return false;
        copied += n;
        if (progress) progress->setPercent(static_cast<int>(100 * copied / size));
        if (gBlockHook) gBlockHook(copied, gBlockClient);
        if (progress && progress->interrupted()) {
            errno = 0;  // no system error: the user stopped it
            return false;
        }
    }
}

}  // namespace

int copyFile(const char* source, const char* destination)
{
    if (!source || !destination) return -1;
    int in = open(source, O_RDONLY | O_CLOEXEC);
    if (in < 0) return -1;
    struct stat from {};
    if (fstat(in, &from) != 0) {
        close(in);
        return -1;
    }
    // Save As onto the open movie itself: opening it for writing would
    // truncate the only copy.
    struct stat to {};
    bool exists = stat(destination, &to) == 0;
    if (exists && to.st_dev == from.st_dev && to.st_ino == from.st_ino) {
        close(in);
        return 0;
    }
    if (exists && S_ISDIR(to.st_mode)) {
        close(in);
        errno = EISDIR;
        return -1;
    }
    // The copy is made beside the destination and takes its name only when
    // complete: a failed or interrupted copy leaves an older file whole.
    std::string path = destination;
    size_t slash = path.rfind('/');
    std::string temp = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) +
                       "." + path.substr(slash == std::string::npos ? 0 : slash + 1) + ".XXXXXX";
    int out = mkostemp(&temp[0], O_CLOEXEC);
    if (out < 0) {
        close(in);
        return -1;
    }
    bool ok = fchmod(out, modeFor(destination)) == 0 && copyBytes(in, out, from.st_size) &&
              fsync(out) == 0;
    int error = errno;
    close(in);
    if (close(out) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && rename(temp.c_str(), destination) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        unlink(temp.c_str());
        errno = error;
        return -1;
    }
    return 0;
}

int isDirectoryEmpty(const char* path)
{
    DIR* dir = path ? opendir(path) : nullptr;
    if (!dir) return 1;
    int empty = 1;
    while (dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            empty = 0;
            break;
        }
    }
    closedir(dir);
    return empty;
}
