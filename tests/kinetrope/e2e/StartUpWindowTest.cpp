// The player's window as the start-up options make it: decorations, place
// on the screen, the missing movie's message, one loop, view-only and the
// inactive panes without a movie.
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "PlayerAtDesk.h"
#include "tests/support/ExternalTool.h"
#include "WindowProbe.h"

namespace {

// Longer than the toolkit's double-click time (200 ms by default).
constexpr std::chrono::milliseconds kClickHeld{600};

class StartUpWindowTest : public PlayerAtDesk {
protected:
    void SetUp() override { ASSERT_FALSE(clip().path.empty()) << "ffmpeg made no clip"; }
};

TEST_F(StartUpWindowTest, WithoutBordersTheWindowAsksForNoDecorations)
{
    const struct {
        std::vector<std::string> args;
        bool bare;
    } cases[] = {{{"-nofork", "CLIP"}, false}, {{"-nofork", "-N", "CLIP"}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.size());
        auto player = start(c.args);
        Window shell = screen.awaitWindow("clip.mov");
        ASSERT_NE(shell, None) << player->errors();
        // Motif's hints: flags, functions, decorations, input mode, status.
        std::vector<long> hints = cardinalProperty(screen.display(), shell, "_MOTIF_WM_HINTS");
        const long decorationsGiven = 2;
        bool bare = hints.size() >= 3 && (hints[0] & decorationsGiven) && hints[2] == 0;
        EXPECT_EQ(bare, c.bare);
        player.reset();
        EXPECT_TRUE(screen.awaitGone("clip.mov"));
    }
}

TEST_F(StartUpWindowTest, ScreenLocationPutsTheWindowsBottomAboveTheScreens)
{
    // The window's bottom sits the location's y plus the first image's
    // height above the screen's bottom; 32 less with the menu bar hidden.
    const struct {
        std::vector<std::string> args;
        int above;
    } cases[] = {{{"-nofork", "-S", "100,200", "CLIP"}, 440},
                 {{"-nofork", "-S", "100,200", "-v", "CLIP"}, 408}};
    const int screenHeight = DisplayHeight(screen.display(), DefaultScreen(screen.display()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.above);
        auto player = start(c.args);
        Window shell = screen.awaitWindow("clip.mov");
        ASSERT_NE(shell, None) << player->errors();
        ASSERT_TRUE(screen.awaitPicture(shell, clip().frame(0)));
        ScreenRect place;
        EXPECT_TRUE(waitFor([&] {
            place = screen.placeOf(shell);
            return screenHeight - (place.y + place.height) == c.above;
        })) << "bottom at " << place.y + place.height << " of " << screenHeight;
        EXPECT_EQ(place.x, 100);
        player.reset();
        EXPECT_TRUE(screen.awaitGone("clip.mov"));
    }
}

TEST_F(StartUpWindowTest, AMovieThatCannotOpenIsReportedAndTheWindowStaysEmpty)
{
    // The message names the file and says why; a second name on the command
    // line changes nothing of it: the two dialogs look the same.
    const std::string missing = home.file("missing.mov");
    const std::string notAMovie = home.file("notes.mov");
    std::ofstream(notAMovie) << "plain words, no movie\n";
    for (const std::string& first : {missing, notAMovie}) {
        SCOPED_TRACE(first);
        ScreenImage alone;
        for (const std::vector<std::string>& args : {std::vector<std::string>{"-nofork", first},
                                                     std::vector<std::string>{"-nofork", first, "CLIP"}}) {
            auto player = start(args);
            Window dialog = screen.awaitWindow("Cannot Open Movie");
            ASSERT_NE(dialog, None) << player->errors();
            EXPECT_NE(screen.awaitWindow("Untitled"), None) << "the empty movie's window";
            XRaiseWindow(screen.display(), dialog);
            // Drawn once two looks in a row agree.
            ScreenImage last, now;
            ASSERT_TRUE(waitFor([&] {
                now = screen.grab(dialog);
                bool drawn = std::adjacent_find(now.rgb.begin(), now.rgb.end(),
                                                std::not_equal_to<uint8_t>()) != now.rgb.end();
                bool steady = drawn && now.rgb == last.rgb;
                last = now;
                return steady;
            }));
            if (alone.rgb.empty()) {
                alone = now;
            } else {
                EXPECT_TRUE(waitFor([&] { return screen.grab(dialog).rgb == alone.rgb; }))
                    << "the same reason with a second name";
            }
            EXPECT_TRUE(player->running());
            player.reset();
            EXPECT_TRUE(screen.awaitGone("Untitled"));
        }
    }
}

TEST_F(StartUpWindowTest, EveryExitRemovesTheScratchMoviesItMade)
{
    auto scratchFiles = [&] {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(home.path())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("sorvane_tmp", 0) == 0) found.push_back(name);
        }
        return found;
    };
    {
        SCOPED_TRACE("-e with a movie that cannot open");
        auto player = start({"-nofork", "-e", home.file("missing.mov")});
        EXPECT_EQ(player->wait(), 1) << player->errors();
        EXPECT_TRUE(scratchFiles().empty());
    }
    {
        SCOPED_TRACE("no movie, then File > Quit by its keys");
        auto player = start({"-nofork"});
        Window shell = screen.awaitWindow("Untitled");
        ASSERT_NE(shell, None) << player->errors();
        EXPECT_EQ(scratchFiles().size(), 1u) << "the empty movie's file while it runs";
        ScreenRect place = screen.placeOf(shell);
        // A window named before its toolkit takes keys (a loaded machine)
        // lets the first press go: it is pressed again while the player runs.
        EXPECT_TRUE(waitFor([&] {
            screen.pointerTo(shell, place.width / 2, place.height / 2);
            screen.key(XK_q, ControlMask);
            return waitFor([&] { return !player->running(); }, 3000);
        }, 60000));
        EXPECT_EQ(player->wait(), 0) << player->errors();
        EXPECT_TRUE(scratchFiles().empty());
    }
}

