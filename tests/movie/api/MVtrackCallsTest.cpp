/*
 * Exercises time scale conversion and the calls that add a track or delete frames. The conversion
 * test is a plain table, while the track tests build movies through the fixture, call the public
 * functions with record addresses as handles and read the outcome back, mostly through internal
 * getters. A refusal is judged by its -1 together with the errno it sets.
 */
#include <climits>

#include "movie/api/MVtime.h"
#include "tests/movie/support/MovieFixture.h"

namespace {

TEST(ConvertTime, RoundsToTheNearestTiesToEven)
{
    // Examples: 3 from scale 2 to 1 is 1.5 and gives 2, while 5 is 2.5 and also gives 2, the even
    // neighbour. A source scale of 0 gives 0 instead of dividing. Equal scales must return even
    // INT64_MAX unchanged.
    struct Case {
        int64_t time;
        int32_t from, to;
        int64_t expected;
    } cases[] = {
        {5, 600, 600, 5},     {1, 3, 2, 1},         {3, 2, 1, 2},     {5, 2, 1, 2},
        {-1, 600, 30, 0},     {-30, 600, 30, -2},   {1000, 600, 30, 50},
        {15, 600, 30, 1},     {7, 0, 600, 0},       {INT64_MAX, 7, 7, INT64_MAX},
        {int64_t(1) << 40, 600, 48000, (int64_t(1) << 40) * 80},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mvConvertTime(c.time, c.from, c.to), c.expected)
            << c.time << " from " << c.from << " to " << c.to;
}

struct TrackCalls : MovieFixture {};

TEST_F(TrackCalls, AddTrackGivesEntryZeroAndTheNextId)
{
    MVmovie* movie = newMovie();
    MVid handle = reinterpret_cast<MVid>(movie);
    Params params, taken;
    dmSetImageDefaults(params, 8, 6, DM_PACKING_RGBX);
    MVid first = 0, second = 0;
    ASSERT_EQ(mvAddTrack(handle, DM_IMAGE, params, taken, &first), 0);
    ASSERT_EQ(mvAddTrack(handle, DM_IMAGE, params, nullptr, &second), 0);
    MVtrack* track = reinterpret_cast<MVtrack*>(second);
    EXPECT_EQ(__mvT_GetTrackId(reinterpret_cast<MVtrack*>(first)), 0);
    EXPECT_EQ(__mvT_GetTrackId(track), 1);
    // No frames have been inserted yet, so this one entry comes from adding the track itself.
    ASSERT_EQ(__mvT_GetNumDataParamsEntry(track), 1);
    // Entry 0 is a copy of the track's own list, made after the medium.
    DMparams* entry = __mvDL_GetDataParamsByIndex(__mvT_DirList(track), 0);
    EXPECT_NE(entry, __mvT_GetParams(track));
    EXPECT_EQ(dmParamsGetNumElems(entry), dmParamsGetNumElems(__mvT_GetParams(track)));
    EXPECT_EQ(dmParamsGetEnum(entry, DM_MEDIUM), DM_IMAGE);
    EXPECT_EQ(mvGetTrackMedium(second), DM_IMAGE);
}

TEST_F(TrackCalls, AddTrackRefusals)
{
    MVmovie* movie = newMovie();
    Params params;
    dmSetImageDefaults(params, 8, 6, DM_PACKING_RGBX);
    MVid track = 0;
    EXPECT_EQ(mvAddTrack(0, DM_IMAGE, params, nullptr, &track), -1);
    EXPECT_EQ(mvGetErrno(), MV_BAD_ID);
    MVid trackHandle = reinterpret_cast<MVid>(addImage(movie));
    // The handle is a real record of the wrong kind: a track cannot be added to a track.
    EXPECT_EQ(mvAddTrack(trackHandle, DM_IMAGE, params, nullptr, &track), -1);
    EXPECT_EQ(mvGetErrno(), MV_BAD_ID);
    EXPECT_EQ(mvAddTrack(reinterpret_cast<MVid>(movie), 999, params, nullptr, &track), -1);
    EXPECT_EQ(mvGetErrno(), MV_BAD_TRACK_MEDIUM);
    // A medium's refusal leaves no track behind.
    Params incomplete;
    dmParamsSetInt(incomplete, DM_IMAGE_WIDTH, 8);
    EXPECT_EQ(mvAddTrack(reinterpret_cast<MVid>(movie), DM_IMAGE, incomplete, nullptr, &track), -1);
    EXPECT_EQ(mvGetErrno(), MV_BAD_IMAGE_SETTINGS);
    // The one track left is the one addImage made above, so none of the refused calls added
    // another.
    EXPECT_EQ(__mvMV_GetNumTracks(movie), 1);
    EXPECT_EQ(track, 0u);
}

TEST_F(TrackCalls, DeleteFramesChecksTheTrack)
{
    MVmovie* movie = newMovie();
    MVtrack* track = imageWithChunks(movie, 4);
    EXPECT_EQ(mvDeleteFrames(reinterpret_cast<MVid>(movie), 0, 1), -1);
    EXPECT_EQ(mvGetErrno(), MV_BAD_ID);
    // Each frame lasts 20 units in scale 600, so removing frames 1 and 2 leaves 40. The old frame
    // 3 now starts at 20, but its directory time stays 3 * 20 = 60: deletion changes the track's
    // timeline, not the directory.
    ASSERT_EQ(mvDeleteFrames(reinterpret_cast<MVid>(track), 1, 2), 0);
    EXPECT_EQ(__mvT_GetDuration(track, 600), 40);
    EXPECT_EQ(__mvT_GetDirectoryTime(track, 20, 600), 60);
}

}  // namespace
