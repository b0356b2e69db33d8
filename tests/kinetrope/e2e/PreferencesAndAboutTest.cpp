// The preferences and the about box through the real menus: what the user
// chooses is written to the user's defaults file and read at the next start;
// the about box scrolls its credits until it is closed.
#include <X11/keysym.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "PlayerAtDesk.h"
#include "WindowProbe.h"

namespace {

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

    // Posts a pane of the menu bar from the keyboard as a person does,
    // looking before each next key: F10 highlights File, Left wraps round to
    // Help, Down posts the pane. The pane's entries, top to bottom, once the
    // first is armed.
    std::vector<ChildWindow> postPane(bool help)
    {
        std::vector<ChildWindow> bar = menuBarButtons(screen.display(), shell);
        if (bar.size() < 4) return {};
        std::vector<Window> before = mappedTopLevels(screen.display());
        screen.pointerTo(shell, 10, 10);
        screen.key(XK_F10);
        auto highlighted = [&](const ChildWindow& w) {
            return waitFor([&] { return raised(screen.grab(w.window)); });
        };
        if (!highlighted(bar.front())) return {};
        if (help) {
            screen.key(XK_Left);
            if (!highlighted(bar.back())) return {};
        }
        screen.key(XK_Down);
        pane = awaitNewTopLevel(screen.display(), before);
        std::vector<ChildWindow> entries;
        if (pane == None || !waitFor([&] { return !(entries = leaves(pane)).empty(); }) ||
            !highlighted(entries.front())) {
            return {};
        }
        return entries;
    }

    // Moves the highlight with a key and waits until it shows on entry.
    bool arm(unsigned long keysym, const ChildWindow& entry)
    {
        screen.key(keysym);
        return waitFor([&] { return raised(screen.grab(entry.window)); });
    }

    // Clicks the OK button of a dialog: the buttons draw in the dialog's
    // window (no windows of their own), centred below its work area.
    void clickOk(Window dialog)
    {
        std::vector<ChildWindow> box = mappedChildren(screen.display(), dialog);
        if (box.empty()) return;
        int workBottom = 0;
        for (const ChildWindow& c : mappedChildren(screen.display(), box.front().window))
            workBottom = std::max(workBottom, c.place.y + c.place.height);
        const ScreenRect whole = screen.placeOf(dialog);
        screen.click(dialog, whole.width / 2, (workBottom + whole.height) / 2);
    }

    // The windows of w without mapped children of their own (buttons,
    // toggles, labels), top to bottom, then left to right.
    std::vector<ChildWindow> leaves(Window w)
    {
        std::vector<ChildWindow> all = mappedDescendants(screen.display(), w), found;
        for (const ChildWindow& c : all) {
            if (mappedChildren(screen.display(), c.window).empty()) found.push_back(c);
        }
        std::stable_sort(found.begin(), found.end(), [](const ChildWindow& a, const ChildWindow& b) {
            return a.place.y != b.place.y ? a.place.y < b.place.y : a.place.x < b.place.x;
        });
        return found;
    }

    void clickMiddle(Window w, const ScreenRect& r)
    {
        screen.click(w, r.x + r.width / 2, r.y + r.height / 2);
    }

    Window shell = None;
    Window pane = None;  // the pane posted last
};

TEST_F(PreferencesAndAboutTest, LoopChosenInThePreferencesIsWrittenAndReadAtTheNextStart)
{
    std::ofstream(userDefaults()) << "*zoomFactor: 1.0\n";
    {
        auto player = startOnClip();
        ASSERT_NE(shell, None) << player->errors();
        std::vector<ChildWindow> file = postPane(false);
        ASSERT_FALSE(file.empty()) << "File posted";
        screen.key(XK_p);  // Preferences...
        Window dialog = screen.awaitWindow("Kinetrope Preferences");
        ASSERT_NE(dialog, None) << "Preferences posted";
        // The loop modes side by side (Once, Loop, Swing), the auto-play
        // toggle under them, the buttons at the bottom with OK first.
        std::vector<ChildWindow> parts;
        ASSERT_TRUE(waitFor([&] { return (parts = leaves(dialog)).size() >= 4; }));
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
        clickOk(dialog);
        EXPECT_TRUE(waitFor([&] {
            return fileText(userDefaults()) ==
                   "*zoomFactor: 1.0\n*defaultLoopMode: Loop\n*autoPlay: False\n";
        })) << fileText(userDefaults());
    }
    EXPECT_TRUE(screen.awaitGone("clip.mov"));
    auto next = startOnClip({"-verbose"});
    EXPECT_TRUE(awaitErrors(*next, "\tplaymode = 1\n")) << next->errors();
}

TEST_F(PreferencesAndAboutTest, ProductInformationScrollsTheCreditsUntilClosed)
{
    auto player = startOnClip();
    ASSERT_NE(shell, None) << player->errors();
    std::vector<ChildWindow> help = postPane(true);
    ASSERT_FALSE(help.empty()) << "Help posted";
    // Up wraps round to the last entry, the product information.
    ASSERT_TRUE(arm(XK_Up, help.back()));
    screen.key(XK_Return);
    Window about = screen.awaitWindow("Kinetrope Information");
    ASSERT_NE(about, None) << player->errors();

    // The credits: the drawing area of 350 x 300 pixels; text enters from
    // its bottom and moves up.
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

    clickOk(about);
    EXPECT_TRUE(screen.awaitGone("Kinetrope Information"));
    EXPECT_TRUE(player->running());
}

}  // namespace
