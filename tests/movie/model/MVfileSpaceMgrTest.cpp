/*
 * Tests two helpers of a movie: the unordered set that holds track pointers, and the manager that
 * decides where media data goes in the movie's file. The file space tests enter chunks in a
 * track's directory, ask for room at the front of the file, and then check three things together:
 * the chunk offsets, the next write location and the bytes on disk. These have to agree, since a
 * moved block is found only through its directory entry.
 */
#include <numeric>
#include <vector>

#include "tests/movie/support/MovieFixture.h"

namespace {

TEST(IndexSet, RemovalMovesTheLastElementIntoTheGap)
{
    MVindexSet* set = nullptr;
    ASSERT_EQ(__mvIS_Create(&set), 0);
    std::vector<MVtrack*> tracks(10);
    for (size_t i = 0; i < tracks.size(); ++i) {
        // Invented, distinct addresses. The test only compares them, and no track record stands
        // behind them.
        tracks[i] = reinterpret_cast<MVtrack*>(0x1000 + 16 * i);
        ASSERT_EQ(__mvIS_Add(set, tracks[i]), 0);
    }
    EXPECT_EQ(__mvIS_Size(set), 10);
    // The room runs ahead of the size: ten elements sit in space for sixteen.
    EXPECT_EQ(set->_room, 16);
    // The gap is filled from the end, so order isn't kept and an index held across a removal may
    // name another element.
    ASSERT_EQ(__mvIS_Remove(set, tracks[0]), 0);
    EXPECT_EQ(__mvIS_Elem(set, 0), tracks[9]);
    EXPECT_EQ(__mvIS_Elem(set, 1), tracks[1]);
    mvClearErrno();
    EXPECT_EQ(__mvIS_Remove(set, tracks[0]), -1);
    EXPECT_EQ(mvGetErrno(), MV_BAD_ID);
    // Index 9 was valid before the removal. With nine elements left it is past the end.
    EXPECT_EQ(__mvIS_Elem(set, 9), nullptr);
    EXPECT_EQ(mvGetErrno(), MV_INTERNAL);
    EXPECT_EQ(__mvIS_Add(nullptr, tracks[0]), -1);
    __mvIS_Destroy(set);
}

// The manager belongs to the movie, so the fixture only borrows it. The base SetUp has to run
// before the movie is made.
struct FileSpace : MovieFixture {
    MVmovie* movie = nullptr;
    MVtrack* track = nullptr;
    MVfileSpaceMgr* space = nullptr;
    void SetUp() override
    {
        MovieFixture::SetUp();
        movie = newMovie();
        track = addImage(movie);
        space = movie->_fileSpace;
    }
    // Enters offsets and sizes in the track's directory without writing media bytes. A test that
    // checks moved data writes the file itself first.
    void blocks(std::initializer_list<std::pair<int64_t, uint32_t>> list)
    {
        for (const auto& b : list)
            ASSERT_EQ(__mvDL_InitDirEntry(__mvT_DirList(track), 1, b.first, b.second, 0, 1, 10, 0),
                      0);
    }
    std::vector<int64_t> offsets() const
    {
        std::vector<int64_t> out;
        const MVdirList* dir = __mvT_DirList(track);
        for (int i = 0; i < dir->_count; ++i) out.push_back(dir->_entries[i]._offset);
        return out;
    }
};

TEST_F(FileSpace, LocationsStayOnMultiplesOfEight)
{
    // Locations are rounded up, so 13 becomes 16 while 16 stays. The last case shows that rounding
    // keeps the bits above 32.
    struct Case {
        int64_t set, expected;
    } cases[] = {{13, 16}, {16, 16}, {0, 0}, {int64_t(5) << 32 | 1, (int64_t(5) << 32) + 8}};
    for (const Case& c : cases) {
        __mvFM_SetLocationToWrite(space, c.set);
        EXPECT_EQ(__mvFM_GetLocationToWrite(space), c.expected) << c.set;
        EXPECT_EQ(__mvFM_FileLength(space), c.expected);
    }
    __mvFM_SetLocationToWrite(space, 0);
    int64_t offset = -1;
    // The block gets the current location, and the next one follows at 10 rounded up to 16. A size
    // of zero is refused.
    ASSERT_EQ(__mvFM_Alloc(space, 10, &offset), 0);
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(__mvFM_GetLocationToWrite(space), 16);
    EXPECT_EQ(__mvFM_Alloc(space, 0, &offset), -1);
    EXPECT_EQ(mvGetErrno(), MV_INTERNAL);
    // Setting the restore size moves the write location too, here from 21 up to 24.
    __mvFM_SetRestoreFileSize(space, 21);
    EXPECT_EQ(__mvFM_GetLocationToWrite(space), 24);
}

TEST_F(FileSpace, MakingRoomMovesWholeBlocksUpToTheNextKeptOne)
{
    std::vector<unsigned char> bytes(352);
    std::iota(bytes.begin(), bytes.end(), 0);
    writeBytes(fileOf(movie), bytes);
    blocks({{0, 100}, {100, 100}, {300, 50}});
    ASSERT_EQ(__mvFM_GetLocationToWrite(space), 352);
    // The first 150 bytes touch the blocks at 0 and 100, and both move whole to the write
    // location, 352. The block at 300 is out of the way and stays.
    ASSERT_EQ(__mvFM_EnsureDirSpace(space, 150), 0);
    EXPECT_EQ(offsets(), (std::vector<int64_t>{352, 452, 300}));
    EXPECT_EQ(__mvFM_GetLocationToWrite(space), 656);
    std::vector<unsigned char> now = readBytes(fileOf(movie));
    // The 300 bytes up to the kept block are copied in one run, including the unused 200 to 299,
    // so the file ends at 352 + 300 = 652. The write location rounds that up to 656.
    ASSERT_EQ(now.size(), 652u);
    EXPECT_TRUE(std::equal(now.begin() + 352, now.end(), bytes.begin()));
}

TEST_F(FileSpace, NothingMovesWhenNoBlockIsInTheWay)
{
    // The block starts at 160, behind the 150 bytes asked for.
    blocks({{160, 8}});
    int64_t before = __mvFM_GetLocationToWrite(space);
    ASSERT_EQ(__mvFM_EnsureDirSpace(space, 150), 0);
    EXPECT_EQ(offsets(), (std::vector<int64_t>{160}));
    EXPECT_EQ(__mvFM_GetLocationToWrite(space), before);
}

TEST_F(FileSpace, AMovieWithoutBlocksOnlyMovesTheWriteLocation)
{
    ASSERT_EQ(__mvFM_EnsureDirSpace(space, 1001), 0);
    EXPECT_EQ(__mvFM_GetLocationToWrite(space), 1008);
}

TEST_F(FileSpace, MovedDataLandsBehindTheSpaceAskedFor)
{
    // The data ends before the space asked for.
    writeBytes(fileOf(movie), std::vector<unsigned char>(50, 7));
    blocks({{0, 50}});
    ASSERT_EQ(__mvFM_GetLocationToWrite(space), 56);
    ASSERT_EQ(__mvFM_EnsureDirSpace(space, 199), 0);
    // The write location 56 lies inside the 199 bytes asked for, so the block can't go there. It
    // goes to 199 rounded up to 200 and ends at 250, which makes the next write location 256.
    EXPECT_EQ(offsets(), (std::vector<int64_t>{200}));
    EXPECT_EQ(__mvFM_GetLocationToWrite(space), 256);
    std::vector<unsigned char> now = readBytes(fileOf(movie));
    ASSERT_EQ(now.size(), 250u);
    EXPECT_EQ(now[200], 7);
}

TEST_F(FileSpace, OverlappingCopiesKeepTheirSource)
{
    std::vector<unsigned char> bytes(64);
    std::iota(bytes.begin(), bytes.end(), 0);
    writeBytes(fileOf(movie), bytes);
    // Source 0 to 47 and target 16 to 63 overlap. A plain front-to-back copy would overwrite bytes
    // 16 to 47 before reading them.
    ASSERT_EQ(__mvFM_CopyData(space, 0, 16, 48), 0);
    std::vector<unsigned char> now = readBytes(fileOf(movie));
    EXPECT_TRUE(std::equal(now.begin() + 16, now.begin() + 64, bytes.begin()));
}

TEST_F(FileSpace, RestoreTruncatesOnlyWritableFiles)
{
    writeBytes(fileOf(movie), std::vector<unsigned char>(100, 1));
    __mvFM_SetRestoreFileSize(space, 40);
    ASSERT_EQ(__mvFM_RestoreFile(space), 0);
    EXPECT_EQ(bytesOf(movie).size(), 40u);

    MVmovie* readOnly = newMovie(O_RDONLY);
    writeBytes(fileOf(readOnly), std::vector<unsigned char>(100, 1));
    __mvFM_SetRestoreFileSize(readOnly->_fileSpace, 40);
    // On a read-only file the call still reports success but leaves the length alone.
    ASSERT_EQ(__mvFM_RestoreFile(readOnly->_fileSpace), 0);
    EXPECT_EQ(bytesOf(readOnly).size(), 100u);
}

}  // namespace
