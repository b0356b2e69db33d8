/*
 * Covers operations on a whole movie: nested progress reports, copying and editing time ranges
 * across tracks, and the block table and offset shifts used when media data moves in the file. A
 * callback stores the reports in one shared vector, which the fixture clears before each test and
 * filters by movie. Progress has to be reset after the callback is set, because the reset opens
 * the base layer that nested layers build on.
 */
#include <tuple>
#include <vector>

#include "tests/movie/support/MovieFixture.h"

namespace {

// Shared at file level because the callback is a plain function and can't capture a fixture.
std::vector<std::tuple<MVid, int, float>> reports;

int record(MVid movie, int kind, int, float fraction, uintptr_t)
{
    reports.emplace_back(movie, kind, fraction);
    return 0;
}

struct MovieEdit : MovieFixture {
    MVmovie* movie = nullptr;
    void SetUp() override
    {
        MovieFixture::SetUp();
        movie = newMovie();
        reports.clear();
    }
    // Two movies can report into the same vector during one copy, so a test picks out the reports
    // of one, in the order they came.
    std::vector<std::pair<int, float>> reportsOf(MVmovie* m) const
    {
        std::vector<std::pair<int, float>> out;
        for (const auto& r : reports)
            if (std::get<0>(r) == reinterpret_cast<MVid>(m))
                out.emplace_back(std::get<1>(r), std::get<2>(r));
        return out;
    }
};

TEST_F(MovieEdit, WithoutAProgressFunctionNothingIsReported)
{
    // Without a callback the layer calls succeed and do nothing, so the depth stays 0 and callers
    // need no check of their own.
    EXPECT_EQ(__mvMV_MakeProgressLayer(movie, 0.5f), 0);
    EXPECT_EQ(__mvMV_UpdateProgress(movie, 0, 0.0f), 0);
    EXPECT_EQ(__mvMV_UpdateProgress(movie, 2, 1.0f), 0);
    EXPECT_EQ(movie->_progressDepth, 0);
}

TEST_F(MovieEdit, NestedLayersCombineAndGrowTheirRoom)
{
    __mvMV_SetProgFunc(movie, record, 0);
    ASSERT_EQ(__mvMV_ResetProgress(movie), 0);
    for (int i = 0; i < 4; ++i) ASSERT_EQ(__mvMV_MakeProgressLayer(movie, 0.5f), 0);
    // The reset opened one layer and the loop four more. The room grows beyond the depth, here to
    // 8 for 5 layers.
    EXPECT_EQ(movie->_progressDepth, 5);
    EXPECT_EQ(movie->_progressRoom, 8);
    // 0 + 1.0 x 0.5^4 on the top layer.
    ASSERT_EQ(__mvMV_UpdateProgress(movie, 1, 1.0f), 0);
    EXPECT_EQ(reports.back(), std::make_tuple(reinterpret_cast<MVid>(movie), 1, 0.0625f));
    // Closing a layer adds its share to the one below.
    ASSERT_EQ(__mvMV_UpdateProgress(movie, 2, 1.0f), 0);
    // The closed layer was worth half of layer 3, so that layer now stands at 0.5.
    EXPECT_EQ(movie->_progressFractions[3], 0.5f);
    // These close the remaining nested layers. The update after them closes the base layer,
    // reports kind 2 at 1.0 and leaves the depth at 0.
    for (int i = 0; i < 3; ++i) __mvMV_UpdateProgress(movie, 2, 1.0f);
    ASSERT_EQ(__mvMV_UpdateProgress(movie, 2, 1.0f), 0);
    EXPECT_EQ(std::get<1>(reports.back()), 2);
    EXPECT_EQ(std::get<2>(reports.back()), 1.0f);
    EXPECT_EQ(movie->_progressDepth, 0);
}

TEST_F(MovieEdit, CopyWithinAMovieReportsAQuarterPerTrack)
{
    for (int i = 0; i < 4; ++i) imageWithChunks(movie, 3);
    __mvMV_SetProgFunc(movie, record, 0);
    __mvMV_ResetProgress(movie);
    // Copies 20 units from time 0 to time 60, the end of each track, so the tracks grow from 60 to
    // 80.
    ASSERT_EQ(__mvMV_CopyAtTime(movie, 0, 20, 600, movie, 60, 600, 0, 0), 0);
    std::vector<float> progress;
    for (const auto& r : reportsOf(movie))
        if (r.first == 1) progress.push_back(r.second);
    // Each track's begin (at the layer's start) and end (a quarter on).
    EXPECT_EQ(progress,
              (std::vector<float>{0.0f, 0.25f, 0.25f, 0.5f, 0.5f, 0.75f, 0.75f, 1.0f}));
    EXPECT_EQ(reportsOf(movie).front(), std::make_pair(0, 0.0f));
    EXPECT_EQ(reportsOf(movie).back(), std::make_pair(2, 1.0f));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(__mvT_GetDuration(__mvIS_Elem(movie->_tracks, i), 600), 80);
}

TEST_F(MovieEdit, CopyIntoAnotherMovieAddsLookalikeTracksAndMakesRoom)
{
    MVtrack* source = imageWithChunks(movie, 4);
    __mvT_SetLayer(source, 2);
    __mvT_SetPlayVolume(source, 0.5f);
    __mvT_SetUserData(source, 77);
    MVtrack* disabled = imageWithChunks(movie, 4);
    // The copy below leaves this track out, so the other movie gets one new track and not two.
    __mvT_SetEnable(disabled, 0);
    MVmovie* other = newMovie();
    MVtrack* existing = imageWithChunks(other, 3);
    for (MVmovie* m : {movie, other}) {
        __mvMV_SetProgFunc(m, record, 0);
        __mvMV_ResetProgress(m);
    }
    ASSERT_EQ(__mvMV_CopyAtTime(movie, 20, 40, 600, other, 20, 600, 1, 1), 0);
    ASSERT_EQ(__mvMV_GetNumTracks(other), 2);
    // Making room put a gap of 40 at time 20, so the existing 60 become 100, and time 30 falls in
    // the gap.
    EXPECT_EQ(__mvT_GetDuration(existing, 600), 100);
    EXPECT_EQ(__mvT_GetDirectoryTime(existing, 30, 600), -1);
    MVtrack* made = __mvIS_Elem(other->_tracks, 1);
    EXPECT_EQ(__mvT_GetLayer(made), 2);
    EXPECT_EQ(__mvT_GetPlayVolume(made), 0.5f);
    EXPECT_EQ(__mvT_GetUserData(made), 77u);
    EXPECT_EQ(__mvT_GetTrackId(made), 1);
    // An empty edit of 20 stands before the 40 copied units, so the new track's data starts at the
    // requested time.
    EXPECT_EQ(__mvT_GetDuration(made, 600), 60);
    // Its directory holds only the copied chunks; the edits start at 20.
    EXPECT_EQ(__mvT_GetNumDataIndex(made), 2);
    EXPECT_EQ(__mvT_GetDirectoryTime(made, 10, 600), -1);
    // Track time 40 is 20 units into the copy and reads 10 in the new track's own directory.
    EXPECT_EQ(__mvT_GetDirectoryTime(made, 40, 600), 10);
    // Source and destination both see a full run from begin to end, and both have closed their
    // layers.
    for (MVmovie* m : {movie, other}) {
        EXPECT_EQ(reportsOf(m).front(), std::make_pair(0, 0.0f));
        EXPECT_EQ(reportsOf(m).back(), std::make_pair(2, 1.0f));
        EXPECT_EQ(m->_progressDepth, 0);
    }
}

TEST_F(MovieEdit, EditsOfEveryOrOnlyEnabledTracks)
{
    MVtrack* on = imageWithChunks(movie, 5);
    MVtrack* off = imageWithChunks(movie, 5);
    __mvT_SetEnable(off, 0);
    // The last argument 1 limits the edit to enabled tracks, so only the first one shrinks. The
    // edits below pass 0 and reach both.
    ASSERT_EQ(__mvMV_DeleteAtTime(movie, 0, 20, 600, 1), 0);
    EXPECT_EQ(__mvT_GetDuration(on, 600), 80);
    EXPECT_EQ(__mvT_GetDuration(off, 600), 100);
    ASSERT_EQ(__mvMV_InsertGapAtTime(movie, 10, 10, 600, 0), 0);
    EXPECT_EQ(__mvT_GetDuration(on, 600), 90);
    EXPECT_EQ(__mvT_GetDuration(off, 600), 110);
    ASSERT_EQ(__mvMV_ScaleAtTime(movie, 0, 10, 600, 2.0f, 0), 0);
    // Doubling 10 units adds 10 to each track, giving 100 and 120. The movie lasts as long as its
    // longest track.
    EXPECT_EQ(__mvMV_GetDuration(movie, 600), 120);
    // A failing track stops the edit.
    EXPECT_EQ(__mvMV_ScaleAtTime(movie, 100, 10, 600, 2.0f, 0), -1);
    // Time 100 is already the end of the shorter track, so its range is refused although the
    // longer track could be scaled.
    EXPECT_EQ(mvGetErrno(), MV_TIME_OUT_OF_RANGE);
}

TEST_F(MovieEdit, BlockTableSortsByOffsetThenSize)
{
    MVtrack* first = addImage(movie);
    MVtrack* second = addImage(movie);
    for (auto [track, offset, size] :
         {std::make_tuple(first, 300, 8), std::make_tuple(first, 100, 8),
          std::make_tuple(second, 100, 4), std::make_tuple(second, 300, 8)})
        ASSERT_EQ(__mvDL_InitDirEntry(__mvT_DirList(track), 1, offset, uint32_t(size), 0, 1, 10, 0),
                  0);
    MVblock* table = nullptr;
    int count = 0;
    // The table gathers the chunks of both tracks and is allocated by the call; the caller frees
    // it. Equal entries are kept, so 300 appears twice, and at offset 100 the smaller block comes
    // first.
    ASSERT_EQ(__mvMV_ConstructBlockTable(movie, &table, &count), 0);
    std::vector<std::pair<int64_t, uint32_t>> blocks;
    for (int i = 0; i < count; ++i) blocks.emplace_back(table[i]._offset, table[i]._size);
    EXPECT_EQ(blocks, (std::vector<std::pair<int64_t, uint32_t>>{
                          {100, 4}, {100, 8}, {300, 8}, {300, 8}}));
    std::free(table);
}

TEST_F(MovieEdit, BlockMovesShiftEveryTracksChunksInTheRange)
{
    MVtrack* first = addImage(movie);
    MVtrack* second = addImage(movie);
    for (MVtrack* track : {first, second})
        for (int64_t offset : {0, 4095, 4096})
            ASSERT_EQ(__mvDL_InitDirEntry(__mvT_DirList(track), 1, offset, 1, 0, 1, 10, 0), 0);
    // The range is half-open and the last argument is a distance, not a target. Offsets 0 and 4095
    // shift by 65536, giving 65536 and 69631, while 4096 stays until the next call.
    ASSERT_EQ(__mvMV_InformBlockMove(movie, 0, 4096, 65536), 0);
    // Beyond 32 bits as well.
    ASSERT_EQ(__mvMV_InformBlockMove(movie, 4096, 1, int64_t(3) << 32), 0);
    for (MVtrack* track : {first, second}) {
        std::vector<int64_t> offsets;
        for (int i = 0; i < 3; ++i) offsets.push_back(__mvT_DirList(track)->_entries[i]._offset);
        EXPECT_EQ(offsets, (std::vector<int64_t>{65536, 69631, (int64_t(3) << 32) + 4096}));
    }
}

}  // namespace
