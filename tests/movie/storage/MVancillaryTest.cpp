/*
 * Reads, rewrites and appends the fixed-size Finder-information records that a directory keeps for
 * its movies in one .HSancillary file. The fixture builds that file with two records and remembers
 * its bytes. Tests that open a movie then compare the whole file with an edited copy of those
 * bytes, so a stray write anywhere in it shows up.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>

#include "movie/internal/MVresourceFork.h"
#include "movie/internal/MVstorage.h"
#include "tests/movie/storage/ResourceForkBuilder.h"
#include "tests/movie/storage/TempDir.h"

namespace {

// The fill byte covers everything not set here, which lets a comparison notice changes outside the
// known fields. A long name must stay within 31 characters so that the 32-byte field keeps its
// ending zero.
std::vector<unsigned char> record(const std::string& longName, const char (&type)[5],
                                  unsigned char fill)
{
    std::vector<unsigned char> r(MV_ANCILLARY_RECORD_SIZE, fill);
    put32(r, 8, fourcc(type));
    put32(r, 12, fourcc("CRTR"));
    std::memset(r.data() + 254, 0, 32);
    std::memcpy(r.data() + 254, longName.data(), longName.size());
    return r;
}

struct Ancillary : ::testing::Test {
    TempDir dir;
    MVstorage* s = nullptr;
    std::vector<unsigned char> table;
    // Each movie stands for one case: clip.mov has a record and a fork file, a.mov has a record
    // but no fork file, and z.mov has neither.
    void SetUp() override
    {
        for (const char* name : {"a.mov", "clip.mov", "z.mov"})
            writeBytes(dir.file(name), bytesOf("data"));
        std::filesystem::create_directory(dir.file(".HSResource"));
        // An empty side file is enough for the storage to have a fork, which the record calls
        // need.
        writeBytes(dir.file(".HSResource/clip.mov"), {});
        for (auto r : {record("a.mov", "TEXT", 1), record("clip.mov", "MPEG", 2)})
            table.insert(table.end(), r.begin(), r.end());
        writeBytes(dir.file(".HSancillary"), table);
    }
    // The storage is null when a test opened none or the open failed.
    void TearDown() override
    {
        if (s) __mvS_Destroy(s);
    }
};

TEST_F(Ancillary, FinderInfoChangesTheRecordInPlace)
{
    ASSERT_EQ(__mvS_CreateWithFile(dir.file("clip.mov").c_str(), O_RDWR, &s), 0);
    ASSERT_NE(__mvS_Dual_Fork(s), nullptr);
    MVancillaryRecord r;
    ASSERT_EQ(__mvreadaidata(__mvS_Dual_Fork(s), &r, s), 0);
    EXPECT_EQ(__mvAI_GetType(&r), fourcc("MPEG"));
    EXPECT_EQ(__mvAI_GetLongName(&r), "clip.mov");

    ASSERT_EQ(__mvS_SetFinderInfo(s, fourcc("MooV"), fourcc("TVOD")), 0);
    std::vector<unsigned char> expected = table;
    // Records are 300 bytes, so the second one, for clip.mov, starts at 300: its type is at 308
    // and its creator at 312.
    put32(expected, 300 + 8, fourcc("MooV"));
    put32(expected, 300 + 12, fourcc("TVOD"));
    EXPECT_EQ(readBytes(dir.file(".HSancillary")), expected);
}

TEST_F(Ancillary, AFileWithoutARecordKeepsNone)
{
    // Gives z.mov a fork, so the failure below comes from the missing record and not from a
    // missing fork.
    writeBytes(dir.file(".HSResource/z.mov"), {});
    ASSERT_EQ(__mvS_CreateWithFile(dir.file("z.mov").c_str(), O_RDWR, &s), 0);
    EXPECT_EQ(__mvS_SetFinderInfo(s, fourcc("MooV"), fourcc("TVOD")), -1);
    EXPECT_EQ(readBytes(dir.file(".HSancillary")), table);

    // A record written for it goes at the end.
    MVancillaryRecord r;
    std::vector<unsigned char> fresh = record("z.mov", "MooV", 3);
    std::memcpy(r._bytes, fresh.data(), fresh.size());
    // Unlike setting the Finder information, writing a whole record adds one when the name has
    // none.
    ASSERT_EQ(__mvwriteaidata(__mvS_Dual_Fork(s), &r, s), 0);
    std::vector<unsigned char> expected = table;
    expected.insert(expected.end(), fresh.begin(), fresh.end());
    EXPECT_EQ(readBytes(dir.file(".HSancillary")), expected);
}

// Having no fork counts as success with nothing to do, even though a.mov does have a record in the
// table.
TEST_F(Ancillary, WithoutAForkNothingIsChanged)
{
    ASSERT_EQ(__mvS_CreateWithFile(dir.file("a.mov").c_str(), O_RDWR, &s), 0);
    EXPECT_EQ(__mvS_Dual_Fork(s), nullptr);
    EXPECT_EQ(__mvS_SetFinderInfo(s, fourcc("MooV"), fourcc("TVOD")), 0);
    EXPECT_EQ(readBytes(dir.file(".HSancillary")), table);
}

// The dump works from the record's bytes alone, so no movie is opened.
TEST_F(Ancillary, DumpShowsTypeAndCreator)
{
    MVancillaryRecord r;
    std::vector<unsigned char> bytes = record("clip.mov", "MooV", 0);
    std::memcpy(r._bytes, bytes.data(), bytes.size());
    testing::internal::CaptureStdout();
    __mvdumpaient(&r);
    std::string dump = testing::internal::GetCapturedStdout();
    EXPECT_NE(dump.find("      type: `MooV', creator: `CRTR'"), std::string::npos);
    EXPECT_NE(dump.find("clip.mov"), std::string::npos);
}

}  // namespace
