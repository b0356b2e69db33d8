/*
 * Checks storages on plain files, with a few cases for memory and OMF storages. They are opened by
 * path or file URL, then read, written, truncated, looked up by id and released by reference
 * count. Failures come back as -1, and the tests also check the error number, and in places the
 * detail text, because some failures leave that number at 0 on purpose. The file tests start from
 * an 8-byte file and a cleared error number.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>

#include "movie/api/MVerrors.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVomfi.h"
#include "movie/internal/MVstorage.h"
#include "tests/movie/storage/TempDir.h"

namespace {

// The error number would otherwise carry over from an earlier test and spoil the checks that
// expect 0.
struct FileStorage : ::testing::Test {
    TempDir dir;
    std::string path;
    void SetUp() override
    {
        path = dir.file("clip.mv");
        writeBytes(path, {'M', 'O', 'V', 'I', 0, 3, 0, 0});
        mvClearErrno();
    }
};

TEST_F(FileStorage, AccessModeComesFromTheOpenFile)
{
    struct Case {
        int flags;
        int mode;
    } cases[] = {{O_RDONLY, 0}, {O_WRONLY, 1}, {O_RDWR, 2}};
    for (const Case& c : cases) {
        MVstorage* s = nullptr;
        ASSERT_EQ(__mvS_CreateWithFile(path.c_str(), c.flags, &s), 0) << c.flags;
        EXPECT_EQ(s->_kind, MV_STORAGE_FILE);
        EXPECT_EQ(__mvS_FileMode(s), c.mode);
        EXPECT_EQ(s->_refCount, 1);
        EXPECT_NE(s->_lock, nullptr);
        EXPECT_EQ(__mvS_Dual_Fork(s), nullptr);
        EXPECT_EQ(__mvOMFI_isOMFIFile(s), 0);
        __mvS_Destroy(s);
    }
}

TEST_F(FileStorage, PlatformCommandsMapToThisSystem)
{
    MVstorage* s = nullptr;
    ASSERT_EQ(__mvS_CreateWithFile(path.c_str(), O_RDWR, &s), 0);
    // The result can carry other status bits besides the access mode, so it is masked before
    // comparing.
    EXPECT_EQ(s->_fcntl(s->_methodHandle, 3, 0) & O_ACCMODE, O_RDWR);
    EXPECT_EQ(s->_fcntl(s->_methodHandle, 2, FD_CLOEXEC), 0);  // set descriptor flags
    // Reads back the flag set by command 2, which shows that the two commands work on the same
    // descriptor flags.
    EXPECT_EQ(s->_fcntl(s->_methodHandle, 1, 0), FD_CLOEXEC);
    // Remote locks (20) have no counterpart here and are refused.
    EXPECT_EQ(s->_fcntl(s->_methodHandle, 20, 0), -1);
    EXPECT_EQ(mvGetErrno(), EINVAL);
    EXPECT_STREQ(__mvErrorDetail(), "local_fcntl(): invalid value (20) for 'cmd'");
    __mvS_Destroy(s);
}

TEST_F(FileStorage, FileUrlsOpenThePathBehindThem)
{
    // The scheme is accepted in either case, after leading blanks, and with or without
    // "//localhost" before the path.
    for (std::string name : {"file:" + path, "  FILE://localhost" + path}) {
        MVstorage* s = nullptr;
        ASSERT_EQ(__mvS_CreateWithFile(name.c_str(), O_RDONLY, &s), 0) << name;
        unsigned char head[4];
        ASSERT_EQ(__mvS_Read(s, head, 4), 0);
        EXPECT_EQ(std::memcmp(head, "MOVI", 4), 0);
        __mvS_Destroy(s);
    }
}

TEST_F(FileStorage, NamesNoMethodServesFailWithoutAnErrorNumber)
{
    MVstorage* s = nullptr;
    // Both names point to another host. The open fails before any system call could supply an
    // error, so callers must go by the return value; the number stays 0.
    EXPECT_EQ(__mvS_CreateWithFile("file://elsewhere/tmp/x", O_RDONLY, &s), -1);
    EXPECT_EQ(__mvS_CreateWithFile("//host/x", O_RDONLY, &s), -1);
    EXPECT_EQ(mvGetErrno(), 0);
}

TEST_F(FileStorage, MissingFileCarriesTheSystemError)
{
    MVstorage* s = nullptr;
    std::string missing = dir.file("none.mv");
    EXPECT_EQ(__mvS_CreateWithFile(missing.c_str(), O_RDONLY, &s), -1);
    EXPECT_EQ(mvGetErrno(), ENOENT);
    // The detail names the storage function first, then the system call that failed, then the
    // system's own text.
    EXPECT_EQ(std::string(__mvErrorDetail()), std::string("local_open(): open(): ") + std::strerror(ENOENT));
    // With the create flag the file is made (mode 0664 before the umask).
    ASSERT_EQ(__mvS_CreateWithFile(missing.c_str(), O_RDWR | O_CREAT, &s), 0);
    EXPECT_EQ(__mvS_Write(s, "abc", 3), 0);
    __mvS_Destroy(s);
    EXPECT_EQ(readBytes(missing).size(), 3u);
}

TEST_F(FileStorage, NameCopiesAreAlwaysTerminated)
{
    MVstorage* s = nullptr;
    ASSERT_EQ(__mvS_CreateWithFile(path.c_str(), O_RDONLY, &s), 0);
    const int length = static_cast<int>(path.size());
    // With no buffer the call returns the room needed, which counts the terminator.
    EXPECT_EQ(__mvS_GetStorageFname(s, 0, nullptr), length + 1);
    std::vector<char> whole(length + 1);
    EXPECT_EQ(__mvS_GetStorageFname(s, length + 1, whole.data()), length + 1);
    EXPECT_EQ(std::string(whole.data()), path);
    char small[6];
    // The filler would show up in the comparison if the terminator were left out. Room for 6 gives
    // 5 characters and the terminator.
    std::memset(small, 'z', sizeof small);
    EXPECT_EQ(__mvS_GetStorageFname(s, 6, small), 6);
    EXPECT_EQ(std::string(small), path.substr(0, 5));
    __mvS_Destroy(s);
}

TEST_F(FileStorage, HandlesAreCheckedAndCounted)
{
    MVstorage* s = nullptr;
    ASSERT_EQ(__mvS_CreateWithFile(path.c_str(), O_RDONLY, &s), 0);
    MVid id = __mvS_ST_id(s);
    // The id is the address of the storage, so __mvS_Find has to tell live storages from other
    // addresses, such as that of the int below.
    EXPECT_EQ(id, reinterpret_cast<MVid>(s));
    MVstorage* found = nullptr;
    ASSERT_EQ(__mvS_Find(id, &found), 0);
    EXPECT_EQ(found, s);

    EXPECT_EQ(__mvS_Find(0, &found), -1);
    EXPECT_EQ(mvGetErrno(), MV_BAD_ID);
    mvClearErrno();
    int notAStorage = 5;
    EXPECT_EQ(__mvS_Find(reinterpret_cast<MVid>(&notAStorage), &found), -1);
    EXPECT_EQ(mvGetErrno(), MV_BAD_ID);
    EXPECT_EQ(__mvS_ST_id(nullptr), static_cast<MVid>(-1));
    EXPECT_EQ(mvGetErrno(), MV_INTERNAL);

    // The count goes from 1 to 2 and back to 1, so the storage outlives this pair of calls.
    EXPECT_EQ(__mvS_IncrStorageRefCnt(s), 0);
    EXPECT_EQ(__mvS_DecrStorageRefCnt(s), 0);
    ASSERT_EQ(__mvS_Find(id, &found), 0);  // still held once
    // Releases the last reference. The lookups before it took none of their own, or the id would
    // still be valid on the next line.
    __mvS_Destroy(s);
    EXPECT_EQ(__mvS_Find(id, &found), -1);  // gone: the handle is stale
    // A release too many is reported, not a double free.
    testing::internal::CaptureStderr();
    __mvS_Destroy(s);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("__mvS_Destroy: refcnt < 0"),
              std::string::npos);
}

TEST_F(FileStorage, ReadAndWriteExactCounts)
{
    MVstorage* s = nullptr;
    ASSERT_EQ(__mvS_CreateWithFile(path.c_str(), O_RDWR, &s), 0);
    ASSERT_EQ(__mvS_Seek(s, 0, 2, nullptr), 0);
    ASSERT_EQ(__mvS_Write(s, "tail", 4), 0);
    ASSERT_EQ(__mvS_Seek(s, 8, 0, nullptr), 0);
    char got[8] = {};
    EXPECT_EQ(__mvS_Read(s, got, 8), -1);  // only 4 bytes remain
    EXPECT_EQ(mvGetErrno(), MV_READ_FAILED);
    // Seeks to 8 by itself, so it does not matter where the failed read left the position.
    ASSERT_EQ(__mvS_SeeknRead(s, 8, got, 4), 0);
    EXPECT_EQ(std::string(got, 4), "tail");
    ASSERT_EQ(__mvS_Truncate(s, 2), 0);
    EXPECT_EQ(readBytes(path).size(), 2u);
    __mvS_Destroy(s);
}

TEST(MVstorageKinds, ForkAndFinderCallsBelongToNamedFiles)
{
    unsigned char block[16];
    MVstorage* mem = nullptr;
    ASSERT_EQ(__mvS_CreateWithMem(block, sizeof block, &mem), 0);
    mvClearErrno();
    // Fails without setting an error number, unlike __mvS_SetFinderInfo below, which reports
    // MV_INTERNAL.
    EXPECT_EQ(__mvS_OpenRSFork(mem, O_RDONLY), -1);
    EXPECT_EQ(mvGetErrno(), 0);
    EXPECT_EQ(__mvS_SetFinderInfo(mem, 1, 2), -1);
    EXPECT_EQ(mvGetErrno(), MV_INTERNAL);
    EXPECT_EQ(__mvS_CacheFile(mem, 1), -1);  // only "local" and "FD" cache
    // Returns nothing, so the unchanged resource type is the only sign that the call was ignored.
    __mvS_SetRForkInfo(mem, 1, 2, "ignored");
    EXPECT_EQ(mem->_resType, 0u);
    EXPECT_EQ(__mvS_GetUserData(mem), nullptr);
    EXPECT_EQ(__mvS_GetUserData(nullptr), nullptr);
    __mvS_Destroy(mem);
}

TEST(MVstorageKinds, OmfStorageNeedsTheToolkit)
{
    TempDir dir;
    MVstorage* s = nullptr;
    mvClearErrno();
    EXPECT_EQ(__mvS_CreateWithOMFI(dir.file("new.omf").c_str(), 2, &s), -1);
    EXPECT_EQ(mvGetErrno(), MV_DSO_ERROR);
    // The text for this number includes the detail left by the failed call, so it is read before
    // any other call can replace it.
    EXPECT_STREQ(mvGetErrorStr(MV_DSO_ERROR),
                 "Dynamic Linking Error: OMF Interchange toolkit is not available");
}

}  // namespace
