// The kinetrope program as a person starts it: the fork, exit statuses and
// its window on the display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClipMovie.h"
#include "MadeMovies.h"
#include "PlayerProcess.h"
#include "ScreenDriver.h"
#include "tests/movie/storage/TempDir.h"

namespace {

class KinetropeProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        movie = makeMovie(temp.file("started.mv"), {ImageTrack{64, 48, nullptr, DM_IMAGE_NONINTERLACED,
                                                            DM_TOP_TO_BOTTOM, 25.0, 75}});
        ASSERT_FALSE(movie.empty());
    }
    bool windowShown() { return screen.windowNamed("started.mv") != None; }

    TempDir temp;
    std::string movie;
    ScreenDriver screen;
};

TEST_F(KinetropeProgramTest, ForksAndItsChildShowsTheMovieThenQuitsAfterOnePlay)
{
    PlayerProcess parent(KINETROPE_PROGRAM, {"-l", "1", movie});
    EXPECT_EQ(parent.wait(), 0) << "the parent returns at once";
    EXPECT_TRUE(waitFor([&] { return windowShown(); })) << "the child shows the window";
    EXPECT_TRUE(waitFor([&] { return !windowShown(); })) << "and quits after playing once";
}

TEST_F(KinetropeProgramTest, ExitStatuses)
{
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"-nofork", "-l", "1", "MOVIE"}, 0},
        {{"-nofork", "-e", "MISSING"}, 1},
        {{"-nofork", "-e", "-l", "1", "MOVIE"}, 0},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args;
        for (const auto& a : c.args) {
            args.push_back(a == "MOVIE" ? movie : a == "MISSING" ? temp.file("none.mov") : a);
        }
        EXPECT_EQ(PlayerProcess(KINETROPE_PROGRAM, args).wait(), c.status) << args.size();
    }
}

TEST_F(KinetropeProgramTest, ShowsTheFirstFrameOfAnFfmpegMovieExactly)
{
    ClipMovie clip = makeClipMovie(temp.path());
    ASSERT_FALSE(clip.path.empty()) << "ffmpeg made no clip";
    PlayerProcess player(KINETROPE_PROGRAM, {"-nofork", clip.path});
    Window window = screen.awaitWindow("clip.mov");
    ASSERT_NE(window, None) << player.errors();
    EXPECT_TRUE(screen.awaitPicture(window, clip.frame(0)));
}

TEST_F(KinetropeProgramTest, PlaysQuietlyWithoutASoundDevice)
{
    // No sound card and no sound server here: the movie plays without sound,
    // and the sound library's own complaints stay off the terminal.
    ClipMovie clip = makeClipMovie(temp.path());
    ASSERT_FALSE(clip.path.empty()) << "ffmpeg made no clip";
    PlayerProcess player(KINETROPE_PROGRAM, {"-nofork", "-l", "1", clip.path},
                         {{"PULSE_SERVER", "unix:/nonexistent"}});
    EXPECT_EQ(player.wait(), 0);
    EXPECT_EQ(player.errors(), "");
}

}  // namespace
