// The kinetrope program as a person starts it: the fork, exit statuses and
// its window on the display.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <csignal>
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

// A property of w as bytes, and its type's name.
std::string propertyOf(Display* display, Window w, const char* name, std::string* type)
{
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string bytes;
    type->clear();
    if (XGetWindowProperty(display, w, XInternAtom(display, name, False), 0, 1 << 16, False,
                           AnyPropertyType, &actual, &format, &count, &after, &data) == Success &&
        actual != None) {
        char* typeName = XGetAtomName(display, actual);
        *type = typeName;
        XFree(typeName);
        bytes.assign(reinterpret_cast<char*>(data), count);
    }
    if (data) XFree(data);
    return bytes;
}

// A movie whose file name is not ASCII, started where the locale is plain C:
// the title shows it as the file system has it, in the window manager's
// UTF-8 property and, as Latin-1 can hold it, in WM_NAME.
TEST_F(KinetropeProgramTest, TitlesAFileNameOutsideAsciiAsItIs)
{
    const std::string name = "\xC3\x9Cn\xC3\xAF" "code f\xC3\xAFlm \xC3\xBC.mov";
    const std::string latin1 = "\xDCn\xEF" "code f\xEFlm \xFC.mov";
    const std::string path = makeMovie(temp.file(name), {ImageTrack{64, 48, nullptr,
                                                                    DM_IMAGE_NONINTERLACED,
                                                                    DM_TOP_TO_BOTTOM, 25.0, 25}});
    ASSERT_FALSE(path.empty());
    PlayerProcess player(KINETROPE_PROGRAM, {"-nofork", path}, {{"LC_ALL", "C"}});
    const Window window = screen.awaitWindow(latin1);
    ASSERT_NE(window, None) << player.errors();
    std::string type;
    EXPECT_EQ(propertyOf(screen.display(), window, "WM_NAME", &type), latin1);
    EXPECT_EQ(type, "STRING");
    EXPECT_EQ(propertyOf(screen.display(), window, "_NET_WM_NAME", &type), name);
    EXPECT_EQ(type, "UTF8_STRING");
    player.signal(SIGTERM);
    player.wait();
}

}  // namespace
