/*
 * Follows a movie from creation to destruction: which settings are accepted, the defaults, how
 * stored times follow the time scale, what is saved or dropped, and how tracks, parameters and
 * rectangles behave. Saving depends on shared state. A modified movie goes through the writer
 * registered for its format, and the restore size records how much of the file to keep when the
 * movie is destroyed. Writers and the refresh hook are set outside any one movie, so tests that
 * replace them put them back.
 */
#include <vector>

#include "movie/internal/MVerrno.h"
#include "movie/internal/MVuserParams.h"
#include "tests/movie/support/MovieFixture.h"

namespace {

// Counted at file level because the hook is a plain function pointer. Tests compare the change and
// not the absolute count.
int refreshes = 0;
void countRefresh(MVmovie*)
{
    ++refreshes;
}

int writes = 0;
int fakeWriter(MVmovie*, MVstorage* storage, MVfileSpaceMgr*)
{
    ++writes;
    const char text[] = "written";
    // Writing starts at the end of the file, so the seven characters always lengthen it, wherever
    // the position was.
    __mvS_Seek(storage, 0, SEEK_END, nullptr);
    return __mvS_Write(storage, text, 7);
}

struct Movie : MovieFixture {};

TEST_F(Movie, CreationRefusesIncompleteOrBadSettings)
{
    struct Case {
        const char* what;
        const char* key;
        int value;  // -1: leave the key out
    } cases[] = {{"no OPTIMIZED", MV_OPTIMIZED, -1}, {"no FILE_FORMAT", MV_FILE_FORMAT, -1},
                 {"LOOP_MODE 3", MV_LOOP_MODE, 3},    {"FILE_FORMAT 7", MV_FILE_FORMAT, 7},
                 {"LOOP_LIMIT -1", MV_LOOP_LIMIT, -2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Params params;
        for (std::string key : {MV_FILE_FORMAT, MV_LOOP_LIMIT, MV_LOOP_MODE, MV_OPTIMIZED}) {
            if (key == c.key && c.value == -1) continue;
            // The key under test gets the case's value and the others get 0. Since -1 already
            // means leaving the key out, -2 stands for a real -1.
            int value = key == c.key ? c.value : 0;
            if (key == MV_LOOP_LIMIT || key == MV_OPTIMIZED)
                dmParamsSetInt(params, key.c_str(), value == -2 ? -1 : value);
            else
                dmParamsSetEnum(params, key.c_str(), value);
        }
        MVstorage* storage = nullptr;
        ASSERT_EQ(__mvS_CreateWithDummy(&storage), 0);
        // A recognisable non-null value, so the check below shows that a failed creation doesn't
        // write the result pointer.
        MVmovie* movie = reinterpret_cast<MVmovie*>(1);
        mvClearErrno();
        EXPECT_EQ(__mvMV_Create(storage, params, nullptr, &movie), -1);
        EXPECT_EQ(mvGetErrno(), MV_BAD_MOVIE_SETTINGS);
        EXPECT_EQ(movie, reinterpret_cast<MVmovie*>(1));
        // The storage is still the caller's, untouched.
        EXPECT_EQ(storage->_refCount, 1);
        // A refused creation takes no ownership, so the storage has to be destroyed here.
        __mvS_Destroy(storage);
    }
}

TEST_F(Movie, ANewMovie)
{
    MVmovie* movie = newMovie();
    EXPECT_EQ(__mvIsMovieID(reinterpret_cast<MVid>(movie)), 1);
    // No time scale has been chosen yet and it reads 0. Times can still be asked for in any scale.
    EXPECT_EQ(__mvMV_GetTimeScale(movie), 0);
    EXPECT_EQ(__mvMV_GetCurrentTime(movie, 600), 0);
    EXPECT_EQ(__mvMV_GetPlayVolume(movie), 1.0f);
    EXPECT_EQ(__mvMV_GetPlaySpeed(movie), 1.0);
    EXPECT_EQ(__mvMV_GetEnableAudio(movie), 1);
    int32_t rect[4];
    __mvMV_GetRect(movie, rect);
    // The view rectangle is unset until the first image track fills it.
    EXPECT_EQ(std::vector<int32_t>(rect, rect + 4), (std::vector<int32_t>{-1, -1, -1, -1}));
    EXPECT_GE(__mvFM_GetLocationToWrite(movie->_fileSpace), 8);
    EXPECT_EQ(__mvMV_GetPrescan(movie), 1);
    EXPECT_EQ(__mvMV_GetAudioBandwidth(movie), 0x60000);
    EXPECT_EQ(__mvMV_GetMovieFormat(movie), MV_FORMAT_MAKER_3);
    EXPECT_EQ(__mvMV_GetDuration(movie, 600), 0);
    EXPECT_EQ(__mvMV_IsReadOnly(movie), 0);
    EXPECT_EQ(__mvMV_IsMPEG1(newMovie(O_RDWR, MV_FORMAT_MPEG1)), 1);
}

TEST_F(Movie, TimeScaleChangesConvertTheStoredTimes)
{
    MVmovie* movie = newMovie();
    ASSERT_EQ(__mvMV_SetTimeScale(movie, 600), 0);
    __mvMV_SetCurrentTime(movie, 1000, 600);
    __mvMV_SetSelectionTime(movie, 300, 15, 600);
    __mvMV_SetPreviewTime(movie, 6, 1200, 600);
    __mvMV_SetGalleryTime(movie, 45, 600);
    // Going from 600 to 30 divides stored times by 20 and rounds to nearest: 1000 becomes 50, 15
    // becomes 0.75 and then 1, and 6 becomes 0.3 and then 0.
    ASSERT_EQ(__mvMV_SetTimeScale(movie, 30), 0);
    int64_t start = 0, duration = 0;
    EXPECT_EQ(__mvMV_GetCurrentTime(movie, 30), 50);
    __mvMV_GetSelectionTime(movie, &start, &duration, 30);
    EXPECT_EQ(std::make_pair(start, duration), std::make_pair(int64_t(15), int64_t(1)));
    __mvMV_GetPreviewTime(movie, &start, &duration, 30);
    EXPECT_EQ(std::make_pair(start, duration), std::make_pair(int64_t(0), int64_t(60)));
    // 2.25 rounds to 2.
    EXPECT_EQ(__mvMV_GetGalleryTime(movie, 30), 2);
    // 50 x 20 gives 1000 back exactly. A time that was rounded would not return to its old value.
    EXPECT_EQ(__mvMV_GetCurrentTime(movie, 600), 1000);
    EXPECT_EQ(__mvMV_SetTimeScale(movie, 0), -1);
    EXPECT_EQ(mvGetErrno(), MV_PARAM_OUT_OF_RANGE);
    // The refused scale of 0 leaves the old one in place.
    EXPECT_EQ(__mvMV_GetTimeScale(movie), 30);
    EXPECT_EQ(__mvMV_SetCurrentTime(nullptr, 1, 30), -1);
    EXPECT_EQ(mvGetErrno(), MV_INTERNAL);
    EXPECT_EQ(__mvMV_GetCurrentTime(nullptr, 30), -1);
}

TEST_F(Movie, UnsavedDataIsDroppedOnlyFromWritableFiles)
{
    MVmovie* movie = newMovie();
    writeBytes(fileOf(movie), std::vector<unsigned char>(40, 1));
    // Takes the 40 bytes already in the file as its saved content. What is added behind them is
    // lost unless the movie is written.
    ASSERT_EQ(__mvMV_InitDone(movie), 0);
    EXPECT_EQ(__mvFM_GetLocationToWrite(movie->_fileSpace), 40);
    MVtrack* track = addImage(movie, 30, 1, 1);
    const unsigned char frame[4] = {};
    ASSERT_EQ(__mvT_InsertFrames(track, 0, 1, frame), 0);
    EXPECT_EQ(bytesOf(movie).size(), 44u);
    std::string name = fileOf(movie);
    // The 4 frame bytes were never saved, so the file goes back from 44 to 40 bytes. The name is
    // fetched first because the movie is gone after this call.
    ASSERT_EQ(__mvMV_Destroy(movie), 0);
    EXPECT_EQ(readBytes(name).size(), 40u);

    MVmovie* readOnly = newMovie(O_RDONLY);
    writeBytes(fileOf(readOnly), std::vector<unsigned char>(40, 1));
    imageWithChunks(readOnly, 2);
    __mvT_SetEnable(__mvIS_Elem(readOnly->_tracks, 0), 0);
    // Changing a track of a read-only movie doesn't mark it modified.
    EXPECT_EQ(readOnly->_modified, 0);
    name = fileOf(readOnly);
    ASSERT_EQ(__mvMV_Destroy(readOnly), 0);
    EXPECT_EQ(readBytes(name).size(), 40u);
}

TEST_F(Movie, WritingSavesModifiedMoviesThroughTheirFormatsWriter)
{
    // The writer is registered for version 3 although the movie below is version 1, because that
    // is the format it will be saved in. The old writer is kept and put back at the end.
    MVmovieWriter old = __mvMV_SetWriter(MV_FORMAT_MAKER_3, fakeWriter);
    MVmovie* movie = newMovie(O_RDWR, MV_FORMAT_MAKER_1);
    ASSERT_EQ(__mvMV_InitDone(movie), 0);
    int before = writes;
    // Unmodified: nothing written, but the end is the new restore size.
    writeBytes(fileOf(movie), std::vector<unsigned char>(12, 0));
    ASSERT_EQ(__mvMV_Write(movie), 0);
    EXPECT_EQ(writes, before);
    EXPECT_EQ(movie->_fileSpace->_restoreSize, 12);
    // A modified version-1 movie is saved as version 3.
    __mvMV_SetCurrentTime(movie, 0, 600);
    ASSERT_EQ(movie->_modified, 1);
    ASSERT_EQ(__mvMV_Write(movie), 0);
    EXPECT_EQ(writes, before + 1);
    EXPECT_EQ(mvGetFileFormat(reinterpret_cast<MVid>(movie)), MV_FORMAT_MAKER_3);
    EXPECT_EQ(movie->_modified, 0);
    // The 12 bytes present plus the 7 appended now count as saved, so destroying the movie keeps
    // all 19.
    EXPECT_EQ(movie->_fileSpace->_restoreSize, 19);
    __mvMV_SetWriter(MV_FORMAT_MAKER_3, old);
}

TEST_F(Movie, FormatsWithoutAWriterRefuseToSaveAndStayModified)
{
    for (int format : {MV_FORMAT_OMFI, MV_FORMAT_AVI, MV_FORMAT_MPEG1}) {
        MVmovie* movie = newMovie(O_RDWR, format);
        __mvMV_InitDone(movie);
        __mvMV_SetCurrentTime(movie, 0, 600);
        mvClearErrno();
        EXPECT_EQ(__mvMV_Write(movie), -1) << format;
        EXPECT_EQ(mvGetErrno(), MV_UNSUPPORTED);
        // After a refused save the movie keeps both its modified mark and its format, so the
        // change isn't taken for saved.
        EXPECT_EQ(movie->_modified, 1);
        EXPECT_EQ(mvGetFileFormat(reinterpret_cast<MVid>(movie)), format);
    }
    // A format that set parameters gave a created movie.
    MVmovie* movie = newMovie();
    __mvMV_InitDone(movie);
    Params mpeg;
    dmParamsSetEnum(mpeg, MV_FILE_FORMAT, MV_FORMAT_MPEG1);
    // The movie was created in a format that has a writer. Saving goes by the format it has now,
    // so this change is enough to make it fail.
    ASSERT_EQ(mvSetParams(reinterpret_cast<MVid>(movie), mpeg, nullptr), 0);
    EXPECT_EQ(__mvMV_Write(movie), -1);
    EXPECT_EQ(mvGetErrno(), MV_UNSUPPORTED);
}

TEST_F(Movie, TrackSet)
{
    MVmovie* movie = newMovie();
    MVtrack* first = addImage(movie);
    MVtrack* second = addAudio(movie);
    MVtrack* third = addImage(movie, 15);
    ASSERT_EQ(__mvMV_RemoveTrack(movie, first), 0);
    // Removing a track also ends its handle, so the old pointer no longer passes as a track.
    EXPECT_EQ(__mvIsTrackID(reinterpret_cast<MVid>(first)), 0);
    MVtrack* found = nullptr;
    ASSERT_EQ(__mvMV_FindTrackByIndex(movie, 0, &found), 0);
    // The last track moved into the freed place, so index 0 is now the third track and the second
    // keeps index 1.
    EXPECT_EQ(found, third);
    EXPECT_EQ(__mvMV_FindTrackByIndex(movie, 2, &found), -1);
    EXPECT_EQ(mvGetErrno(), MV_NO_TRACK);
    ASSERT_EQ(__mvMV_FindTrackByMedium(movie, DM_AUDIO, &found), 0);
    EXPECT_EQ(found, second);
    ASSERT_EQ(__mvMV_FindTrackByMedium(movie, DM_IMAGE, &found), 0);
    EXPECT_EQ(found, third);
    EXPECT_EQ(__mvMV_FindTrackByMedium(movie, 300, &found), -1);
    // A track can be removed only through the movie that holds it. The refusal leaves the owner's
    // two tracks in place.
    EXPECT_EQ(__mvMV_RemoveTrack(newMovie(), second), -1);
    EXPECT_EQ(mvGetErrno(), MV_BAD_ID);
    EXPECT_EQ(__mvMV_GetNumTracks(movie), 2);
}

TEST_F(Movie, ChangeNotices)
{
    MVmovie* movie = newMovie();
    __mvMV_SetPlaybackRefresh(countRefresh);
    // Kind 10 only marks the movie modified. Kind 11 also clears the optimized setting and calls
    // the refresh hook, and kind 12 does none of these.
    struct Case {
        int kind;
        int modified, optimized, refreshed;
    } cases[] = {{10, 1, 1, 0}, {11, 1, 0, 1}, {12, 0, 1, 0}};
    for (const Case& c : cases) {
        // Both values are put back for each case so that one kind's effect doesn't carry over to
        // the next.
        movie->_modified = 0;
        dmParamsSetInt(movie->_params, MV_OPTIMIZED, 1);
        int before = refreshes;
        __mvMV_NeedsUpdate(movie, c.kind);
        EXPECT_EQ(movie->_modified, c.modified) << c.kind;
        EXPECT_EQ(dmParamsGetInt(movie->_params, MV_OPTIMIZED), c.optimized) << c.kind;
        EXPECT_EQ(refreshes - before, c.refreshed) << c.kind;
    }
    __mvMV_SetPlaybackRefresh(nullptr);
}

TEST_F(Movie, ParametersAreTypedAndCopiedToTheReturnList)
{
    MVmovie* movie = newMovie();
    // Registers a user parameter name. Without it, a key such as "other" below is skipped without
    // an error.
    __mvUP_Add("reel");
    Params in, out;
    dmParamsSetString(in, MV_TITLE, "Harbour");
    dmParamsSetInt(in, MV_LOOP_LIMIT, 4);
    dmParamsSetString(in, "reel", "A1");
    dmParamsSetString(in, "other", "x");
    ASSERT_EQ(__mvMV_SetParams(movie, in, out), 0);
    // The title, the loop limit and the registered name were accepted and copied; the skipped key
    // isn't among them.
    EXPECT_EQ(dmParamsGetNumElems(out), 3);
    EXPECT_STREQ(mvGetTitle(reinterpret_cast<MVid>(movie)), "Harbour");
    EXPECT_STREQ(dmParamsGetString(__mvMV_GetParams(movie), "reel"), "A1");
    EXPECT_FALSE(dmParamsIsPresent(__mvMV_GetParams(movie), "other"));
    Params wrong;
    dmParamsSetInt(wrong, MV_COMMENT, 3);
    EXPECT_EQ(__mvMV_SetParams(movie, wrong, nullptr), -1);
    EXPECT_EQ(mvGetErrno(), MV_PARAM_WRONG_TYPE);
    // The error detail names the parameter that had the wrong type.
    EXPECT_STREQ(__mvErrorDetail(), MV_COMMENT);
}

TEST_F(Movie, BoundingRectangles)
{
    MVmovie* movie = newMovie();
    // Filled with 9s so that the zeros below must have been written by the call, which succeeds
    // even without an image track.
    int32_t r[4] = {9, 9, 9, 9};
    ASSERT_EQ(__mvMV_GetBoundingRect(movie, r), 0);
    EXPECT_EQ(std::vector<int32_t>(r, r + 4), (std::vector<int32_t>{0, 0, 0, 0}));
    MVtrack* image = addImage(movie, 30, 320, 240);
    ASSERT_EQ(__mvMV_GetBoundingRect(movie, r), 0);
    EXPECT_EQ(std::vector<int32_t>(r, r + 4), (std::vector<int32_t>{0, 0, 320, 240}));
    // The first image track set the view rectangle.
    __mvMV_GetRect(movie, r);
    EXPECT_EQ(std::vector<int32_t>(r, r + 4), (std::vector<int32_t>{0, 0, 320, 240}));
    // The third column is the translation: x becomes 320 x 2 + 10 = 650 and y becomes 240 x 2 + 5
    // = 485.
    const float scaled[3][3] = {{2, 0, 10}, {0, 2, 5}, {0, 0, 1}};
    __mvMV_SetMatrix2d(movie, scaled);
    ASSERT_EQ(__mvMV_GetBoundingRect(movie, r), 0);
    EXPECT_EQ(std::vector<int32_t>(r, r + 4), (std::vector<int32_t>{10, 5, 650, 485}));
    __mvMV_SetMatrix2dIdentity(movie);
    const float moved[3][3] = {{1, 0, 100}, {0, 1, 50}, {0, 0, 1}};
    __mvT_SetMatrix2d(image, moved);
    addAudio(movie);
    ASSERT_EQ(__mvMV_GetBoundingRect(movie, r), 0);
    // The image alone spans 100,50 to 420,290, but the result still starts at 0,0. The audio track
    // adds nothing to it.
    EXPECT_EQ(std::vector<int32_t>(r, r + 4), (std::vector<int32_t>{0, 0, 420, 290}));
    int32_t t[4] = {1, 2, 3, 4};
    const float flip[3][3] = {{-1.5f, 0, 0}, {0, 1, 0.9f}, {0, 0, 1}};
    __mvMV_TransformRect(t, flip);
    // Results are cut towards zero: -1.5 gives -1, -4.5 gives -4 and 2.9 gives 2. The corners
    // aren't swapped after a flip, so left may end up greater than right.
    EXPECT_EQ(std::vector<int32_t>(t, t + 4), (std::vector<int32_t>{-1, 2, -4, 4}));
}

}  // namespace
