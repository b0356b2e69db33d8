#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include <fcntl.h>

#include "movie/api/MVerrors.h"
#include "movie/api/MVmovieFile.h"
#include "movie/internal/MVerrno.h"

namespace {

TEST(MVerror, LibraryTextsWithAndWithoutDetail)
{
    struct Case {
        int code;
        const char* text;
    } cases[] = {
        {2001, "Bad movie or track ID"},
        {2004, "Unable to allocate memory"},  // no "%s": the detail is not shown
        {2007, "Unsupported QuickTime(tm) Feature: edts atom"},
        {2024, "Values for user parameters must be strings: edts atom"},
        {2049, "Different Q tables detected between frames. Not supported in OMFI files."},
        {2054, "Cannot Save Edited Movie as VRL format.  Please flatten to single image/audio "
               "tracks or save as another format."},
        {2060, "Read from movie file failed (corrupted file)"},
        {2000, "Unknown movie library error"},
        {2056, "Unknown movie library error"},
        {2061, "Unknown movie library error"},
    };
    for (const Case& c : cases) {
        __mvSetError(c.code, "%s", "edts atom");
        EXPECT_STREQ(mvGetErrorStr(c.code), c.text) << c.code;
    }
}

// A detail is shown only in the message of the failure that wrote it: a
// later failure without one, or a message of another number (an error that
// another thread met, passed on as a number), shows none.
TEST(MVerror, ADetailBelongsToItsOwnFailure)
{
    MVid movie = 0;
    ASSERT_EQ(mvOpenFile("/nonexistent-dir/movie.mov", O_RDONLY, &movie), DM_FAILURE);
    ASSERT_NE(std::string(__mvErrorDetail()), "");
    EXPECT_STREQ(mvGetErrorStr(MV_COMPRESSION_ERROR), "Error in compression library: ");

    __mvSetError(MV_QT_UNSUPPORTED, "%s", "edts atom");
    __mvSetErrno(MV_COMPRESSION_ERROR);
    EXPECT_STREQ(__mvErrorDetail(), "");
    EXPECT_STREQ(mvGetErrorStr(MV_COMPRESSION_ERROR), "Error in compression library: ");
    EXPECT_STREQ(mvGetErrorStr(MV_QT_UNSUPPORTED), "Unsupported QuickTime(tm) Feature: ");

    // Putting back the number a failure set keeps its detail.
    __mvSetError(MV_QT_UNSUPPORTED, "%s", "edts atom");
    int error = __mvGetErrno();
    __mvSetErrno(error);
    EXPECT_STREQ(mvGetErrorStr(error), "Unsupported QuickTime(tm) Feature: edts atom");
    // A detail written after the number belongs to it as well.
    __mvSetErrno(MV_BAD_AUDIO_SETTINGS);
    __mvSetErrorDetail("%s", "no channels");
    EXPECT_STREQ(mvGetErrorStr(MV_BAD_AUDIO_SETTINGS), "Bad settings for audio track: no channels");

    mvClearErrno();
    EXPECT_STREQ(__mvErrorDetail(), "");
}

TEST(MVerror, SystemNumbersGiveTheSystemText)
{
    EXPECT_STREQ(mvGetErrorStr(2), std::strerror(2));
    EXPECT_STREQ(mvGetErrorStr(-5), std::strerror(-5));
    // The message buffer is not touched by a system number.
    const char* library = mvGetErrorStr(2001);
    mvGetErrorStr(13);
    EXPECT_STREQ(library, "Bad movie or track ID");
}

TEST(MVerror, LongDetailIsCutAt1023Characters)
{
    std::string detail(1023, 'x');
    __mvSetError(2022, "%s", detail.c_str());
    const char* text = mvGetErrorStr(2022);
    EXPECT_EQ(std::strlen(text), 1023u);
    EXPECT_EQ(std::string(text).rfind("Error in compression library: ", 0), 0u);
    // A detail with a conversion in it is shown as it is.
    __mvSetError(2046, "%s", "100%s done");
    EXPECT_STREQ(mvGetErrorStr(2046), "Audio library error: 100%s done");
}

TEST(MVerror, ErrorNumberStaysUntilClearedAndIsPerThread)
{
    __mvSetErrno(2029);
    EXPECT_EQ(mvGetErrno(), 2029);
    EXPECT_EQ(__mvGetErrno(), 2029);
    int seen = -1;
    std::thread other([&] {
        seen = mvGetErrno();
        __mvSetErrno(2042);
    });
    other.join();
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(mvGetErrno(), 2029);  // the other thread's failure did not replace it
    mvClearErrno();
    EXPECT_EQ(mvGetErrno(), 0);
}

TEST(MVerror, ErrorOfAnotherThreadsReplyReachesTheCaller)
{
    // The playback thread fails on its own thread; its reply carries the
    // number and the detail, which the caller sets on its thread.
    struct Reply {
        int code;
        std::string detail;
    };
    struct Case {
        int code;
        std::string detail, text;
    } cases[] = {
        {2022, "quantisation table missing", "Error in compression library: quantisation table missing"},
        {2046, std::string(1023, 'd'), ("Audio library error: " + std::string(1023, 'd')).substr(0, 1023)},
        {2001, "left over", "Bad movie or track ID"},
    };
    __mvSetErrorDetail("%s", "the caller's own detail");
    for (const Case& c : cases) {
        mvClearErrno();
        Reply reply{};
        std::thread playback([&] {
            __mvSetError(c.code, "%s", c.detail.c_str());
            reply = {__mvGetErrno(), __mvErrorDetail()};
        });
        playback.join();
        EXPECT_EQ(mvGetErrno(), 0) << "nothing reaches the caller by itself";
        __mvSetErrno(reply.code);
        __mvSetErrorDetail("%s", reply.detail.c_str());
        EXPECT_EQ(mvGetErrno(), c.code);
        EXPECT_EQ(std::string(mvGetErrorStr(mvGetErrno())), c.text);
    }
    mvClearErrno();
}

}  // namespace
