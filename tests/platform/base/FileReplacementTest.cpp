// Replacing a file by a complete new one keeps what the old file was: its
// owner, group and permissions, the links that name it, its other hard
// links, and a folder the user cannot write; long names still fit, and a
// failure leaves a complete file somewhere it says.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/FileReplacement.h"
#include "tests/movie/storage/TempDir.h"
#include "tests/support/FolderContents.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileSizeLimit.h"

namespace {

namespace fs = std::filesystem;

// Writes `text` as the new file of `destination`; the commit's answer.
int replace(const std::string& destination, const std::string& text)
{
    FileReplacement file(destination);
    if (file.fd() < 0 || !file.write(text.data(), text.size())) return -1;
    return file.commit();
}

struct stat statOf(const std::string& path)
{
    struct stat st {};
    lstat(path.c_str(), &st);
    return st;
}

// Fails the child with a message.
int failed(const char* what)
{
    std::fprintf(stderr, "%s (%s)\n", what, std::strerror(errno));
    return 1;
}

// A folder nobody may enter, for tests that drop to nobody.
void openToAll(const TempDir& temp)
{
    ASSERT_EQ(chmod(temp.path().c_str(), 0755), 0);
}

TEST(FileReplacementTest, KeepsOwnerGroupAndPermissions)
{
    if (geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
    TempDir temp;
    std::string name = temp.file("owned");
    put(name, "old");
    ASSERT_EQ(chown(name.c_str(), 12345, 23456), 0);
    ASSERT_EQ(chmod(name.c_str(), 02640), 0);  // chown drops the set-group bit
    ASSERT_EQ(replace(name, "new"), 0);
    struct stat st = statOf(name);
    EXPECT_EQ(st.st_uid, 12345u);
    EXPECT_EQ(st.st_gid, 23456u);
    EXPECT_EQ(st.st_mode & 07777, 02640u);
    EXPECT_EQ(contents(name), "new");
    EXPECT_EQ(namesIn(temp.path()), (std::vector<std::string>{"owned"}));
}

TEST(FileReplacementTest, KeepsExtendedAttributes)
{
    TempDir temp;
    std::string name = temp.file("noted");
    put(name, "old");
    const std::string note = "kept with the file";
    if (setxattr(name.c_str(), "user.note", note.data(), note.size(), 0) != 0)
        GTEST_SKIP() << "no extended attributes here: " << std::strerror(errno);
    ASSERT_EQ(replace(name, "new"), 0);
    char value[64] = {};
    EXPECT_EQ(getxattr(name.c_str(), "user.note", value, sizeof value), ssize_t(note.size()));
    EXPECT_EQ(std::string(value), note);
    EXPECT_EQ(statOf(name).st_nlink, 1u);
    EXPECT_EQ(contents(name), "new");
}

// A user who may write a file but cannot give a new one its owner writes
// into the old one.
TEST(FileReplacementTest, AnOwnerThatCannotBeGivenIsKeptByWritingInPlace)
{
    if (geteuid() != 0) GTEST_SKIP() << "dropping to another user needs root";
    TempDir temp;
    openToAll(temp);
    std::string folder = temp.file("shared");
    ASSERT_TRUE(fs::create_directory(folder));
    ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
    std::string name = folder + "/colleague's";
    put(name, "old");
    ASSERT_EQ(chown(name.c_str(), 12345, kNobodyGid), 0);
    ASSERT_EQ(chmod(name.c_str(), 0664), 0);
    int answer = inChild([&] {
        if (!becomeNobody()) return failed("cannot become nobody");
        return replace(name, "new by nobody") == 0 ? 0 : failed("not replaced");
    });
    EXPECT_EQ(answer, 0);
    struct stat st = statOf(name);
    EXPECT_EQ(st.st_uid, 12345u);
    EXPECT_EQ(st.st_gid, kNobodyGid);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    EXPECT_EQ(contents(name), "new by nobody");
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"colleague's"}));
}

// Each link (absolute, relative, a chain, one naming no file yet) stays a
// link, and the file it names gets the new bytes in its own folder.
TEST(FileReplacementTest, ALinkStaysALinkToTheNewFile)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;  // link, what it holds
        std::string file;                                        // under temp, the file named
        bool fileExists;
    };
    TempDir temp;
    ASSERT_TRUE(fs::create_directory(temp.file("real")));
    const std::vector<Case> cases = {
        {"absolute", {{"a", temp.file("real/a")}}, "real/a", true},
        {"relative", {{"b", "real/b"}}, "real/b", true},
        {"chain", {{"c", "c2"}, {"c2", "real/../real/c"}}, "real/c", true},
        {"naming no file", {{"d", "real/d"}}, "real/d", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.fileExists) put(temp.file(c.file), "old");
        for (const auto& link : c.links)
            ASSERT_EQ(symlink(link.second.c_str(), temp.file(link.first).c_str()), 0);
        auto before = namesIn(temp.path());
        auto beforeReal = namesIn(temp.file("real"));
        if (!c.fileExists) beforeReal.push_back(fs::path(c.file).filename());
        std::sort(beforeReal.begin(), beforeReal.end());
        ASSERT_EQ(replace(temp.file(c.links.front().first), std::string("new ") + c.what), 0);
        EXPECT_EQ(contents(temp.file(c.file)), std::string("new ") + c.what);
        for (const auto& link : c.links) {
            EXPECT_TRUE(fs::is_symlink(temp.file(link.first)));
            EXPECT_EQ(fs::read_symlink(temp.file(link.first)).string(), link.second);
        }
        EXPECT_EQ(namesIn(temp.path()), before);
        EXPECT_EQ(namesIn(temp.file("real")), beforeReal);
    }
    ASSERT_EQ(symlink("loop2", temp.file("loop1").c_str()), 0);
    ASSERT_EQ(symlink("loop1", temp.file("loop2").c_str()), 0);
    FileReplacement loop(temp.file("loop1"));
    EXPECT_EQ(loop.fd(), -1);
    EXPECT_EQ(errno, ELOOP);
}

