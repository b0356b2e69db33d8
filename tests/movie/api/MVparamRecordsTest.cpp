/*
 * Checks that the public parameter calls work on the same lists as the internal movie and track
 * records, and that bad handles, keys and values are turned away. The fixture builds one movie
 * with an image and a sound track through the internal helpers and uses the record pointers, cast
 * to MVid, as public handles. Tests then set values through one call and read them back through
 * another. The error code outlasts the call that set it, so it is cleared where a later check
 * expects the same code again.
 */
#include "movie/internal/MVerrno.h"
#include "tests/movie/support/MovieFixture.h"

namespace {

struct ParamRecords : MovieFixture {
    MVid movie = 0;
    MVid image = 0;
    MVid sound = 0;
    // The base fixture has to be set up before newMovie is called. The rates and the width given
    // here are the values the getter test expects.
    void SetUp() override
    {
        MovieFixture::SetUp();
        MVmovie* m = newMovie();
        movie = reinterpret_cast<MVid>(m);
        image = reinterpret_cast<MVid>(addImage(m, 25, 320, 240));
        sound = reinterpret_cast<MVid>(addAudio(m, 22050));
    }
};

TEST_F(ParamRecords, GettersReadTheRecordsLists)
{
    // Pointers are compared, not contents: the getter must hand out the record's own list and not
    // a copy.
    EXPECT_EQ(mvGetParams(movie), __mvMV_GetParams(reinterpret_cast<MVmovie*>(movie)));
    EXPECT_EQ(mvGetParams(image), __mvT_GetParams(reinterpret_cast<MVtrack*>(image)));
    EXPECT_EQ(mvGetFileFormat(movie), MV_FORMAT_MAKER_3);
    EXPECT_EQ(mvGetTrackMedium(image), DM_IMAGE);
    EXPECT_EQ(mvGetTrackMedium(sound), DM_AUDIO);
    EXPECT_EQ(mvGetImageWidth(image), 320);
    EXPECT_EQ(mvGetImageRate(image), 25.0);
    EXPECT_EQ(mvGetAudioRate(sound), 22050.0);
    // Keys of another kind of record read as absent.
    EXPECT_EQ(mvGetImageWidth(movie), 0);
    EXPECT_EQ(mvGetAudioRate(image), 0.0);
    EXPECT_EQ(mvGetTitle(movie), nullptr);
    // A directory list is no handle a caller may pass.
    MVid dirList = reinterpret_cast<MVid>(__mvT_DirList(reinterpret_cast<MVtrack*>(image)));
    // The directory list is a live internal record, so this checks that the kind of record is
    // verified and not just that the handle is non-zero.
    EXPECT_EQ(mvGetParams(dirList), nullptr);
    EXPECT_EQ(mvSetParams(dirList, mvGetParams(movie), nullptr), -1);
    EXPECT_EQ(mvGetErrno(), MV_BAD_ID);
}

TEST_F(ParamRecords, SettersGoThroughTheRecordsChecks)
{
    ASSERT_EQ(mvSetLoopMode(movie, MV_LOOP_SWINGING), 0);
    // The refused value must leave the earlier mode in place, which the getter confirms below.
    EXPECT_EQ(mvSetLoopMode(movie, 3), -1);
    EXPECT_EQ(mvGetErrno(), MV_BAD_MOVIE_SETTINGS);
    EXPECT_EQ(mvGetLoopMode(movie), MV_LOOP_SWINGING);
    // The next refusal gives the same error code, so without clearing it the check would pass on
    // the old one.
    mvClearErrno();
    EXPECT_EQ(mvSetLoopLimit(movie, -1), -1);
    EXPECT_EQ(mvGetErrno(), MV_BAD_MOVIE_SETTINGS);
    ASSERT_EQ(mvSetTitle(movie, "Quay"), 0);
    ASSERT_EQ(mvSetComment(movie, "dawn"), 0);
    EXPECT_STREQ(mvGetTitle(movie), "Quay");
    EXPECT_STREQ(mvGetComment(movie), "dawn");
    ASSERT_EQ(mvSetTrackSMPTEStart(image, "01:00:00:00"), 0);
    EXPECT_STREQ(mvGetTrackSMPTEStart(image), "01:00:00:00");
    // The track was made with a rate of 25, so reading 12.5 proves that the setter changed it.
    ASSERT_EQ(mvSetImageRate(image, 12.5), 0);
    EXPECT_EQ(mvGetImageRate(image), 12.5);
    ASSERT_EQ(mvSetDefaultVol(sound, 0.5), 0);
    EXPECT_EQ(mvGetDefaultVol(sound), 0.5);
    // A movie takes no track keys; a track takes none of the movie's.
    EXPECT_EQ(mvSetTrackSMPTEStart(movie, "00:00:00:00"), 0);
    // The setter returned 0 although the movie took nothing, so success there doesn't mean the key
    // was stored; only the getter shows it.
    EXPECT_EQ(mvGetTrackSMPTEStart(movie), nullptr);
}

TEST_F(ParamRecords, UserParametersMustBeText)
{
    // The name is registered first, and that one registration covers both the movie and the track
    // handle used below.
    ASSERT_EQ(mvAddUserParam("Camera"), 0);
    Params params, accepted;
    dmParamsSetString(params, "Camera", "B");
    // The third argument receives the parameters that were taken over, which is why the value is
    // checked in both lists.
    ASSERT_EQ(mvSetParams(movie, params, accepted), 0);
    EXPECT_STREQ(dmParamsGetString(mvGetParams(movie), "Camera"), "B");
    EXPECT_STREQ(dmParamsGetString(accepted, "Camera"), "B");
    Params wrong;
    dmParamsSetInt(wrong, "Camera", 2);
    for (MVid handle : {movie, image}) {
        // Cleared on each pass so that the track's refusal is not judged by the error the movie's
        // left.
        mvClearErrno();
        EXPECT_EQ(mvSetParams(handle, wrong, nullptr), -1);
        EXPECT_EQ(mvGetErrno(), MV_USERPARAM_NOT_STRING);
        // The error carries the name of the offending key, and the message text appends it after a
        // colon.
        EXPECT_STREQ(__mvErrorDetail(), "Camera");
        EXPECT_STREQ(mvGetErrorStr(MV_USERPARAM_NOT_STRING),
                     "Values for user parameters must be strings: Camera");
    }
    // The refused integer must not have replaced or removed the string stored earlier.
    EXPECT_STREQ(dmParamsGetString(mvGetParams(movie), "Camera"), "B");
}

}  // namespace