TEST_F(StartUpWindowTest, ASmallMoviesWindowIsAsWideAsItsMenuBarInOneRow)
{
    const std::string small = home.file("small.mov");
    ASSERT_TRUE(runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=1", "-c:v",
                           "qtrle", small}));
    auto player = start({"-nofork", small});
    Window shell = screen.awaitWindow("small.mov");
    ASSERT_NE(shell, None) << player->errors();
    std::vector<ChildWindow> buttons;
    ASSERT_TRUE(waitFor([&] { return (buttons = menuBarButtons(screen.display(), shell)).size() == 4; }))
        << "File, Edit, View and Help";
    for (const ChildWindow& b : buttons) EXPECT_EQ(b.place.y, buttons.front().place.y) << "one row";
    const ScreenRect window = screen.placeOf(shell);
    EXPECT_GE(window.width, buttons.back().place.x + buttons.back().place.width);
    // The time ruler (10 high) under the time label has room to point at.
    int ruler = 0;
    for (const ChildWindow& leaf : mappedLeaves(screen.display(), shell))
        if (leaf.place.height == 10) ruler = leaf.place.width;
    EXPECT_GE(ruler, 50);
}

TEST_F(StartUpWindowTest, LoopCountOnePlaysTheMovieOnceAndQuits)
{
    std::vector<ScreenImage> frames;
    for (int n = 0; n < ClipMovie::frames; ++n) frames.push_back(clip().frame(n));
    // Without menu bar and controls the picture fills the window.
    auto shownFrame = [&](const ScreenImage& window) {
        for (int n = 0; n < ClipMovie::frames; ++n) {
            if (window.rgb == frames[n].rgb) return n;
        }
        return -1;
    };
    auto player = start({"-nofork", "-l", "1", "CLIP"});
    Window shell = screen.awaitWindow("clip.mov");
    ASSERT_NE(shell, None) << player->errors();
    EXPECT_TRUE(waitFor([&] { return shownFrame(screen.grab(shell)) > 0; })) << "the movie plays";
    EXPECT_EQ(player->wait(), 0) << "and the program quits when it ends";
}

