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
    if (stat(destination, &to) == 0 && to.st_dev == from.st_dev && to.st_ino == from.st_ino) {
        close(in);
        return 0;
    }
    std::unique_ptr<ProgressScope> progress;
    if (from.st_size > kProgressAbove) progress.reset(new ProgressScope("saveProgress"));
    int out = open(destination, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0) {
        close(in);
        return -1;
    }
    std::vector<char> block(static_cast<size_t>(kBlock));
    long long copied = 0;
    bool ok = true;
    for (;;) {
        ssize_t n = read(in, block.data(), block.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        if (!writeAll(out, block.data(), n)) {
            ok = false;
            break;
        }
        copied += n;
        if (progress) progress->setPercent(static_cast<int>(100 * copied / from.st_size));
        if (gBlockHook) gBlockHook(copied, gBlockClient);
        if (progress && progress->interrupted()) {
            ok = false;
            break;
        }
    }
    close(in);
    if (close(out) != 0) ok = false;
    if (!ok) unlink(destination);
    return ok ? 0 : -1;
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
