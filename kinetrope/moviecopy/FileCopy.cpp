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
#include "kinetrope/moviecopy/MovieReplacement.h"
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

// Every byte of the file `source` into `out`.
bool copyWhole(const char* source, FileReplacement& out)
{
    int in = open(source, O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    struct stat from {};
    bool ok = fstat(in, &from) == 0 && copyBytes(in, out, from.st_size);
    int error = errno;
    close(in);
    errno = error;
    return ok;
}

// 1 when `destination` is the file `source` (through any name: opening it
// for writing would truncate the only copy), 0 when it may take a copy, -1
// with errno set when there is no source.
int sameFile(const char* source, const char* destination)
{
    struct stat from {}, to {};
    if (stat(source, &from) != 0) return -1;
    return stat(destination, &to) == 0 && to.st_dev == from.st_dev && to.st_ino == from.st_ino;
}

}  // namespace

int copyFile(const char* source, const char* destination)
{
    if (!source || !destination) return -1;
    if (int same = sameFile(source, destination)) return same > 0 ? 0 : -1;
    FileReplacement out(destination);
    return out.fd() >= 0 && copyWhole(source, out) ? out.commit() : -1;
}

int copyMovieFiles(const char* source, const char* destination, std::string* keptCopy)
{
    if (!source || !destination) return -1;
    if (int same = sameFile(source, destination)) return same > 0 ? 0 : -1;
    MovieReplacement out(destination);
    if (out.movie().fd() < 0 || !copyWhole(source, out.movie())) return -1;
    for (int i = 0; i < MovieReplacement::kSideFiles; ++i) {
        MovieReplacement::SideFile which = MovieReplacement::SideFile(i);
        std::string from = MovieReplacement::sideFilePath(source, which);
        struct stat st {};
        if (stat(from.c_str(), &st) != 0) {
            if (errno == ENOENT || errno == ENAMETOOLONG) continue;
            return -1;
        }
        FileReplacement* to = out.sideFile(which);
        if (!to || !copyWhole(from.c_str(), *to)) return -1;
    }
    if (out.commit() == 0) return 0;
    if (keptCopy) *keptCopy = out.keptCopy();
    return -1;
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