TEST_F(StartUpWindowTest, ViewOnlyShowsThePictureAloneUntilThePopupBringsTheMenuBar)
{
    auto player = start({"-nofork", "-v", "CLIP"});
    Window shell = screen.awaitWindow("clip.mov");
    ASSERT_NE(shell, None) << player->errors();
    int x = -1, y = -1;
    ASSERT_TRUE(screen.awaitPicture(shell, clip().frame(0), &x, &y));
    EXPECT_EQ(y, 0) << "no menu bar above the picture";
    EXPECT_EQ(screen.placeOf(shell).height, y + ClipMovie::height) << "no controls below it";

    // The third button held down posts the popup; released on an entry, it
    // chooses that entry.
    std::vector<Window> before = mappedTopLevels(screen.display());
    screen.pointerTo(shell, x + ClipMovie::width / 2, y + ClipMovie::height / 2);
    screen.button(3, true);
    const auto pressed = std::chrono::steady_clock::now();
    Window popup = awaitNewTopLevel(screen.display(), before);
    ASSERT_NE(popup, None) << "the third button posts the popup";
    // Its rows: title, separator, "Show Menus", "Show Controls", ...
    std::vector<ChildWindow> rows;
    ASSERT_TRUE(waitFor([&] {
        std::vector<ChildWindow> menu = mappedChildren(screen.display(), popup);
        if (!menu.empty()) rows = mappedChildren(screen.display(), menu.front().window);
        return rows.size() > 3;
    }));
    const ScreenRect& showMenus = rows[2].place;
    // Drawn (its label shows) before the pointer arms it.
    ScreenImage unarmed;
    ASSERT_TRUE(waitFor([&] {
        unarmed = screen.grab(rows[2].window);
        return std::adjacent_find(unarmed.rgb.begin(), unarmed.rgb.end(),
                                  std::not_equal_to<uint8_t>()) != unarmed.rgb.end();
    }));
    screen.pointerTo(popup, showMenus.x + showMenus.width / 2, showMenus.y + showMenus.height / 2);
    EXPECT_TRUE(waitFor([&] { return screen.grab(rows[2].window).rgb != unarmed.rgb; }))
        << "the entry under the pointer is armed";
    // Released sooner than a double click's time after the press, it would
    // be a click that leaves the popup posted.
    waitFor([&] { return std::chrono::steady_clock::now() - pressed > kClickHeld; });
    screen.button(3, false);
    EXPECT_TRUE(waitFor([&] { return screen.grab(shell).find(clip().frame(0), &x, &y) && y > 0; }))
        << "the menu bar is back above the picture";
    EXPECT_FALSE(menuBarButtons(screen.display(), shell).empty());
}

TEST_F(StartUpWindowTest, WithoutAMovieViewAndEditAreInactive)
{
    // The menu bar's buttons with a movie open, all active.
    std::vector<ScreenImage> active;
    {
        auto player = start({"-nofork", "CLIP"});
        Window shell = screen.awaitWindow("clip.mov");
        ASSERT_NE(shell, None) << player->errors();
        ASSERT_TRUE(screen.awaitPicture(shell, clip().frame(0)));
        for (const ChildWindow& b : menuBarButtons(screen.display(), shell)) active.push_back(screen.grab(b.window));
    }
    ASSERT_GE(active.size(), 4u) << "File, Edit, View and Help";
    EXPECT_TRUE(screen.awaitGone("clip.mov"));

    auto player = start({"-nofork"});
    Window shell = screen.awaitWindow("Untitled");
    ASSERT_NE(shell, None) << player->errors();
    // File and Help look as before; Edit and View are drawn inactive.
    const bool same[] = {true, false, false, true};
    EXPECT_TRUE(waitFor([&] {
        std::vector<ChildWindow> buttons = menuBarButtons(screen.display(), shell);
        if (buttons.size() != active.size()) return false;
        for (size_t i = 0; i < 4; ++i) {
            ScreenImage now = screen.grab(buttons[i].window);
            if ((now.rgb == active[i].rgb) != same[i]) return false;
        }
        return true;
    }));
}

}  // namespace
