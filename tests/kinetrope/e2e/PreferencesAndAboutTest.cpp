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

    // Posts a pane of the menu bar from the keyboard as a person does,
    // looking before each next key: F10 highlights File, Right moves on (Left
    // wraps round to Help), Down posts the pane. The pane's entries, top to
    // bottom, once one is armed.
    std::vector<ChildWindow> postPane(int rightSteps)
    {
        std::vector<ChildWindow> bar = menuBarButtons(screen.display(), shell);
        if (bar.size() < 4) return lost("no menu bar");
        std::vector<Window> before = mappedTopLevels(screen.display());
        // The keyboard goes to the window, whatever an earlier program left
        // the focus to.
        screen.pointerTo(shell, 10, 10);
        screen.focus(shell);
        screen.key(XK_F10);
        size_t at = 0;
        if (!highlighted(bar[at])) return lost("F10 highlights nothing");
        for (; rightSteps != 0; rightSteps += rightSteps > 0 ? -1 : 1) {
            screen.key(rightSteps > 0 ? XK_Right : XK_Left);
            at = (at + (rightSteps > 0 ? 1 : bar.size() - 1)) % bar.size();
            if (!highlighted(bar[at])) return lost("the highlight does not move");
        }
        screen.key(XK_Down);
        return postedEntries(before);
    }

    // The entries of the menu posted since `before`, once one is armed.
    std::vector<ChildWindow> postedEntries(const std::vector<Window>& before)
    {
        pane = awaitNewTopLevel(screen.display(), before);
        if (pane == None) return lost("no menu posted");
        std::vector<ChildWindow> entries;
        bool armed = waitFor([&] {
            entries = leaves(pane);
            return std::any_of(entries.begin(), entries.end(),
                               [&](const ChildWindow& e) { return raised(screen.grab(e.window)); });
        });
        return armed ? entries : lost("no entry armed");
    }

    // Notes why a menu did not come up; no entries.
    std::vector<ChildWindow> lost(const char* why)
    {
        menuTrouble = why;
        return {};
    }

    bool highlighted(const ChildWindow& w)
    {
        return waitFor([&] { return raised(screen.grab(w.window)); });
    }

    // Moves the highlight down, entry by entry, until target is armed.
    bool armDownTo(const std::vector<ChildWindow>& entries, const ChildWindow& target)
    {
        for (size_t presses = 0; presses <= entries.size(); ++presses) {
            if (raised(screen.grab(target.window))) return true;
            auto armed = std::find_if(entries.begin(), entries.end(), [&](const ChildWindow& e) {
                return raised(screen.grab(e.window));
            });
            if (armed == entries.end()) return false;
            const Window was = armed->window;
            screen.key(XK_Down);
            if (!waitFor([&] { return !raised(screen.grab(was)); })) return false;
        }
        return false;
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
    std::string menuTrouble;
};

TEST_F(PreferencesAndAboutTest, LoopChosenInThePreferencesIsWrittenAndReadAtTheNextStart)
{
    std::ofstream(userDefaults()) << "*zoomFactor: 1.0\n";
    {
        auto player = startOnClip();
        ASSERT_NE(shell, None) << player->errors();
        std::vector<ChildWindow> file = postPane(0);
        ASSERT_FALSE(file.empty()) << menuTrouble;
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

        // The open window keeps playing once: View > Play Mode has Once set.
        std::vector<ChildWindow> view = postPane(2);
        ASSERT_FALSE(view.empty()) << menuTrouble;
        std::vector<ChildWindow> rows;  // Zoom In, Zoom Out, Zoom, Time Units, Play Mode, ...
        for (const ChildWindow& e : view)
            if (e.place.height >= 20) rows.push_back(e);
        ASSERT_GE(rows.size(), 5u);
        ASSERT_TRUE(armDownTo(view, rows[4]));
        std::vector<Window> before = mappedTopLevels(screen.display());
        screen.key(XK_Right);
        std::vector<ChildWindow> playModes = postedEntries(before);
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
    std::vector<ChildWindow> help = postPane(-1);
    ASSERT_FALSE(help.empty()) << menuTrouble;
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
