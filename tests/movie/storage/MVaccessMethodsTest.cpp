/*
 * Runs the four built-in access methods, first through the lookups that choose one by path or by
 * name, then through the functions held in an MVstorage, and last through the storage calls
 * layered on those functions. A lookup fills a zeroed MVstorage on the stack, while the create
 * calls hand back one that the test must destroy. Failures are judged by return value, error
 * number and exact detail text, so rewording a message breaks these tests.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "movie/api/MVerrors.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVstorage.h"
#include "tests/movie/storage/TempDir.h"

namespace {

// Leading blanks are skipped and both the scheme and the host compare without regard to case. A
// host other than localhost is refused, and so is a name starting with two slashes, even after
// blanks.
TEST(MVaccessMethods, LocalServesPathsAndLocalFileUrlsOnly)
{
    struct Case {
        const char* name;
        bool local;
    } cases[] = {
        {"movie.mv", true},
        {"/usr/share/movie.mv", true},
        {"file:/tmp/a.mv", true},
        {"file:relative.mv", true},
        {" \t\r\nFiLe://LOCALHOST/tmp/a.mv", true},
        {"FILE://localhost/x", true},
        {"file://otherhost/tmp/a.mv", false},
        {"//server/share/a.mv", false},
        {"  //server/a.mv", false},
    };
    for (const Case& c : cases) {
        MVstorage s{};
        // The odd value is a marker: if it is still there after the call, neither acceptance nor
        // refusal has touched the error number.
        __mvSetErrno(1234);
        int r = __mvS_CheckAccessMethod(c.name, &s);
        EXPECT_EQ(r == 0, c.local) << c.name;
        if (r == 0) {
            EXPECT_STREQ(s._methodName, "local") << c.name;
        }
        EXPECT_EQ(mvGetErrno(), 1234) << "no error number for " << c.name;
    }
}

// Blanks are dropped only together with a file prefix, so " plain" keeps its leading space. A
// "file:" further inside the name is ordinary text.
TEST(MVaccessMethods, LocalPathDropsOnlyFilePrefixes)
{
    EXPECT_EQ(__mvS_LocalPath("file:/tmp/a b.mv"), "/tmp/a b.mv");
    EXPECT_EQ(__mvS_LocalPath("  file://localhost/tmp/x"), "/tmp/x");
    EXPECT_EQ(__mvS_LocalPath(" plain"), " plain");
    EXPECT_EQ(__mvS_LocalPath("dir/file:x"), "dir/file:x");
}

TEST(MVaccessMethods, BuiltinsAreFoundByName)
{
    for (const char* name : {"local", "FD", "Mem", "Dummy"}) {
        MVstorage s{};
        ASSERT_EQ(__mvS_FindAccessMethodByName(name, &s), 0) << name;
        EXPECT_STREQ(s._methodName, name);
        EXPECT_NE(__mvS_AMreadfp(&s), nullptr);
    }
    MVstorage s{};
    // Lookup by name is case-sensitive, unlike the URL scheme match.
    EXPECT_EQ(__mvS_FindAccessMethodByName("mem", &s), -1);
    // Holds only while nothing in this process has added a method, because added entries raise the
    // count.
    EXPECT_EQ(__mvAM_Count(), 4);
    EXPECT_STREQ(__mvAM_Name(0), "local");
    EXPECT_STREQ(__mvAM_Name(3), "Dummy");
}

// The functions are called straight from the storage, with a null handle that no create call
// supplied. One function of each method is tried, and each must name itself in the detail text.
TEST(MVaccessMethods, NullHandleFailsEverySlotButOpen)
{
    MVstorage s{};
    ASSERT_EQ(__mvS_FindAccessMethodByName("Mem", &s), 0);
    char b[4];
    EXPECT_EQ(__mvS_AMreadfp(&s)(nullptr, b, 4), -1);
    EXPECT_EQ(mvGetErrno(), EBADF);
    EXPECT_STREQ(__mvErrorDetail(), "Mem_read(): file pointer is null");
    ASSERT_EQ(__mvS_FindAccessMethodByName("FD", &s), 0);
    EXPECT_EQ(__mvS_AMlseekfp(&s)(nullptr, 0, 0), -1);
    EXPECT_STREQ(__mvErrorDetail(), "FD_lseek(): file pointer is null");
    ASSERT_EQ(__mvS_FindAccessMethodByName("Dummy", &s), 0);
    EXPECT_EQ(__mvS_AMfcntlfp(&s)(nullptr, 3, 0), -1);
    EXPECT_STREQ(__mvErrorDetail(), "Dummy_fcntl(): file pointer is null");
    ASSERT_EQ(__mvS_FindAccessMethodByName("local", &s), 0);
    EXPECT_EQ(__mvS_AMwritefp(&s)(nullptr, b, 4), -1);
    EXPECT_STREQ(__mvErrorDetail(), "local_write(): file pointer is null");
    // The C library's errno is set as well as the library's own error number.
    EXPECT_EQ(errno, EBADF);
}

// Storage position 0 is wherever the descriptor stood at creation, here byte 1000 of a 3000-byte
// file. Every position and length below is therefore 1000 less than the one in the file.
TEST(MVaccessMethods, FdPositionsCountFromTheDescriptorsPosition)
{
    TempDir dir;
    std::string path = dir.file("fd.bin");
    writeBytes(path, std::vector<unsigned char>(3000, 7));
    int fd = ::open(path.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::lseek(fd, 1000, SEEK_SET), 1000);
    MVstorage* s = nullptr;
    ASSERT_EQ(__mvS_CreateWithFD(fd, 0, &s), 0);
    EXPECT_EQ(s->_kind, MV_STORAGE_FD);
    // File modes use the numbers of the open flags: 0 read only, 1 write only, 2 both.
    EXPECT_EQ(__mvS_FileMode(s), 2);
    EXPECT_NE(s->_lock, nullptr);

    int64_t pos = -1;
    ASSERT_EQ(__mvS_Seek(s, 0, 0, &pos), 0);
    EXPECT_EQ(pos, 0);
    // A seek of 0 from the current place moves nothing and just reports the descriptor's real
    // offset.
    EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 1000);
    ASSERT_EQ(__mvS_Seek(s, 0, 2, &pos), 0);
    // The end is 3000 - 1000 = 2000 in storage positions.
    EXPECT_EQ(pos, 2000);
    ASSERT_EQ(__mvS_Truncate(s, 50), 0);
    struct stat st;
    ASSERT_EQ(::fstat(fd, &st), 0);
    // Truncating to 50 keeps the 1000 bytes before the base: 1000 + 50 = 1050.
    EXPECT_EQ(st.st_size, 1050);

    __mvS_Destroy(s);
    // The descriptor belongs to the caller and stays open.
    EXPECT_EQ(::fcntl(fd, F_GETFD), 0);
    ::close(fd);
}

TEST(MVaccessMethods, FdCommandsOutsideThePlatformSetAreRefused)
{
    TempDir dir;
    std::string path = dir.file("fd.bin");
    writeBytes(path, {1, 2, 3});
    int fd = ::open(path.c_str(), O_RDONLY);
    MVstorage* s = nullptr;
    ASSERT_EQ(__mvS_CreateWithFD(fd, 0, &s), 0);
    EXPECT_EQ(__mvS_FileMode(s), 0);
    // Command 3 answers with the descriptor's status flags, and the mask keeps just the access
    // mode bits.
    EXPECT_EQ(s->_fcntl(s->_methodHandle, 3, 0) & 3, O_RDONLY);
    EXPECT_EQ(s->_fcntl(s->_methodHandle, 99, 0), -1);
    EXPECT_EQ(mvGetErrno(), EINVAL);
    EXPECT_STREQ(__mvErrorDetail(), "FD_fcntl(): invalid value (99) for 'cmd");
    __mvS_Destroy(s);
    ::close(fd);
}

// The block's length is fixed at creation and can only shrink. Each byte holds its own index, so a
// value read back tells which position it came from.
TEST(MVaccessMethods, MemoryBlockNeverGrows)
{
    unsigned char block[100];
    for (int i = 0; i < 100; ++i) block[i] = static_cast<unsigned char>(i);
    MVstorage* s = nullptr;
    ASSERT_EQ(__mvS_CreateWithMem(block, sizeof block, &s), 0);
    EXPECT_EQ(s->_kind, MV_STORAGE_MEM);
    EXPECT_EQ(__mvS_FileMode(s), 2);
    // A memory storage has no lock, whereas one made on a descriptor does.
    EXPECT_EQ(s->_lock, nullptr);

    int64_t pos;
    // The position just past the last byte is valid, as in a file; one further is refused.
    EXPECT_EQ(__mvS_Seek(s, 100, 0, &pos), 0);
    mvClearErrno();
    EXPECT_EQ(__mvS_Seek(s, 101, 0, &pos), -1);
    EXPECT_EQ(mvGetErrno(), EINVAL);
    EXPECT_STREQ(__mvErrorDetail(), "Mem_lseek(): invalid value (101) for 'offset'");
    EXPECT_EQ(__mvS_Seek(s, 0, 7, &pos), -1);
    EXPECT_STREQ(__mvErrorDetail(), "Mem_lseek(): invalid value (7) for 'whence'");

    // The method cuts a read at the end of the block...
    ASSERT_EQ(__mvS_Seek(s, 80, 0, nullptr), 0);
    unsigned char out[30] = {};
    // From position 80 only 100 - 80 = 20 of the 30 bytes asked for exist, and the last one copied
    // is block[99].
    EXPECT_EQ(s->_read(s->_methodHandle, out, 30), 20);
    EXPECT_EQ(out[19], 99);
    EXPECT_EQ(s->_lseek(s->_methodHandle, 0, 1), 100);
    // ...and the storage reports the short read as a failed read.
    ASSERT_EQ(__mvS_Seek(s, 80, 0, nullptr), 0);
    mvClearErrno();
    EXPECT_EQ(__mvS_Read(s, out, 30), -1);
    EXPECT_EQ(mvGetErrno(), MV_READ_FAILED);
    ASSERT_EQ(__mvS_Seek(s, 90, 0, nullptr), 0);
    // Only 10 bytes remain after position 90, so a write of 20 fails.
    EXPECT_EQ(__mvS_Write(s, out, 20), -1);
    EXPECT_EQ(mvGetErrno(), MV_WRITE_FAILED);

    // A new length must lie between 1 and the block's length, so both 0 and 101 are refused.
    EXPECT_EQ(__mvS_Truncate(s, 0), -1);
    EXPECT_STREQ(__mvErrorDetail(), "Mem_ftruncate(): invalid value (0) for 'length'");
    EXPECT_EQ(__mvS_Truncate(s, 101), -1);
    EXPECT_EQ(__mvS_Truncate(s, 40), 0);
    EXPECT_EQ(__mvS_Seek(s, 40, 0, nullptr), 0);
    // After the cut to 40 the seek limit has moved with it, although the array still has 100
    // bytes.
    EXPECT_EQ(__mvS_Seek(s, 41, 0, nullptr), -1);
    EXPECT_EQ(s->_fcntl(s->_methodHandle, 1, 0), -1);
    EXPECT_STREQ(__mvErrorDetail(), "Mem_fcntl(): invalid value (1) for 'cmd'");
    __mvS_Destroy(s);
}

// Writes succeed and only move the position and the end, which makes this method a way to learn
// how long an output would be.
TEST(MVaccessMethods, DummyOnlyMeasures)
{
    MVstorage* s = nullptr;
    ASSERT_EQ(__mvS_CreateWithDummy(&s), 0);
    EXPECT_EQ(s->_kind, MV_STORAGE_DUMMY);
    EXPECT_EQ(__mvS_FileMode(s), 1);
    unsigned char bytes[100] = {};
    EXPECT_EQ(__mvS_Write(s, bytes, 24), 0);
    EXPECT_EQ(__mvS_Write(s, bytes, 100), 0);
    EXPECT_EQ(__mvS_Seek(s, 10, 0, nullptr), 0);
    EXPECT_EQ(__mvS_Write(s, bytes, 4), 0);
    int64_t end = 0;
    EXPECT_EQ(__mvS_Seek(s, 0, 2, &end), 0);
    // The two writes reach 24 + 100 = 124. The later write ends at 10 + 4 = 14, and going back
    // does not lower the end.
    EXPECT_EQ(end, 124);
    EXPECT_EQ(__mvS_Read(s, bytes, 1), -1);
    EXPECT_EQ(mvGetErrno(), EACCES);
    EXPECT_STREQ(__mvErrorDetail(), "Dummy_read(): operation not allowed");
    EXPECT_EQ(__mvS_Seek(s, 0, 3, nullptr), -1);
    EXPECT_STREQ(__mvErrorDetail(), "Dummy_lseek(): invalid value (3) for 'whence'");
    __mvS_Destroy(s);
}

}  // namespace
