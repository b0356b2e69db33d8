/*
 * Checks the resource fork that a movie keeps in a side file: finding it, iterating, reading,
 * adding, appending, removing and writing back. Most tests call the fixture's open, which writes
 * the side file, opens the movie and returns the fork attached to the storage. Changes made
 * through __mvputrsent and __mvrmrsent stay in memory until __mvsyncrs, while __mvS_Write on a
 * storage with a fork reaches the side file without a further call. Results are compared byte for
 * byte with files made by buildResourceFile, so order, names and map sizes are all covered.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "movie/api/MVerrors.h"
#include "movie/internal/MVresourceFork.h"
#include "movie/internal/MVstorage.h"
#include "tests/movie/storage/ResourceForkBuilder.h"
#include "tests/movie/storage/TempDir.h"

namespace {

constexpr uint32_t kMoov = fourcc("moov");
constexpr uint32_t kText = fourcc("TEXT");
constexpr uint32_t kPict = fourcc("PICT");

// SetUp creates the .HSResource directory but no side file in it, so a test that does not write
// one starts without a fork. The fixture owns s and TearDown releases it; a test that destroys s
// early has to set it to null, or it would be released twice.
struct Fork : ::testing::Test {
    TempDir dir;
    std::string movie, side;
    MVstorage* s = nullptr;

    void SetUp() override
    {
        movie = dir.file("clip.mov");
        writeBytes(movie, bytesOf("data fork"));
        std::filesystem::create_directory(dir.file(".HSResource"));
        side = dir.file(".HSResource/clip.mov");
    }
    void TearDown() override
    {
        if (s) __mvS_Destroy(s);
    }
    // Returns null both when the movie fails to open and when it opens without a fork; s tells the
    // two apart. It overwrites s, so a storage from an earlier call must be destroyed first.
    MVresourceFork* open(const std::vector<unsigned char>& sideBytes, int flags)
    {
        writeBytes(side, sideBytes);
        if (__mvS_CreateWithFile(movie.c_str(), flags, &s) != 0) return nullptr;
        return __mvS_Dual_Fork(s);
    }
    // Restarts the iteration and runs it to its end, so it disturbs any iteration the test has
    // under way. The entries hold type, id, size and name length; the data has to be read
    // separately.
    std::vector<MVresourceEntry> entries(MVresourceFork* fork)
    {
        std::vector<MVresourceEntry> all;
        __mvsetrsent(fork);
        MVresourceEntry e;
        while (__mvgetrsent(fork, &e) == 0) all.push_back(e);
        return all;
    }
};

// Covers a named resource, an unnamed one and an empty one with a negative id. The damage test
// depends on there being exactly two types here, since its map offsets skip two type entries.
const std::vector<TestResource> kSample = {
    {kMoov, 128, true, "Movie", bytesOf("movie atom bytes"), 0},
    {kMoov, 129, false, "", bytesOf("second"), 0},
    {kText, -3, true, "Notes", bytesOf(""), 0},
};

TEST_F(Fork, ReadsAResourceFileInFileOrder)
{
    MVresourceFork* fork = open(buildResourceFile(kSample), O_RDONLY);
    ASSERT_NE(fork, nullptr);
    std::vector<MVresourceEntry> all = entries(fork);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]._type, kMoov);
    EXPECT_EQ(all[0]._id, 128);
    EXPECT_EQ(all[0]._size, 16);
    // The length is one more than the five letters of "Movie"; a resource without a name reports
    // -1, not 0.
    EXPECT_EQ(all[0]._nameLength, 6);
    EXPECT_EQ(all[1]._id, 129);
    EXPECT_EQ(all[1]._nameLength, -1);
    EXPECT_EQ(all[2]._type, kText);
    EXPECT_EQ(all[2]._id, -3);
    EXPECT_EQ(all[2]._size, 0);

    char data[64] = {}, name[4] = {};
    EXPECT_EQ(__mvreadrsdata(fork, &all[0], data, sizeof data, name, sizeof name, s), 16);
    EXPECT_EQ(std::string(data, 16), "movie atom bytes");
    EXPECT_STREQ(name, "Mov");  // cut to the room given, terminated
    // An empty resource reads as 0 bytes, which stays distinct from the -1 for a resource that
    // does not exist.
    EXPECT_EQ(__mvreadrsdata(fork, &all[2], data, sizeof data, nullptr, 0, s), 0);
    MVresourceEntry missing{kPict, 1, 0, 0};
    EXPECT_EQ(__mvreadrsdata(fork, &missing, data, sizeof data, nullptr, 0, s), -1);
    EXPECT_EQ(__mvS_Fork_Has_moov(s), 1);
    EXPECT_EQ(entries(fork).size(), 3u);  // the scan left the iteration restarted
}

TEST_F(Fork, WritingBackReproducesTheFileByteForByte)
{
    std::vector<unsigned char> original = buildResourceFile(kSample);
    MVresourceFork* fork = open(original, O_RDWR);
    ASSERT_NE(fork, nullptr);
    MVresourceEntry e{};
    ASSERT_EQ(__mvsyncrs(fork, s), 0);  // clean: nothing to write
    // Marking the fork dirty needs no matching resource: the zeroed entry names none of the
    // sample, and no data is passed.
    ASSERT_EQ(__mvputrsent(fork, &e, nullptr, MV_RS_MARK_DIRTY, 0, nullptr, s), 0);
    // With every block in memory, the write-back owes nothing to the old file.
    for (MVresourceEntry& each : entries(fork))
        ASSERT_GE(__mvreadrsdata(fork, &each, nullptr, 0, nullptr, 0, s), 0);
    // The side file is now 0xEE filler, 500 bytes longer than before. The comparison holds only if
    // the write-back takes nothing from these bytes and also cuts the file to its new length.
    writeBytes(side, std::vector<unsigned char>(original.size() + 500, 0xEE));
    ASSERT_EQ(__mvsyncrs(fork, s), 0);
    EXPECT_EQ(readBytes(side), original);
}

TEST_F(Fork, WritingBackKeepsTheDataOfResourcesThatShareAnId)
{
    // Lookups by type and id find the first of two equal ids; the write-back
    // must still load each resource's own data.
    std::vector<unsigned char> original = buildResourceFile({
        {kMoov, 128, false, "", bytesOf("first"), 0},
        {kMoov, 128, true, "Twin", bytesOf("second, longer"), 0},
        {kText, 1, false, "", bytesOf("other"), 0},
    });
    MVresourceFork* fork = open(original, O_RDWR);
    ASSERT_NE(fork, nullptr);
    MVresourceEntry e{};
    ASSERT_EQ(__mvputrsent(fork, &e, nullptr, MV_RS_MARK_DIRTY, 0, nullptr, s), 0);
    // No block has been read so far, so the sync has to fetch both moov blocks from the old file
    // itself. Fetching by type and id would write "first" twice.
    ASSERT_EQ(__mvsyncrs(fork, s), 0);
    EXPECT_EQ(readBytes(side), original);
}

TEST_F(Fork, EmptySideFileTakesOneResourcePerWrite)
{
    MVresourceFork* fork = open({}, O_RDWR);
    ASSERT_NE(fork, nullptr);
    EXPECT_TRUE(entries(fork).empty());
    EXPECT_EQ(__mvS_Fork_Has_moov(s), 0);
    __mvS_SetRForkInfo(s, kMoov, 128, "Movie");
    ASSERT_EQ(__mvS_Write(s, "0123456789", 10), 0);
    // Each storage write replaces the whole resource: the ten digits are gone afterwards, and only
    // the 20 letters remain.
    ASSERT_EQ(__mvS_Write(s, "abcdefghijklmnopqrst", 20), 0);

    TestResource expected{kMoov, 128, true, "Movie", bytesOf("abcdefghijklmnopqrst"), 0xFF};
    std::vector<unsigned char> file = readBytes(side);
    EXPECT_EQ(file, buildResourceFile({expected}));
    // The header area takes 256 bytes, then come a 4-byte length and 20 bytes of data. The map has
    // 30 fixed bytes, 8 for the one type and 12 for the one reference, and the name takes a length
    // byte plus 5 letters: 336 in all.
    EXPECT_EQ(file.size(), 256u + 4 + 20 + (30 + 8 + 12) + 6);
    EXPECT_EQ(readBytes(movie), bytesOf("data fork"));  // nothing went to the data fork
}

TEST_F(Fork, NameRulesOfStorageWrites)
{
    MVresourceFork* fork = open({}, O_RDWR);
    ASSERT_NE(fork, nullptr);
    __mvS_SetRForkInfo(s, kMoov, 1, "first");
    ASSERT_EQ(__mvS_Write(s, "x", 1), 0);
    __mvS_SetRForkInfo(s, kMoov, 1, nullptr);  // keeps "first"
    ASSERT_EQ(__mvS_Write(s, "y", 1), 0);
    EXPECT_EQ(entries(fork)[0]._nameLength, 6);
    // Null leaves the present name alone, so removing a name needs this separate marker.
    __mvS_SetRForkInfo(s, kMoov, 1, MV_RS_NONAME);
    ASSERT_EQ(__mvS_Write(s, "z", 1), 0);
    EXPECT_EQ(entries(fork)[0]._nameLength, -1);
    TestResource expected{kMoov, 1, false, "", bytesOf("z"), 0xFF};
    EXPECT_EQ(readBytes(side), buildResourceFile({expected}));
}

TEST_F(Fork, HsResourceIsPreferredToThePercentFile)
{
    // Both side files exist at first and hold different types, so the type of the first entry
    // shows which one was opened.
    writeBytes(dir.file("%clip.mov"), buildResourceFile({{kPict, 7, false, "", {1}, 0}}));
    MVresourceFork* fork = open(buildResourceFile(kSample), O_RDONLY);
    ASSERT_NE(fork, nullptr);
    EXPECT_EQ(entries(fork)[0]._type, kMoov);
    __mvS_Destroy(s);
    s = nullptr;
    std::filesystem::remove(side);
    ASSERT_EQ(__mvS_CreateWithFile(movie.c_str(), O_RDONLY, &s), 0);
    ASSERT_NE(__mvS_Dual_Fork(s), nullptr);
    EXPECT_EQ(entries(__mvS_Dual_Fork(s))[0]._type, kPict);
    // Returns 1 when there was a side file to remove and 0 once none is left.
    EXPECT_EQ(__mvrmrs(movie.c_str()), 1);
    EXPECT_EQ(__mvrmrs(movie.c_str()), 0);
}

TEST_F(Fork, NoSideFileIsNoForkAndNoError)
{
    // The error number outlasts the call that set it, so it is cleared before checking that the
    // open leaves it at 0.
    mvClearErrno();
    ASSERT_EQ(__mvS_CreateWithFile(movie.c_str(), O_RDONLY, &s), 0);
    EXPECT_EQ(__mvS_Dual_Fork(s), nullptr);
    EXPECT_EQ(mvGetErrno(), 0);
    EXPECT_EQ(__mvS_OpenRSFork(s, O_RDONLY), -1);
    writeBytes(side, buildResourceFile(kSample));
    EXPECT_EQ(__mvS_OpenRSFork(s, O_RDONLY), 0);  // opened later on demand
    EXPECT_EQ(__mvS_Fork_Has_moov(s), 1);
    __mvS_CloseRFork(s);
    EXPECT_EQ(__mvS_Dual_Fork(s), nullptr);
}

TEST_F(Fork, FileUrlNamesFindTheirSideFiles)
{
    writeBytes(side, buildResourceFile(kSample));
    // The side file is found from the path behind the URL, not from the URL text.
    std::string url = "file://localhost" + movie;
    ASSERT_EQ(__mvS_CreateWithFile(url.c_str(), O_RDONLY, &s), 0);
    EXPECT_EQ(__mvS_Fork_Has_moov(s), 1);
}

TEST_F(Fork, NewIdsStartAt296AboveTheHighestSeen)
{
    MVresourceFork* fork = open(buildResourceFile({{kPict, 128, false, "", {1}, 0}}), O_RDWR);
    ASSERT_NE(fork, nullptr);
    MVresourceEntry e{kPict, MV_RS_NEW_ID, 0, 0};
    ASSERT_EQ(__mvputrsent(fork, &e, "a", MV_RS_REPLACE, 1, nullptr, s), 0);
    // The highest id in the file is 128, below the starting value, so the first new id is 296
    // itself. The call stores the chosen id in the entry.
    EXPECT_EQ(e._id, 296);
    // The entry now holds 296; without this reset the second put would replace that resource
    // instead of adding another.
    e._id = MV_RS_NEW_ID;
    ASSERT_EQ(__mvputrsent(fork, &e, "b", MV_RS_REPLACE, 1, nullptr, s), 0);
    EXPECT_EQ(e._id, 297);
    std::vector<MVresourceEntry> all = entries(fork);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]._id, 297);  // added in memory: in front of those read
    EXPECT_EQ(all[2]._id, 128);
}

TEST_F(Fork, NewTypesGoFirstAndSurviveAReopen)
{
    MVresourceFork* fork = open(buildResourceFile(kSample), O_RDWR);
    ASSERT_NE(fork, nullptr);
    MVresourceEntry e{kPict, 1000, 0, 0};
    ASSERT_EQ(__mvputrsent(fork, &e, "pic", MV_RS_REPLACE, 3, "Poster", s), 0);
    ASSERT_EQ(__mvsyncrs(fork, s), 0);
    std::vector<TestResource> expected = {{kPict, 1000, true, "Poster", bytesOf("pic"), 0xFF}};
    // The new type comes before the types read from the file. A resource the fork adds itself is
    // expected with 0xFF in its last member, while those read keep their 0.
    expected.insert(expected.end(), kSample.begin(), kSample.end());
    EXPECT_EQ(readBytes(side), buildResourceFile(expected));
}

TEST_F(Fork, PartialReadsKeepTheWholeResource)
{
    std::vector<unsigned char> big(5000);
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<unsigned char>(i * 7);
    MVresourceFork* fork = open(buildResourceFile({{kMoov, 1, false, "", big, 0}}), O_RDWR);
    ASSERT_NE(fork, nullptr);
    MVresourceEntry e = entries(fork)[0];
    std::vector<unsigned char> out(5000);
    // Copies out 1000 of the 5000 bytes. The next read must still deliver all of them, so a short
    // read may not shrink the block the fork holds.
    EXPECT_EQ(__mvreadrsdata(fork, &e, out.data(), 1000, nullptr, 0, s), 1000);
    EXPECT_EQ(__mvreadrsdata(fork, &e, out.data(), 5000, nullptr, 0, s), 5000);
    EXPECT_EQ(out, big);
    // Appending to it keeps what was read from the file.
    ASSERT_EQ(__mvputrsent(fork, &e, "++", MV_RS_APPEND, 2, nullptr, s), 0);
    // The put updates the caller's entry as well: 5000 bytes read plus 2 appended.
    EXPECT_EQ(e._size, 5002);
}

TEST_F(Fork, AppendingToDataNotReadYetReadsItFirst)
{
    MVresourceFork* fork = open(buildResourceFile(kSample), O_RDWR);
    ASSERT_NE(fork, nullptr);
    // Type and id are enough to find the resource; the size of 0 given here does not matter. Its
    // block is still unread, so the append has to load "second" first: 6 + 5 = 11 bytes.
    MVresourceEntry e{kMoov, 129, 0, 0};
    ASSERT_EQ(__mvputrsent(fork, &e, "+more", MV_RS_APPEND, 5, nullptr, s), 0);
    // Starts zeroed, so the 11 bytes read into it can be compared as a terminated string.
    char out[32] = {};
    EXPECT_EQ(__mvreadrsdata(fork, &e, out, sizeof out, nullptr, 0, s), 11);
    EXPECT_EQ(std::string(out), "second+more");
    EXPECT_EQ(__mvputrsent(fork, &e, "x", 77, 1, nullptr, s), -1);  // unknown mode
}

TEST_F(Fork, RemovingResources)
{
    MVresourceFork* fork = open(buildResourceFile(kSample), O_RDWR);
    ASSERT_NE(fork, nullptr);
    MVresourceEntry text{kText, -3, 0, 0};
    ASSERT_EQ(__mvrmrsent(fork, &text), 0);  // the only TEXT resource: the type goes too
    MVresourceEntry named{kMoov, 128, 0, 0};
    ASSERT_EQ(__mvrmrsent(fork, &named), 0);
    errno = 0;
    EXPECT_EQ(__mvrmrsent(fork, &named), -1);
    EXPECT_EQ(errno, ENOENT);
    ASSERT_EQ(__mvsyncrs(fork, s), 0);
    std::vector<unsigned char> file = readBytes(side);
    EXPECT_EQ(file, buildResourceFile({kSample[1]}));
    // The field at offset 12 is the map length. One type and one unnamed reference remain, which
    // makes 50 bytes with no name bytes after them.
    EXPECT_EQ(get32(file, 12), 30u + 8 + 12);  // both names left the name list
}

TEST_F(Fork, ReadOnlyForksRefuseChanges)
{
    MVresourceFork* fork = open(buildResourceFile(kSample), O_RDONLY);
    ASSERT_NE(fork, nullptr);
    MVresourceEntry e{kMoov, 128, 0, 0};
    errno = 0;
    EXPECT_EQ(__mvputrsent(fork, &e, "x", MV_RS_REPLACE, 1, nullptr, s), -1);
    EXPECT_EQ(errno, EBADF);
    __mvS_SetRForkInfo(s, kMoov, 128, nullptr);
    // The storage call reports the refusal through mvGetErrno, whereas the entry call above
    // reports it through errno.
    EXPECT_EQ(__mvS_Write(s, "x", 1), -1);
    EXPECT_EQ(mvGetErrno(), EBADF);
    EXPECT_EQ(readBytes(side), buildResourceFile(kSample));
}

TEST_F(Fork, MoovResourcesReadIntoMemoryStorages)
{
    MVresourceFork* fork = open(buildResourceFile(kSample), O_RDONLY);
    ASSERT_NE(fork, nullptr);
    // Without an id the first moov resource is taken, here 128. With one, exactly that resource is
    // read.
    struct Case {
        bool withId;
        int16_t id;
        int16_t found;
        const char* data;
    } cases[] = {{false, 0, 128, "movie atom bytes"},
                 {true, 0, 128, "movie atom bytes"},
                 {true, 129, 129, "second"}};
    for (const Case& c : cases) {
        // Restarts the iteration so that no case depends on where the one before it stopped.
        __mvsetrsent(fork);
        int16_t id = c.id;
        MVstorage* memory = nullptr;
        void* buffer = nullptr;
        ASSERT_EQ(__mvS_ReadRSFork(s, c.withId ? &id : nullptr, &memory, &buffer), 0);
        if (c.withId) {
            EXPECT_EQ(id, c.found);
        }
        std::string expected = c.data;
        std::string got(expected.size(), '\0');
        ASSERT_EQ(__mvS_Read(memory, got.data(), static_cast<int>(got.size())), 0);
        EXPECT_EQ(got, expected);
        __mvS_Destroy(memory);
        // The caller owns the buffer behind the memory storage and frees it only after the storage
        // that reads from it is gone.
        std::free(buffer);
    }
    __mvsetrsent(fork);
    int16_t id = 5;
    MVstorage* memory = nullptr;
    void* buffer = nullptr;
    EXPECT_EQ(__mvS_ReadRSFork(s, &id, &memory, &buffer), -1);
}

TEST_F(Fork, DetachingAndPuttingBackTheFork)
{
    MVresourceFork* fork = open(buildResourceFile(kSample), O_RDWR);
    ASSERT_NE(fork, nullptr);
    // The query value returns the attached fork and leaves it in place; any other value is
    // attached instead, and the previous fork is returned.
    EXPECT_EQ(__mvS_SetStorageRptr(s, MV_RFORK_QUERY), fork);
    EXPECT_EQ(__mvS_SetStorageRptr(s, nullptr), fork);
    ASSERT_EQ(__mvS_Write(s, "plain", 5), 0);  // goes to the data fork now
    // The write starts at offset 0 of the data fork and covers "data " including the blank, so the
    // last four letters stay.
    EXPECT_EQ(readBytes(movie), bytesOf("plainfork"));
    EXPECT_EQ(__mvS_SetStorageRptr(s, fork), nullptr);
    EXPECT_EQ(__mvS_Dual_Fork(s), fork);
}

// Damaged side files: the movie opens without a fork, nothing crashes.
TEST_F(Fork, DamagedSideFilesGiveNoFork)
{
    const std::vector<unsigned char> good = buildResourceFile(kSample);
    // The header holds the offset of the map at byte 4; the cases below place their damage
    // relative to it.
    const size_t map = get32(good, 4);
    // Returns a copy of the good file with some bytes overwritten and the length unchanged, so
    // each case has a single defect.
    auto with = [&](size_t at, std::vector<unsigned char> bytes) {
        std::vector<unsigned char> v = good;
        for (size_t i = 0; i < bytes.size(); ++i) v[at + i] = bytes[i];
        return v;
    };
    // In the map, the type count is at 28 and the two 8-byte type entries start at 30, each with
    // its reference list offset at +6. The first reference follows at 30 + 16, with the name
    // offset at +2 and the 3-byte data offset at +5. Byte 256 of the file starts the length of the
    // first resource.
    struct Case {
        const char* what;
        std::vector<unsigned char> file;
    } cases[] = {
        {"shorter than a header", std::vector<unsigned char>(good.begin(), good.begin() + 10)},
        {"map cut off", std::vector<unsigned char>(good.begin(), good.end() - 5)},
        {"map offset past the end", with(4, {0x7F, 0, 0, 0})},
        {"map length too small", with(12, {0, 0, 0, 4})},
        {"type count past the map", with(map + 28, {0x40, 0})},
        {"reference list past the map", with(map + 30 + 6, {0x7F, 0})},
        {"name past the map", with(map + 30 + 16 + 2, {0x7F, 0})},
        {"data offset past the data", with(map + 30 + 16 + 5, {0x7F, 0, 0})},
        {"data length past the data", with(256, {0x7F, 0xFF, 0xFF, 0xFF})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (s) __mvS_Destroy(s);
        s = nullptr;
        mvClearErrno();
        testing::internal::CaptureStderr();
        MVresourceFork* fork = open(c.file, O_RDONLY);
        testing::internal::GetCapturedStderr();
        // open returns null for a failed movie as well, so this check proves that the movie did
        // open and only the fork is absent.
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(fork, nullptr);
        EXPECT_EQ(mvGetErrno(), 0);
    }
}

}  // namespace
