#include "kinetrope/moviecopy/FileCopy.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "kinetrope/moviecopy/BusyScope.h"
#include "platform/base/FileReplacement.h"

namespace {

const long long kBlock = 16384;
const long long kProgressAbove = 524288;

void (*gBlockHook)(long long, void*) = nullptr;
void* gBlockClient = nullptr;

}  // namespace

void setCopyFileBlockHook(void (*hook)(long long, void*), void* client)
{
    gBlockHook = hook;
    gBlockClient = client;
}

namespace {

// Every byte of `in` into `out`, with progress for large files; false when
// a read or write fails or the user interrupts.
bool copyBytes(int in, FileReplacement& out, long long size)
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
        if (!out.write(block.data(), size_t(n))) return false;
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
    FileReplacement out(destination);
    if (out.fd() < 0) {
        close(in);
        return -1;
    }
    bool ok = copyBytes(in, out, from.st_size);
    int error = errno;
    close(in);
    if (!ok) {
        errno = error;
        return -1;
    }
    return out.commit();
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
