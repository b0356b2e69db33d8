// The file monitor over gamin: which file it watches, and which changes
// it announces (events come about a second after a change).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "terrov/ui/FamMonitor.h"
#include "tests/terrov/support/TerrovTestSupport.h"

namespace {

class FamMonitorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        terrovtest::init();
        _dir = ovktest::makeTempDir();
    }
    void TearDown() override
    {
        _monitor.reset();
        std::error_code ignored;
        std::filesystem::remove_all(_dir, ignored);
    }

    std::string write(const std::string& name, const std::string& text)
    {
        const std::string path = _dir + "/" + name;
        std::ofstream(path) << text;
        return path;
    }

    void watch(const char* name, const char* dir)
    {
        _monitor.reset(FamMonitor::monitor(name, dir));
        ASSERT_TRUE(_monitor);
        _monitor->addCallback(FamMonitor::monitorCallback, announced, this);
        // The watch's first events (the file exists) announce nothing.
        ovktest::runFor(1500);
        _count = 0;
    }

    static void announced(VkCallbackObject*, void* clientData, void*)
    {
        static_cast<FamMonitorTest*>(clientData)->_count++;
    }

    // Waits for announcements (up to 6 s), then lets late events settle.
    int announcementsAfter()
    {
        ovktest::runUntil([this] { return _count > 0; }, 6000);
        ovktest::runFor(1500);
        int n = _count;
        _count = 0;
        return n;
    }

    std::string _dir;
    std::unique_ptr<FamMonitor> _monitor;
    int _count = 0;
};

}  // namespace

TEST_F(FamMonitorTest, BareNameBesideTheConfigurationWinsOverTheWorkingDirectory)
{
    const std::string beside = write("data.txt", "beside");
    const std::string cwdDir = _dir + "/cwd";
    std::filesystem::create_directory(cwdDir);
    std::ofstream(cwdDir + "/data.txt") << "cwd";
    char* old = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(cwdDir.c_str()), 0);
    // Search directories end in '/' (the service matches names as given).
    std::unique_ptr<FamMonitor> besideMonitor(FamMonitor::monitor("data.txt", (_dir + "/").c_str()));
    std::unique_ptr<FamMonitor> cwdMonitor(FamMonitor::monitor("data.txt", "/nonexistent"));
    ASSERT_EQ(chdir(old), 0);
    std::free(old);
    ASSERT_TRUE(besideMonitor);
    EXPECT_EQ(besideMonitor->fileName(), beside);
    ASSERT_TRUE(cwdMonitor);
    EXPECT_EQ(cwdMonitor->fileName(), cwdDir + "/data.txt");
    // Nothing to watch: none.
    EXPECT_FALSE(FamMonitor::monitor("absent.txt", _dir.c_str()));
}

TEST_F(FamMonitorTest, AnnouncesNewContentsButNotAttributes)
{
    const std::string path = write("data.txt", "one");
    watch(path.c_str(), nullptr);

    // A touch gives a new time.
    struct timespec later[2] = {{0, UTIME_OMIT}, {time(nullptr) + 10, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
    EXPECT_EQ(announcementsAfter(), 1);

    // Permissions alone: nothing.
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    EXPECT_EQ(announcementsAfter(), 0);

    // A rewrite by rename (a new inode, reported as created).
    const std::string temp = write("data.tmp", "two");
    ASSERT_EQ(std::rename(temp.c_str(), path.c_str()), 0);
    EXPECT_EQ(announcementsAfter(), 1);
}

TEST_F(FamMonitorTest, SecondWriteWithinTheSameSecondIsSeen)
{
    const std::string path = write("data.txt", "one");
    struct timespec first[2] = {{0, UTIME_OMIT}, {1700000000, 100000000}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), first, 0), 0);
    watch(path.c_str(), nullptr);
    // Same second, later nanoseconds: still a change.
    struct timespec second[2] = {{0, UTIME_OMIT}, {1700000000, 600000000}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), second, 0), 0);
    EXPECT_EQ(announcementsAfter(), 1);
}

TEST_F(FamMonitorTest, ConnectionIsNotInheritedByCommands)
{
    const std::string path = write("data.txt", "one");
    watch(path.c_str(), nullptr);
    const int fd = FamMonitor::connectionFd();
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(fcntl(fd, F_GETFD) & FD_CLOEXEC);
}