TEST(FileReplacementTest, EveryHardLinkSeesTheNewFile)
{
    TempDir temp;
    std::string name = temp.file("first"), other = temp.file("second");
    put(name, std::string(5000, 'o'));
    ASSERT_EQ(link(name.c_str(), other.c_str()), 0);
    ino_t inode = statOf(name).st_ino;
    ASSERT_EQ(replace(name, "shorter new"), 0);
    EXPECT_EQ(contents(name), "shorter new");
    EXPECT_EQ(contents(other), "shorter new");
    EXPECT_EQ(statOf(name).st_ino, inode);
    EXPECT_EQ(statOf(name).st_nlink, 2u);
    EXPECT_EQ(namesIn(temp.path()), (std::vector<std::string>{"first", "second"}));
}

// The copy into the old file fails midway (a full disk): the complete new
// file is kept where the replacement says.
TEST(FileReplacementTest, AFailureWhileWritingInPlaceKeepsTheCompleteNewFile)
{
    TempDir temp;
    std::string name = temp.file("first"), other = temp.file("second");
    put(name, std::string(1000, 'o'));
    ASSERT_EQ(link(name.c_str(), other.c_str()), 0);
    std::string fresh(200000, 'n');
    std::string kept;
    {
        FileReplacement file(name);
        ASSERT_GE(file.fd(), 0);
        ASSERT_TRUE(file.inPlace());
        ASSERT_TRUE(file.write(fresh.data(), fresh.size()));
        FileSizeLimit full(100000);
        EXPECT_EQ(file.commit(), -1);
        EXPECT_EQ(errno, EFBIG);
        kept = file.keptCopy();
    }
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(contents(kept), fresh);
    EXPECT_EQ(namesIn(temp.path()),
              (std::vector<std::string>{fs::path(kept).filename(), "first", "second"}));
    EXPECT_EQ(contents(name), contents(other));
}

// On a disk too small for the new file the old one is not touched: the
// room is taken before the first byte is overwritten.
TEST(FileReplacementTest, AFullDiskIsFoundBeforeTheOldFileIsTouched)
{
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small disk needs root";
    TempDir temp;
    std::string disk = temp.file("disk");
    ASSERT_TRUE(fs::create_directory(disk));
    int answer = inChild([&] {
        if (!mountSmallDisk(disk, 256)) return failed("cannot mount a small disk");
        std::string name = disk + "/first", other = disk + "/second";
        const std::string old(60 * 1024, 'o');
        put(name, old);
        if (link(name.c_str(), other.c_str()) != 0) return failed("no link");
        // The new file fits once beside the old one, but not twice.
        int rc = replace(name, std::string(150 * 1024, 'n'));
        int error = errno;
        if (rc != -1 || error != ENOSPC) return failed("not refused for want of room");
        if (contents(name) != old || contents(other) != old) return failed("the old file changed");
        if (namesIn(disk) != std::vector<std::string>{"first", "second"})
            return failed("a file was left");
        return 0;
    });
    EXPECT_EQ(answer, 0);
}

// A file the user may write, in a folder the user may not: saved in place
// through a complete copy elsewhere, which goes once it is in.
TEST(FileReplacementTest, AFileInAFolderTheUserCannotWriteIsSavedInPlace)
{
    if (geteuid() != 0) GTEST_SKIP() << "dropping to another user needs root";
    TempDir temp;
    openToAll(temp);
    std::string folder = temp.file("locked"), spare = temp.file("spare");
    ASSERT_TRUE(fs::create_directory(folder));
    ASSERT_TRUE(fs::create_directory(spare));
    ASSERT_EQ(chmod(spare.c_str(), 0777), 0);
    std::string name = folder + "/writable";
    put(name, std::string(3000, 'o'));
    ASSERT_EQ(chown(name.c_str(), kNobodyUid, kNobodyGid), 0);
    int answer = inChild([&] {
        setenv("TMPDIR", spare.c_str(), 1);
        if (!becomeNobody()) return failed("cannot become nobody");
        if (replace(name, "new") != 0) return failed("not saved");
        // A new file there is refused as before.
        if (replace(folder + "/new", "x") != -1 || errno != EACCES) return failed("new file made");
        return 0;
    });
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(contents(name), "new");
    EXPECT_EQ(statOf(name).st_uid, kNobodyUid);
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"writable"}));
    EXPECT_TRUE(fs::is_empty(spare));
}

TEST(FileReplacementTest, NamesUpToTheLongestAreReplaced)
{
    TempDir temp;
    for (size_t length : {1, 200, 247, 248, 254, 255}) {
        SCOPED_TRACE(length);
        std::string leaf(length, 'L');
        std::string name = temp.file(leaf);
        put(name, "old");
        EXPECT_EQ(replace(name, "new"), 0) << std::strerror(errno);
        EXPECT_EQ(contents(name), "new");
        EXPECT_EQ(namesIn(temp.path()), (std::vector<std::string>{leaf}));
        fs::remove(name);
    }
}

}  // namespace
