/*
 * Puts an fsync in place of the library's that notes what is being flushed and the probe's answer,
 * then does the real flush. watchFlushes starts a new record; folderFlushedWhenTrue searches it.
 */
#include "tests/support/FlushRecorder.h"

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

namespace {

struct Flush {
    std::string path;
    bool folder = false;
    bool probe = false;  //!< what the probe said at the flush
};

std::vector<Flush> gFlushes;
std::function<bool()> gProbe;

}  // namespace

extern "C" int fsync(int fd)
{
    Flush flush;
    std::error_code ec;
    // Linux links each open descriptor to its path here.
    flush.path = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec).string();
    struct stat st {};
    flush.folder = fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
    flush.probe = gProbe && gProbe();
    gFlushes.push_back(flush);
    // Goes straight to the kernel, since calling fsync would end up here again.
    return static_cast<int>(syscall(SYS_fsync, fd));
}

void watchFlushes(std::function<bool()> probe)
{
    gFlushes.clear();
    gProbe = std::move(probe);
}

bool folderFlushedWhenTrue(const std::string& folder)
{
    // The recorded paths have symbolic links resolved, so the folder's must too.
    std::string canonical = std::filesystem::canonical(folder).string();
    for (const Flush& f : gFlushes)
        if (f.folder && f.path == canonical && f.probe) return true;
    return false;
}
