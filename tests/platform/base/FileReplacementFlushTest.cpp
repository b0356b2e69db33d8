// A replacement flushes the folder once the new name is in it, so a crash
// right after a save cannot lose the name. This program's own fsync records
// what each flush finds.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/FileReplacement.h"
#include "tests/movie/storage/TempDir.h"
#include "tests/support/FolderContents.h"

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
    flush.path = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec).string();
    struct stat st {};
    flush.folder = fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
    flush.probe = gProbe && gProbe();
    gFlushes.push_back(flush);
    return static_cast<int>(syscall(SYS_fsync, fd));
}

namespace {

// True when a flush of `folder` found the probe true.
bool flushedWhen(const std::string& folder)
{
    std::string canonical = std::filesystem::canonical(folder).string();
    for (const Flush& f : gFlushes)
        if (f.folder && f.path == canonical && f.probe) return true;
    return false;
}

TEST(FileReplacementFlushTest, TheFolderIsFlushedWithTheNewNameInIt)
{
    TempDir temp;
    std::string name = temp.file("saved");
    for (bool existed : {false, true}) {
        SCOPED_TRACE(existed ? "replacing" : "new");
        if (existed) writeBytes(name, {'o', 'l', 'd'});
        gFlushes.clear();
        gProbe = [&] { return contents(name) == "new"; };
        FileReplacement file(name);
        ASSERT_GE(file.fd(), 0);
        ASSERT_TRUE(file.write("new", 3));
        ASSERT_EQ(file.commit(), 0);
        gProbe = nullptr;
        EXPECT_TRUE(flushedWhen(temp.path()));
    }
}

TEST(FileReplacementFlushTest, TheFolderIsFlushedWithAStaleFileGone)
{
    TempDir temp;
    std::string name = temp.file("stale");
    writeBytes(name, {'s'});
    gFlushes.clear();
    gProbe = [&] { return !std::filesystem::exists(name); };
    EXPECT_EQ(FileReplacement::remove(name), 0);
    gProbe = nullptr;
    EXPECT_TRUE(flushedWhen(temp.path()));
    EXPECT_EQ(FileReplacement::remove(name), 0);  // gone already: no error
}

}  // namespace
