/*
 * Checks a track's chunk list: how times map to chunks, samples and key chunks, what appending and
 * copying record, and where chunk bytes lie in storage. The fixture gives each test a movie with
 * one image track and that track's list. Timing tests enter chunks without writing their data,
 * while data tests write bytes and read them back. Copy tests send the list to a track of another
 * movie, either referring to the first movie's storage or taking the bytes along. Lookups leave a
 * cursor in the list, so some tests depend on the order of their calls.
 */
#include <cstring>
#include <vector>

#include "tests/movie/support/MovieFixture.h"

namespace {

// The image track comes with one data-parameter entry, so chunks can name index 0 from the start.
struct DirList : MovieFixture {
    MVmovie* movie = nullptr;
    MVtrack* track = nullptr;
    MVdirList* dir = nullptr;
    void SetUp() override
    {
        MovieFixture::SetUp();
        movie = newMovie();
        track = addImage(movie);
        dir = __mvT_DirList(track);
    }
    // Chunks of (frames, duration, frame type), said to lie in the file.
    void chunks(std::initializer_list<std::tuple<int, int64_t, int>> list)
    {
        // Each chunk gets the same offset 8 and size 4, since tests using this helper alone look
        // at times and counts. A failed assertion leaves only the helper; the test itself goes on.
        for (const auto& c : list)
            ASSERT_EQ(__mvDL_InitDirEntry(dir, std::get<0>(c), 8, 4, 0, std::get<2>(c),
                                          std::get<1>(c), 0),
                      0);
    }
    // Folds the answer and the error into one number: a boundary is zero or more, a failure is the
    // negated error code. Direction 0 looks forward and 1 backward; type 0 asks for samples, 1 for
    // key chunks and 2 for chunks.
    int64_t boundary(int64_t t, int direction, int type)
    {
        int64_t b = -99;
        return __mvDL_GetBoundary(dir, t, direction, type, &b) == 0 ? b : -mvGetErrno();
    }
};

TEST_F(DirList, EmptyList)
{
    EXPECT_EQ(__mvDL_SeekToTime(dir, 0), 0);
    EXPECT_EQ(dir->_cursor, 0);
    // In an empty list time 0 is also the end, and the end answers with the chunk count, here 0. A
    // negative time is an error.
    EXPECT_EQ(__mvDL_TimeToDataIndex(dir, 0), 0);
    EXPECT_EQ(__mvDL_TimeToDataIndex(dir, -1), -1);
    // Looking forward for a sample fails at the end of the list, while looking backward from 0, or
    // forward for a chunk, stays at 0.
    EXPECT_EQ(boundary(0, 0, 0), -MV_TIME_OUT_OF_RANGE);
    EXPECT_EQ(boundary(0, 1, 0), 0);
    EXPECT_EQ(boundary(0, 0, 2), 0);
}

TEST_F(DirList, SampleAndChunkBoundaries)
{
    // Chunks [0,30) of 3 frames, [30,40) of 1, [40,60) of 2.
    chunks({{3, 30, 1}, {1, 10, 0}, {2, 20, 0}});
    // Samples split their chunk evenly, so the first chunk has them at 0, 10 and 20. Both
    // directions skip the time asked about: backward from 30 gives 20, and forward from 30 by
    // chunks gives 40. At the edges, backward from 0 stays at 0 and forward by chunks past the end
    // gives the end, 60, but forward by samples from 60 is an error.
    struct Case {
        int64_t t;
        int direction, type;
        int64_t expected;  // negative: that error
    } cases[] = {
        {0, 0, 0, 10},   {5, 0, 0, 10},   {29, 0, 0, 30},  {45, 0, 0, 50},
        {60, 0, 0, -MV_TIME_OUT_OF_RANGE}, {-1, 0, 0, -MV_TIME_OUT_OF_RANGE},
        {0, 1, 0, 0},    {25, 1, 0, 20},  {30, 1, 0, 20},  {40, 1, 0, 30},
        {60, 1, 0, 50},  {61, 1, 0, -MV_TIME_OUT_OF_RANGE},
        {5, 0, 2, 30},   {30, 0, 2, 40},  {60, 0, 2, 60},  {70, 0, 2, 60},
        {5, 1, 2, 0},    {35, 1, 2, 30},  {30, 1, 2, 0},   {40, 1, 2, 30},
        {60, 1, 2, 40},  {0, 1, 2, 0},
        {5, 2, 0, -MV_BAD_PARAM}, {5, 0, 3, -MV_BAD_BOUNDARY_TYPE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(boundary(c.t, c.direction, c.type), c.expected)
            << "t " << c.t << " direction " << c.direction << " type " << c.type;
    EXPECT_EQ(__mvDL_TimeToDataIndex(dir, 60), 3);
    EXPECT_EQ(__mvDL_TimeToSampleNum(dir, 25), 2);
    // The chunks before 40 hold 3 + 1 frames and 45 lies in the first frame of the third chunk, so
    // the sample number is 4. Times past the end give the total, 6.
    EXPECT_EQ(__mvDL_TimeToSampleNum(dir, 45), 4);
    EXPECT_EQ(__mvDL_TimeToSampleNum(dir, 99), 6);
}

TEST_F(DirList, KeySampleBoundaries)
{
    // A key chunk of 3 frames [0,30), a difference chunk [30,40), a key
    // chunk of 2 frames [40,60), then a difference chunk [60,70).
    chunks({{3, 30, 1}, {1, 10, 0}, {2, 20, 1}, {1, 10, 0}});
    // Forward does not always mean later here: 10 is the middle sample of its chunk, and the
    // answer is 0. From 50, the last sample of the second key chunk, the search moves on and finds
    // none.
    EXPECT_EQ(boundary(10, 0, 1), 0);  // an earlier sample of a key chunk: its own start
    EXPECT_EQ(boundary(30, 0, 1), 40);
    EXPECT_EQ(boundary(50, 0, 1), -MV_TIME_OUT_OF_RANGE);  // no key chunk after it
    EXPECT_EQ(boundary(45, 1, 1), 40);
    EXPECT_EQ(boundary(35, 1, 1), 0);
    EXPECT_EQ(boundary(0, 1, 1), 0);
    // Counts the key chunks, not the five frames in them.
    EXPECT_EQ(__mvDL_CalcNumKeyFrames(dir), 2);
    EXPECT_EQ(__mvDL_IsKeyFrameAtTime(dir, 35), 0);
    EXPECT_EQ(__mvDL_IsKeyFrameAtTime(dir, 45), 1);
    EXPECT_EQ(__mvDL_IsKeyFrameAtTime(dir, 70), -1);
    // Chunk lengths differ, but each frame lasts 10 units: 30 / 3, 10 / 1, 20 / 2 and 10 / 1.
    EXPECT_EQ(__mvDL_IsConstantDuration(dir), 1);
}

TEST_F(DirList, CursorSeeksEitherWay)
{
    chunks({{1, 10, 1}, {2, 0, 1}, {1, 10, 1}, {4, 40, 1}});
    // The times jump back and forth so that the cursor has to move both ways from wherever the
    // previous lookup left it.
    for (int64_t t : {55, 5, 25, 10, 59, 0, 40}) {
        int i = __mvDL_TimeToDataIndex(dir, t);
        // Read before any other call on the list, so that it is the time this lookup left.
        int64_t cursorTime = dir->_cursorTime;
        // The zero-length chunk 1 is never the answer.
        int expected = t < 10 ? 0 : t < 20 ? 2 : 3;
        EXPECT_EQ(i, expected) << t;
        EXPECT_EQ(cursorTime, __mvDL_DataIndexToTime(dir, i));
    }
    // The zero-length chunk takes no time, but its two frames count: 1 + 2 + 1 = 4 frames come
    // before chunk 3.
    EXPECT_EQ(__mvDL_DataIndexToFrame(dir, 3), 4);
    // The index one past the last chunk is allowed and gives the end of the list, 60. The next one
    // is an error.
    EXPECT_EQ(__mvDL_DataIndexToTime(dir, 4), 60);
    EXPECT_EQ(__mvDL_DataIndexToTime(dir, 5), -1);
    EXPECT_EQ(mvGetErrno(), MV_PARAM_OUT_OF_RANGE);
    EXPECT_EQ(__mvDL_SeekToFrame(dir, 5), 0);
    EXPECT_EQ(dir->_cursor, 3);
}

TEST_F(DirList, AppendsCheckTheirDataParameterIndexAndDuration)
{
    ASSERT_EQ(__mvDL_GetNumDataParams(dir), 1);
    chunks({{1, 10, 1}, {1, 10, 1}});
    int64_t start = 0;
    const unsigned char bytes[4] = {1, 2, 3, 4};
    struct Case {
        int index;
        // With one parameter entry, indices 1 and -1 name nothing. The last case has a good index
        // but no duration.
        int64_t duration;
    } refused[] = {{1, 10}, {-1, 10}, {0, 0}};
    for (const Case& c : refused) {
        mvClearErrno();
        EXPECT_EQ(__mvDL_AddSamples(dir, 1, 4, bytes, c.index, 1, c.duration, &start), -1);
        EXPECT_EQ(mvGetErrno(), MV_BAD_PARAM);
        // Only the bad indices are tried here, because a listed chunk, unlike appended samples,
        // may have a duration of 0, as CursorSeeksEitherWay uses.
        if (c.duration) {
            EXPECT_EQ(__mvDL_InitDirEntry(dir, 1, 0, 4, c.index, 1, 10, 0), -1);
        }
    }
    EXPECT_EQ(__mvDL_GetNumDataIndex(dir), 2);
    EXPECT_EQ(__mvDL_GetDuration(dir), 20);
    // A file's chunk whose frames or duration the list's totals cannot
    // hold, or that counts backwards, is refused.
    const struct {
        int32_t frames;
        int64_t duration;
    } overflowing[] = {{INT32_MAX, 10}, {1, INT64_MAX}, {-1, 10}, {1, -10}};
    // The two chunks above already total 2 frames and 20 units, so adding INT32_MAX frames or
    // INT64_MAX units would overflow. The counts checked afterwards show that a refused entry
    // leaves the totals alone.
    for (const auto& c : overflowing) {
        mvClearErrno();
        EXPECT_EQ(__mvDL_InitDirEntry(dir, c.frames, 0, 4, 0, 1, c.duration, 0), -1);
        EXPECT_EQ(mvGetErrno(), MV_PARAM_OUT_OF_RANGE);
    }
    EXPECT_EQ(__mvDL_GetNumDataIndex(dir), 2);
    EXPECT_EQ(__mvDL_GetDuration(dir), 20);
    // Entries are counted apart from chunks: index 1 names no entry here
    // although chunk 1 exists.
    EXPECT_EQ(__mvDL_SetDataParamsEntry(dir, 1, __mvT_GetParams(track)), -1);
    EXPECT_EQ(mvGetErrno(), MV_PARAM_OUT_OF_RANGE);
    EXPECT_EQ(__mvDL_GetDataParamsByIndex(dir, 1), nullptr);
}

TEST_F(DirList, WrittenDataReadsBackAndMovesTheWriteLocation)
{
    MVfileSpaceMgr* space = movie->_fileSpace;
    __mvFM_SetLocationToWrite(space, 100);
    const unsigned char frame[5] = {9, 8, 7, 6, 5};
    int64_t start = -1;
    ASSERT_EQ(__mvDL_AddSamples(dir, 1, 5, frame, 0, 5, 10, &start), 0);
    EXPECT_EQ(start, 0);
    ASSERT_EQ(__mvDL_AddSamples(dir, 1, 5, frame, 0, 1, 10, &start), 0);
    EXPECT_EQ(start, 10);
    int64_t offset = 0;
    ASSERT_EQ(__mvDL_GetDataOffset(dir, 1, &offset), 0);
    EXPECT_EQ(offset, 112);
    // The write location moves to the next multiple of 8 after a chunk: the second one starts at
    // 112, ends at 117 and leaves 120.
    EXPECT_EQ(__mvFM_GetLocationToWrite(space), 120);
    // The frame type keeps its low two bits.
    EXPECT_EQ(__mvDL_FrameTypeAtTime(dir, 0), 1);
    unsigned char back[5] = {};
    EXPECT_EQ(__mvDL_ReadData(dir, 1, 4, back), -1);
    EXPECT_EQ(mvGetErrno(), MV_BUFFER_TOO_SMALL);
    ASSERT_EQ(__mvDL_ReadData(dir, 1, 5, back), 0);
    EXPECT_EQ(std::memcmp(back, frame, 5), 0);
    // A reference past the write location moves it there.
    ASSERT_EQ(__mvDL_InitDirEntry(dir, 1, 200, 3, 0, 1, 10, 0), 0);
    // 200 + 3 is 203, rounded up to 208.
    EXPECT_EQ(__mvFM_GetLocationToWrite(space), 208);
    uint32_t size = 0;
    int params = 0, key = 0;
    int32_t frames = 0;
    // Index 3 is the chunk count. It is refused here, although __mvDL_DataIndexToTime accepts the
    // count as the end.
    EXPECT_EQ(__mvDL_GetDataInfo(dir, 3, &size, &params, &key, &frames), -1);
    EXPECT_EQ(mvGetErrno(), MV_BAD_PARAM);
    ASSERT_EQ(__mvDL_GetDataInfo(dir, 2, &size, &params, &key, &frames), 0);
    EXPECT_EQ(size, 3u);
}

TEST_F(DirList, FirstWriteMakesEntryZeroFromTheTrack)
{
    // A track made by the movie alone has no data-parameter entry.
    Params params;
    dmSetImageDefaults(params, 2, 2, DM_PACKING_RGBX);
    MVtrack* bare = nullptr;
    ASSERT_EQ(__mvMV_AddTrack(movie, DM_IMAGE, params, nullptr, &bare), 0);
    MVdirList* list = __mvT_DirList(bare);
    ASSERT_EQ(__mvDL_GetNumDataParams(list), 0);
    int64_t start = 0;
    const unsigned char frame[16] = {};
    // Index 0 is accepted although the list has no entries yet: the write makes that entry from
    // the track's own parameters.
    ASSERT_EQ(__mvDL_AddSamples(list, 1, 16, frame, 0, 1, 10, &start), 0);
    ASSERT_EQ(__mvDL_GetNumDataParams(list), 1);
    DMparams* entry = __mvDL_GetDataParamsByIndex(list, 0);
    EXPECT_EQ(dmParamsGetNumElems(entry), 9);
    EXPECT_EQ(dmParamsGetInt(entry, DM_IMAGE_WIDTH), 2);
}

TEST_F(DirList, CopiedDurationsFollowRunTotalsAndNeverReachZero)
{
    chunks({{1, 7, 1}, {1, 7, 1}, {1, 7, 1}, {1, 1, 1}, {1, 7, 1}});
    __mvDL_SetTimeScale(dir, 600);
    // Has one element per source chunk. The -1 leaves chunk 3 out and ends the run, so rounding
    // starts afresh at chunk 4.
    const int32_t selection[] = {0, 1, 2, -1, 4};
    struct Case {
        int64_t toScale;
        std::vector<int64_t> durations;
    } cases[] = {
        // 7, 14, 21 of 600 are 11.7, 23.3, 35 of 1000: the run gives
        // 12, 11, 12 (35 in all, not 36); chunk 4 starts a new run.
        {1000, {12, 11, 12, 12}},
        // In 60 they are 0.7, 1.4, 2.1: every copy keeps at least 1 unit.
        {60, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        MVtrack* other = addImage(newMovie());
        MVdirList* to = __mvT_DirList(other);
        __mvDL_SetTimeScale(to, c.toScale);
        // In scale 60 the rounded totals 1, 1 and 2 would leave the second copy with a length of
        // 0, which is raised to 1.
        ASSERT_EQ(__mvDL_CopyDirListWithoutCopyingData(dir, to, selection), 0);
        std::vector<int64_t> durations;
        for (int i = 0; i < __mvDL_GetNumDataIndex(to); ++i)
            durations.push_back(to->_entries[i]._duration);
        EXPECT_EQ(durations, c.durations) << c.toScale;
        // The copies refer to the source movie's storage.
        EXPECT_EQ(__mvDL_FindDataRef(to, __mvMV_GetMovieStorage(movie)), 1);
    }
}

TEST_F(DirList, DataParameterEntriesEqualUpToFractionsAreShared)
{
    chunks({{1, 10, 1}});
    MVtrack* other = addImage(newMovie());
    MVdirList* to = __mvT_DirList(other);
    DMparams* mine = __mvDL_GetDataParamsByIndex(dir, 0);
    dmParamsSetFloat(mine, DM_IMAGE_QUALITY_SPATIAL, 1.0);
    // 1.0 and 1.75 differ only in the fraction, so the source's entry maps to the existing entry 0
    // and none is added. The differing compression string below does add one.
    dmParamsSetFloat(__mvDL_GetDataParamsByIndex(to, 0), DM_IMAGE_QUALITY_SPATIAL, 1.75);
    const int32_t selection[] = {0};
    int32_t map[1] = {99};
    ASSERT_EQ(__mvDL_CopyParamsBetweenDirLists(dir, to, selection, map, true), 0);
    EXPECT_EQ(map[0], 0);
    dmParamsSetString(mine, DM_IMAGE_COMPRESSION, "JPEG");
    ASSERT_EQ(__mvDL_CopyParamsBetweenDirLists(dir, to, selection, map, true), 0);
    EXPECT_EQ(map[0], 1);
    EXPECT_EQ(__mvDL_GetNumDataParams(to), 2);
    const int32_t none[] = {-1};
    ASSERT_EQ(__mvDL_CopyParamsBetweenDirLists(dir, to, none, map, true), 0);
    // An entry that no selected chunk uses maps to -1.
    EXPECT_EQ(map[0], -1);
}

TEST_F(DirList, CopyWithDataWritesTheBytesIntoTheDestination)
{
    int64_t start = 0;
    const unsigned char frame[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_EQ(__mvDL_AddSamples(dir, 1, 6, frame, 0, 1, 10, &start), 0);
    MVmovie* second = newMovie();
    MVdirList* to = __mvT_DirList(addImage(second));
    const int32_t selection[] = {0};
    ASSERT_EQ(__mvDL_CopyDirListAndCopyData(dir, to, selection), 0);
    MVstorage* storage = nullptr;
    int own = 0;
    ASSERT_EQ(__mvDL_GetDataRef(to, to->_entries[0]._dataRef, &storage, &own), 0);
    // The copied chunk lies in the destination movie's own storage, unlike a copy that only refers
    // to the source.
    EXPECT_EQ(own, 1);
    unsigned char back[6] = {};
    ASSERT_EQ(__mvDL_ReadData(to, 0, 6, back), 0);
    EXPECT_EQ(std::memcmp(back, frame, 6), 0);
}

TEST_F(DirList, BlockTableAndMovedBlocks)
{
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(__mvDL_InitDirEntry(dir, 1, 1000 * i, 10, 0, 1, 10, 0), 0);
    // A chunk of another file neither takes room in the movie's nor moves with it.
    std::string other = temp.file("other");
    writeBytes(other, std::vector<unsigned char>(1010));
    int shared = __mvDL_AddDataRef(dir, 1, nullptr, other.c_str());
    ASSERT_EQ(shared, 1);
    ASSERT_EQ(__mvDL_InitDirEntry(dir, 1, 1000, 10, 0, 1, 10, shared), 0);
    int room = 2;
    // The table is passed by address with its room, so the call can replace it with a larger one.
    // It therefore comes from calloc, and the pointer is freed only after the call.
    MVblock* table = static_cast<MVblock*>(std::calloc(2, sizeof(MVblock)));
    int added = 0;
    ASSERT_EQ(__mvDL_FillOutBlockTable(dir, &table, 1, &room, &added), 0);
    // Slot 0 counts as used, so five blocks need six slots and the room grows from 2 to 8. The
    // chunk in the other file is not added, and slot 5 holds the movie's last chunk.
    EXPECT_EQ(added, 5);
    EXPECT_EQ(room, 8);
    EXPECT_EQ(table[5]._offset, 4000);
    std::free(table);
    // Offsets and shift beyond 32 bits.
    const int64_t big = int64_t(5) << 32;
    // Moves the blocks that start from 1000 up to but not including 3000. The chunk at 3000 stays,
    // and so does the one at 1000 in the other file.
    ASSERT_EQ(__mvDL_InformBlockMovie(dir, 1000, 3000, big), 0);
    std::vector<int64_t> offsets;
    for (int i = 0; i < 6; ++i) offsets.push_back(dir->_entries[i]._offset);
    EXPECT_EQ(offsets, (std::vector<int64_t>{0, 1000 + big, 2000 + big, 3000, 4000, 1000}));
}

TEST_F(DirList, DataReferences)
{
    MVstorage* own = __mvMV_GetMovieStorage(movie);
    EXPECT_EQ(__mvDL_GetActiveDataRefIndex(track), 0);
    EXPECT_EQ(__mvDL_FindDataRef(dir, own), 0);
    std::string other = temp.file("other");
    writeBytes(other, {1, 2, 3});
    // The movie's own storage has index 0, so the first added file gets 1. A file that does not
    // exist is refused below.
    int index = __mvDL_AddDataRef(dir, 1, nullptr, other.c_str());
    ASSERT_EQ(index, 1);
    int16_t count = 0;
    ASSERT_EQ(__mvDL_GetDataRefCnt(dir, &count), 0);
    EXPECT_EQ(count, 2);
    MVstorage* storage = nullptr;
    int isMovie = -1;
    ASSERT_EQ(__mvDL_GetDataRef(dir, 1, &storage, &isMovie), 0);
    EXPECT_EQ(isMovie, 0);
    EXPECT_EQ(storage, __mvDL_GetStorageOfIndex(dir, 1));
    EXPECT_EQ(__mvDL_GetDataRef(dir, 2, &storage, &isMovie), -1);
    EXPECT_EQ(__mvDL_AddDataRef(dir, 1, nullptr, temp.file("absent").c_str()), -1);
    // A track without a movie has no movie storage to compare with.
    MVmovie* owner = track->_movie;
    track->_movie = nullptr;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(__mvDL_GetDataRef(dir, 0, &storage, &isMovie), -1);
    std::string message = ::testing::internal::GetCapturedStderr();
    // The movie is put back before the message is checked, so the track is whole again for the
    // rest of the test and for teardown.
    track->_movie = owner;
    EXPECT_EQ(message.rfind("Movie lib error: track (0x", 0), 0u) << message;
    EXPECT_NE(message.find(") or movie ("), std::string::npos) << message;
    // The pointer values vary between runs, so only the fixed parts of the message are compared.
    // The ending is 15 characters long, counting the line break.
    EXPECT_EQ(message.substr(message.size() - 15), ") storage NULL\n");
}

}  // namespace
