/*
 * Opens a movie whose side file is an AppleSingle or AppleDouble container and checks that the
 * resource fork inside is found, read and dumped. Each test builds the container in memory, and
 * the fixture's open() writes it beside the movie before creating the storage. The fixture owns
 * that storage, and the fork belongs to it, so a fork pointer must not be used after the storage
 * is destroyed.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>

#include "movie/internal/MVresourceFork.h"
#include "movie/internal/MVstorage.h"
#include "tests/movie/storage/ResourceForkBuilder.h"
#include "tests/movie/storage/TempDir.h"

namespace {

constexpr uint32_t kMoov = fourcc("moov");
constexpr uint32_t kAppleSingle = 0x00051600;
constexpr uint32_t kAppleDouble = 0x00051607;

std::vector<unsigned char> finderInfo()
{
    std::vector<unsigned char> info(32, 0);
    put32(info, 0, fourcc("MooV"));
    put32(info, 4, fourcc("TVOD"));
    put16(info, 8, 0x0100);
    return info;
}

struct Container : ::testing::Test {
    TempDir dir;
    std::string movie;
    MVstorage* s = nullptr;
    void SetUp() override
    {
        movie = dir.file("mac.mov");
        writeBytes(movie, bytesOf("mdat"));
    }
    void TearDown() override
    {
        if (s) __mvS_Destroy(s);
    }
    // Null can mean either that the storage failed to open or that it has no fork; s tells the two
    // apart. A second call overwrites s, so the caller must destroy the earlier storage first.
    MVresourceFork* open(const std::vector<unsigned char>& side, const char* where, int flags)
    {
        std::filesystem::create_directories(dir.file(".HSResource"));
        writeBytes(dir.file(where), side);
        if (__mvS_CreateWithFile(movie.c_str(), flags, &s) != 0) return nullptr;
        return __mvS_Dual_Fork(s);
    }
};

TEST_F(Container, AppleDoubleForkIsReadFromItsEntry)
{
    std::vector<unsigned char> rsrc =
        buildResourceFile({{kMoov, 128, true, "Movie", bytesOf("atoms"), 0}});
    MVresourceFork* fork = open(
        buildContainer(kAppleDouble, {{9, finderInfo()}, {2, rsrc}}), ".HSResource/mac.mov",
        O_RDWR);
    ASSERT_NE(fork, nullptr);
    EXPECT_TRUE(fork->_container);
    // The fork's data follows a 26-byte header, two 12-byte entry descriptors and the 32 bytes of
    // Finder information: 26 + 24 + 32 = 82, the 0x52 shown by the dump below.
    EXPECT_EQ(fork->_base, 26 + 2 * 12 + 32);
    ASSERT_EQ(fork->_asdEntries.size(), 2u);
    EXPECT_EQ(fork->_asdEntries[0]._id, 9u);  // file order
    EXPECT_EQ(fork->_asdEntries[0]._bytes, finderInfo());
    EXPECT_TRUE(fork->_asdEntries[1]._bytes.empty());  // the fork itself is not copied

    EXPECT_EQ(__mvS_Fork_Has_moov(s), 1);
    int16_t id = 0;
    MVstorage* memory = nullptr;
    void* buffer = nullptr;
    // Success hands over two things, a storage for reading the resource and the buffer behind it.
    // The storage goes first, then the buffer is freed.
    ASSERT_EQ(__mvS_ReadRSFork(s, &id, &memory, &buffer), 0);
    EXPECT_EQ(id, 128);
    char got[5];
    ASSERT_EQ(__mvS_Read(memory, got, 5), 0);
    EXPECT_EQ(std::string(got, 5), "atoms");
    __mvS_Destroy(memory);
    std::free(buffer);

    testing::internal::CaptureStdout();
    EXPECT_EQ(__mvdump_asd_nodes(fork), 0);
    __mvdump_nodes(fork);
    std::string dump = testing::internal::GetCapturedStdout();
    EXPECT_NE(dump.find("\n    Apple S/D Entries:\n"), std::string::npos);
    EXPECT_NE(dump.find("\tResource Fork (0x2):\toffset 0x52, len 0x"), std::string::npos);
    EXPECT_NE(dump.find("type    `MooV'\n"), std::string::npos);
    // The name length counts the length byte in front of "Movie": 1 + 5 = 6.
    EXPECT_NE(dump.find("1 type, 1 total reference:\n    `moov' 1 ref,  totpnlen 6\n"),
              std::string::npos);
}

// Opening with O_RDWR does not help: replacing, removing and plain writing all fail when the fork
// lies in a container. Reading an ancillary record fails too.
TEST_F(Container, ContainerForksAreReadOnly)
{
    std::vector<unsigned char> side = buildContainer(
        kAppleDouble, {{2, buildResourceFile({{kMoov, 1, false, "", bytesOf("a"), 0}})}});
    MVresourceFork* fork = open(side, ".HSResource/mac.mov", O_RDWR);
    ASSERT_NE(fork, nullptr);
    MVresourceEntry e{kMoov, 1, 0, 0};
    errno = 0;
    EXPECT_EQ(__mvputrsent(fork, &e, "b", MV_RS_REPLACE, 1, nullptr, s), -1);
    EXPECT_EQ(errno, EBADF);
    EXPECT_EQ(__mvrmrsent(fork, &e), -1);
    EXPECT_EQ(__mvS_Write(s, "b", 1), -1);
    MVancillaryRecord record;
    EXPECT_EQ(__mvreadaidata(fork, &record, s), -1);
    // Destroying before the comparison also catches anything written on closing. Clearing s keeps
    // TearDown from destroying it twice.
    __mvS_Destroy(s);
    s = nullptr;
    EXPECT_EQ(readBytes(dir.file(".HSResource/mac.mov")), side);
}

// Here the side file sits next to the movie under a % prefix, and the fork is the last entry, so
// it must be found by its id and not by its place.
TEST_F(Container, AppleSingleWithDataAndNameEntries)
{
    std::vector<unsigned char> rsrc =
        buildResourceFile({{kMoov, 300, false, "", bytesOf("xyz"), 0}});
    MVresourceFork* fork = open(
        buildContainer(kAppleSingle, {{1, bytesOf("data")}, {3, bytesOf("mac.mov")}, {2, rsrc}}),
        "%mac.mov", O_RDONLY);
    ASSERT_NE(fork, nullptr);
    EXPECT_EQ(__mvS_Fork_Has_moov(s), 1);
    testing::internal::CaptureStdout();
    __mvdump_asd_nodes(fork);
    std::string dump = testing::internal::GetCapturedStdout();
    EXPECT_NE(dump.find("Real Name (0x3)"), std::string::npos);
    EXPECT_NE(dump.find("mac.mov"), std::string::npos);
}

// A sound container with no entry of id 2 still gives a fork, just one without resources. That
// differs from the damaged ones below, which give none.
TEST_F(Container, ContainerWithoutAForkEntryHasAnEmptyFork)
{
    MVresourceFork* fork =
        open(buildContainer(kAppleDouble, {{9, finderInfo()}}), ".HSResource/mac.mov", O_RDONLY);
    ASSERT_NE(fork, nullptr);
    EXPECT_EQ(__mvS_Fork_Has_moov(s), 0);
}

TEST_F(Container, DamagedContainersGiveNoFork)
{
    std::vector<unsigned char> good = buildContainer(
        kAppleDouble, {{2, buildResourceFile({{kMoov, 1, false, "", bytesOf("a"), 0}})}});
    std::vector<unsigned char> pastEnd = good;
    // The first descriptor starts at 26 and holds id, offset and length in 4 bytes each, so the
    // length is at 26 + 8.
    put32(pastEnd, 26 + 8, 0x10000);  // entry length beyond the file
    // 30 bytes keep the header but only 4 of the descriptor's 12 bytes.
    std::vector<unsigned char> cut(good.begin(), good.begin() + 30);
    for (const auto& side : {pastEnd, cut}) {
        if (s) __mvS_Destroy(s);
        s = nullptr;
        // Keeps messages about the damage out of the test output; their text is not checked.
        testing::internal::CaptureStderr();
        MVresourceFork* fork = open(side, ".HSResource/mac.mov", O_RDONLY);
        testing::internal::GetCapturedStderr();
        // The movie itself must still open; only its fork is given up.
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(fork, nullptr);
    }
}

}  // namespace
