// The preferences and the about box through the real menus: what the user
// chooses is written to the user's defaults file and read at the next start;
// the about box scrolls its credits until it is closed.
#include <X11/keysym.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "PlayerAtDesk.h"
#include "MenuDriver.h"
#include "WindowProbe.h"

namespace {

// The indicator of a toggle entry: its left margin, inside the shadow.
std::vector<uint32_t> indicatorOf(const ScreenImage& entry)
{
    std::vector<uint32_t> pixels;
    for (int y = 4; y < entry.height - 4; ++y) {
        for (int x = 4; x < 16 && x < entry.width; ++x) pixels.push_back(entry.at(x, y));
    }
    return pixels;
}

class PreferencesAndAboutTest : public PlayerAtDesk {
protected:
    void SetUp() override { ASSERT_FALSE(clip().path.empty()) << "ffmpeg made no clip"; }

    // Starts the player on the clip and waits for its first frame.
    std::unique_ptr<PlayerProcess> startOnClip(std::vector<std::string> args = {})
    {
        args.insert(args.begin(), {"-nofork"});
        args.push_back("CLIP");
        auto player = start(args);
        shell = screen.awaitWindow("clip.mov");
        if (shell != None) screen.awaitPicture(shell, clip().frame(0));
        return player;
    }

    void clickMiddle(Window w, const ScreenRect& r)
    {
        screen.click(w, r.x + r.width / 2, r.y + r.height / 2);
    }

    Window shell = None;
};

TEST_F(PreferencesAndAboutTest, LoopChosenInThePreferencesIsWrittenAndReadAtTheNextStart)
{
    std::ofstream(userDefaults()) << "*zoomFactor: 1.0\n";
    {
        auto player = startOnClip();
        ASSERT_NE(shell, None) << player->errors();
        MenuDriver menus(screen, shell);
        ASSERT_FALSE(menus.postPane(0).empty()) << menus.trouble();
        screen.key(XK_p);  // Preferences...
        Window dialog = screen.awaitWindow("Kinetrope Preferences");
        ASSERT_NE(dialog, None) << "Preferences posted";
        // The loop modes side by side (Once, Loop, Swing), the auto-play
        // toggle under them, the buttons at the bottom with OK first.
        std::vector<ChildWindow> parts;
        ASSERT_TRUE(waitFor([&] { return (parts = mappedLeaves(screen.display(), dialog)).size() >= 4; }));
        auto row = [&](int y) {
            std::vector<ChildWindow> same;
            for (const ChildWindow& c : parts)
                if (c.place.y == y) same.push_back(c);
            return same;
        };
        std::vector<ChildWindow> modes;
        for (const ChildWindow& c : parts) {
            if ((modes = row(c.place.y)).size() == 3) break;
        }
        ASSERT_EQ(modes.size(), 3u) << "the three loop modes in a row";
        clickMiddle(dialog, modes[1].place);
        clickDialogOk(screen, dialog);
        EXPECT_TRUE(waitFor([&] {
            return fileText(userDefaults()) ==
                   "*zoomFactor: 1.0\n*defaultLoopMode: Loop\n*autoPlay: False\n";
        })) << fileText(userDefaults());

        // The open window keeps playing once: View > Play Mode has Once set.
        std::vector<ChildWindow> view = menus.postPane(2);
        ASSERT_FALSE(view.empty()) << menus.trouble();
        std::vector<ChildWindow> rows;  // Zoom In, Zoom Out, Zoom, Time Units, Play Mode, ...
        for (const ChildWindow& e : view)
            if (e.place.height >= 20) rows.push_back(e);
        ASSERT_GE(rows.size(), 5u);
        ASSERT_TRUE(menus.armDownTo(view, rows[4]));
        std::vector<Window> before = mappedTopLevels(screen.display());
        screen.key(XK_Right);
        std::vector<ChildWindow> playModes = menus.postedEntries(before);
        ASSERT_EQ(playModes.size(), 3u) << "Once, Loop, Swing";
        // The set entry's indicator differs from the two alike unset ones.
        std::vector<uint32_t> once = indicatorOf(screen.grab(playModes[0].window));
        std::vector<uint32_t> loop = indicatorOf(screen.grab(playModes[1].window));
        std::vector<uint32_t> swing = indicatorOf(screen.grab(playModes[2].window));
        EXPECT_EQ(loop, swing);
        EXPECT_NE(once, loop);
    }
    EXPECT_TRUE(screen.awaitGone("clip.mov"));
    auto next = startOnClip({"-verbose"});
    EXPECT_TRUE(awaitErrors(*next, "\tplaymode = 1\n")) << next->errors();
}

TEST_F(PreferencesAndAboutTest, ProductInformationScrollsTheCreditsUntilClosed)
{
    auto player = startOnClip();
    ASSERT_NE(shell, None) << player->errors();
    MenuDriver menus(screen, shell);
    // Posted twice: closing stops the scroll, posting again starts it anew.
    for (int post = 0; post < 2; ++post) {
        SCOPED_TRACE(post);
        std::vector<ChildWindow> help = menus.postPane(-1);
        ASSERT_FALSE(help.empty()) << menus.trouble();
        // Up wraps round to the last entry, the product information.
        ASSERT_TRUE(menus.arm(XK_Up, help.back()));
        screen.key(XK_Return);
        Window about = screen.awaitWindow("Kinetrope Information");
        ASSERT_NE(about, None) << player->errors();

        // The credits: the drawing area of 350 x 300 pixels; text enters
        // from its bottom and moves up.
        Window credits = None;
        ASSERT_TRUE(waitFor([&] {
            for (const ChildWindow& c : mappedDescendants(screen.display(), about))
                if (c.place.width == 350 && c.place.height == 300) credits = c.window;
            return credits != None;
        }));
        auto lit = [](const ScreenImage& image) {
            return std::any_of(image.rgb.begin(), image.rgb.end(), [](uint8_t v) { return v != 0; });
        };
        ScreenImage first;
        ASSERT_TRUE(waitFor([&] { return lit(first = screen.grab(credits)); })) << "text appears";
        EXPECT_TRUE(waitFor([&] { return screen.grab(credits).rgb != first.rgb; })) << "and moves";

        clickDialogOk(screen, about);
        EXPECT_TRUE(screen.awaitGone("Kinetrope Information"));
        EXPECT_TRUE(player->running());
    }
}

}  // namespace
