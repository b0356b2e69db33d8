/*
 * Tests the operations that change what a track shows: deleting, inserting gaps, scaling, and
 * inserting new data, stored data or a stretch of the track's own directory. The recurring check
 * is that edits and directory move separately: removing track time leaves the chunks in place, and
 * new chunks are appended to the directory while an edit places them at the requested time.
 * Refused calls are followed by checks of the error code and often of an unchanged length.
 */
#include <cstring>
#include <vector>

#include "tests/movie/support/MovieFixture.h"

namespace {

struct TrackEdit : MovieFixture {
    MVmovie* movie = nullptr;
    void SetUp() override
    {
        MovieFixture::SetUp();
        movie = newMovie();
    }
    // Asks in the track's own time scale while length() asks in 600, so the two can be compared
    // directly only on tracks whose scale is 600.
    static int64_t dirAt(MVtrack* track, int64_t t)
    {
        return __mvT_GetDirectoryTime(track, t, __mvT_GetTimeScale(track));
    }
    static int64_t length(MVtrack* track) { return __mvT_GetDuration(track, 600); }
};

TEST_F(TrackEdit, DeletingFramesRemovesTheirTrackTime)
{
    MVtrack* track = imageWithChunks(movie, 30);
    int updates = __mvFake_UpdateCount();
    dmParamsSetInt(mvGetParams(reinterpret_cast<MVid>(movie)), MV_OPTIMIZED, 1);
    // At 20 units a frame, frames 10 to 19 cover [200, 400). Track time 200 then shows what stood
    // at 400.
    ASSERT_EQ(mvDeleteFrames(reinterpret_cast<MVid>(track), 10, 10), 0);
    EXPECT_EQ(length(track), 400);
    EXPECT_EQ(dirAt(track, 199), 199);
    EXPECT_EQ(dirAt(track, 200), 400);
    // The directory keeps every chunk; the edit's end is a structural change.
    EXPECT_EQ(__mvT_GetNumDataIndex(track), 30);
    EXPECT_EQ(__mvFake_UpdateCount(), updates + 1);
    EXPECT_EQ(mvGetOptimized(reinterpret_cast<MVid>(movie)), 0);
    EXPECT_EQ(mvDeleteFrames(0, 1, 1), -1);
    EXPECT_EQ(mvGetErrno(), MV_BAD_ID);
}

TEST_F(TrackEdit, DeletionsOfNothingAndOfReadOnlyTracks)
{
    MVtrack* track = imageWithChunks(movie, 3);
    ASSERT_EQ(__mvT_DeleteFramesAtTime(track, 10, 0, 600), 0);
    EXPECT_EQ(length(track), 60);
    MVmovie* readOnly = newMovie(O_RDONLY);
    MVtrack* locked = imageWithChunks(readOnly, 3);
    // A duration of 0 succeeds on a writable track but is refused here, so the read-only check
    // comes before the case of nothing to do.
    for (int64_t duration : {0, 20}) {
        mvClearErrno();
        EXPECT_EQ(__mvT_DeleteFramesAtTime(locked, 0, duration, 600), -1);
        EXPECT_EQ(mvGetErrno(), MV_READONLY);
    }
    EXPECT_EQ(length(locked), 60);
    EXPECT_EQ(readOnly->_modified, 0);
}

TEST_F(TrackEdit, GapsGoInsideTheTrackOrAtItsEnd)
{
    MVtrack* track = imageWithChunks(movie, 3);
    // 61 is beyond the end at 60: the call succeeds but changes nothing.
    ASSERT_EQ(__mvT_InsertGapAtTime(track, 61, 20, 600), 0);
    EXPECT_EQ(length(track), 60);
    // The gap covers [59, 79) and pushes the last unit, directory time 59, to track time 79.
    ASSERT_EQ(__mvT_InsertGapAtTime(track, 59, 20, 600), 0);
    EXPECT_EQ(length(track), 80);
    EXPECT_EQ(dirAt(track, 59), -1);
    EXPECT_EQ(dirAt(track, 79), 59);
    // At the end the gap lengthens the track, an empty one too.
    ASSERT_EQ(__mvT_InsertGapAtTime(track, 80, 20, 600), 0);
    EXPECT_EQ(length(track), 100);
    EXPECT_EQ(dirAt(track, 99), -1);
    MVtrack* empty = addImage(movie);
    ASSERT_EQ(__mvT_SetTimeScale(empty, 600), 0);
    ASSERT_EQ(__mvT_InsertGapAtTime(empty, 0, 20, 600), 0);
    EXPECT_EQ(length(empty), 20);
}

TEST_F(TrackEdit, ScalingStopsAtTheEnd)
{
    MVtrack* track = imageWithChunks(movie, 3);
    // Only [40, 60) is left to scale, so 20 units become 40 and the track lasts 80. The edit then
    // advances half a directory unit per track unit: track time 60 shows 40 + 20 * 0.5 = 50.
    ASSERT_EQ(__mvT_ScaleFramesAtTime(track, 40, 100, 600, 2.0f), 0);
    EXPECT_EQ(length(track), 80);
    EXPECT_EQ(__mvT_GetScaleAtTime(track, 50, 600), 0.5f);
    EXPECT_EQ(dirAt(track, 60), 50);
    EXPECT_EQ(__mvT_ScaleFramesAtTime(track, -1, 10, 600, 2.0f), -1);
    EXPECT_EQ(mvGetErrno(), MV_TIME_OUT_OF_RANGE);
}

TEST_F(TrackEdit, InsertingDataWritesItAndShowsIt)
{
    MVtrack* track = imageWithChunks(movie, 2);
    const unsigned char bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The chunk is appended to the directory at 40, while its edit covers track time [20, 60) and
    // pushes the old second chunk back to 60.
    ASSERT_EQ(__mvT_InsertData(track, 2, 20, 40, 600, 8, bytes, 5, 0), 0);
    EXPECT_EQ(length(track), 80);
    EXPECT_EQ(dirAt(track, 20), 40);
    EXPECT_EQ(dirAt(track, 60), 20);
    uint32_t size = 0;
    int params = 0, key = 0;
    int32_t frames = 0;
    ASSERT_EQ(__mvT_GetDataInfo(track, 2, &size, &params, &key, &frames), 0);
    EXPECT_EQ(std::make_tuple(size, key, frames), std::make_tuple(8u, 1, 2));
    unsigned char back[8] = {};
    ASSERT_EQ(__mvT_ReadData(track, 2, 8, back), 0);
    EXPECT_EQ(std::memcmp(back, bytes, 8), 0);
    EXPECT_EQ(__mvT_InsertData(track, 1, 0, 20, 600, 8, bytes, 1, 3), -1);
    EXPECT_EQ(mvGetErrno(), MV_BAD_PARAM);
}

TEST_F(TrackEdit, InsertingReferencesToStoredData)
{
    MVtrack* track = imageWithChunks(movie, 1);
    ASSERT_EQ(__mvT_InsertDataAtOffset(track, 3, 20, 61, 600, 4096, 30, 6, 0), 0);
    int64_t offset = 0;
    ASSERT_EQ(__mvT_GetDataOffset(track, 1, &offset), 0);
    EXPECT_EQ(offset, 4096);
    // 61 units over 3 frames: 20 each in the directory, 61 in the edit.
    EXPECT_EQ(__mvDL_GetDuration(__mvT_DirList(track)), 80);
    EXPECT_EQ(length(track), 81);
    EXPECT_EQ(__mvDL_FrameTypeAtTime(__mvT_DirList(track), 20), 2);
    // Counted before the refused call, which asks for 0 frames, to show that neither directory nor
    // edits keep a trace of it.
    int chunks = __mvT_GetNumDataIndex(track);
    EXPECT_EQ(__mvT_InsertDataAtOffset(track, 0, 0, 20, 600, 0, 4, 1, 0), -1);
    EXPECT_EQ(mvGetErrno(), MV_BAD_PARAM);
    EXPECT_EQ(__mvT_GetNumDataIndex(track), chunks);
    EXPECT_EQ(length(track), 81);
}

TEST_F(TrackEdit, InsertingAStretchOfTheOwnDirectory)
{
    // Chunks of 4 frames, 80 units each.
    MVtrack* track = imageWithChunks(movie, 3, 4);
    // From chunk 0 frame 2 (40) to chunk 2 frame 0 (160), played in 60.
    ASSERT_EQ(__mvT_InsertByDataIndex(track, 240, 60, 600, 0, 2, 2, 0), 0);
    EXPECT_EQ(length(track), 300);
    EXPECT_EQ(__mvT_GetScaleAtTime(track, 250, 600), 2.0f);
    EXPECT_EQ(dirAt(track, 240), 40);
    EXPECT_EQ(dirAt(track, 270), 100);
    // The track has chunks 0 to 2, so a first chunk of 5 and a last chunk of -1 are out of range;
    // a duration of 0 gets a different error.
    struct Case {
        int64_t duration;
        int first, last, error;
    } refused[] = {{60, 5, 2, MV_PARAM_OUT_OF_RANGE},
                   {60, 0, -1, MV_PARAM_OUT_OF_RANGE},
                   {0, 0, 2, MV_BAD_PARAM}};
    for (const Case& c : refused) {
        mvClearErrno();
        EXPECT_EQ(__mvT_InsertByDataIndex(track, 0, c.duration, 600, c.first, 0, c.last, 0), -1);
        EXPECT_EQ(mvGetErrno(), c.error);
        EXPECT_EQ(length(track), 300);
    }
}

TEST_F(TrackEdit, FramesInsertedByTheMediumReadBack)
{
    // Frames of 2 by 1 pixels take 8 bytes, so frames 1 and 2 start at byte 8 and need 16 bytes; a
    // buffer of 15 is refused.
    MVtrack* track = addImage(movie, 30, 2, 1);
    std::vector<unsigned char> frames(3 * 8);
    for (size_t i = 0; i < frames.size(); ++i) frames[i] = static_cast<unsigned char>(i);
    ASSERT_EQ(__mvT_InsertFrames(track, 0, 3, frames.data()), 0);
    EXPECT_EQ(__mvT_GetLength(track), 3);
    std::vector<unsigned char> back(16);
    ASSERT_EQ(__mvT_ReadFrames(track, 1, 2, 16, back.data()), 0);
    EXPECT_TRUE(std::equal(back.begin(), back.end(), frames.begin() + 8));
    EXPECT_EQ(__mvT_ReadFrames(track, 1, 2, 15, back.data()), -1);
    EXPECT_EQ(mvGetErrno(), MV_BUFFER_TOO_SMALL);
    // This medium reads no frames by time.
    mvClearErrno();
    EXPECT_EQ(__mvT_ReadFramesAtTime(track, 0, 10, 600, 16, back.data(), nullptr, nullptr), -1);
    EXPECT_EQ(mvGetErrno(), MV_BAD_TRACK_MEDIUM);
}

}  // namespace
