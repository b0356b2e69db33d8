// The player as a person watches a movie in it: the View menu's choices,
// stepping with the arrow keys, the time label in both units, playing by a
// click on the picture, selecting on the ruler, and pasting the copy in
// another program.
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "PlayerSession.h"

namespace {

using PlayerViewingTest = PlayerSession;

std::string seconds(int frame)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(static_cast<float>(frame) / 25.0f));
    return text;
}

TEST_F(PlayerViewingTest, ViewMenuOffersZoomsTimeUnitsAndSpeedsWithTheDefaultsSet)
{
    // The View pane top to bottom: tear-off, Zoom In, Zoom Out, Zoom, Time
    // Units, Play Mode, Speed, separator, Play Selection Only, Play Every
    // Frame.
    const struct {
        const char* submenu;
        size_t entry;
        size_t entries;
        int set;
    } cases[] = {
        {"Zoom: 25%..400%, 100% set", 3, 6, 2},
        {"Time Units: Seconds set", 4, 3, 0},
        {"Speed: -200%..200%, 100% set", 6, 6, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.submenu);
        std::vector<Window> view = menus->pane(2);
        ASSERT_EQ(view.size(), 10u);
        std::vector<Window> entries = menus->cascade(view[c.entry]);
        EXPECT_EQ(entries.size(), c.entries);
        // A menu just posted may still be drawing its entries.
        int set = -1;
        EXPECT_TRUE(waitFor([&] { return (set = setEntry(screen, entries)) == c.set; }))
            << "set entry " << set;
        ASSERT_TRUE(menus->closeAll());
    }
}

TEST_F(PlayerViewingTest, TheSetEntrysMarkerStandsOutFromTheUnsetOnes)
{
    std::vector<Window> view = menus->pane(2);
    ASSERT_EQ(view.size(), 10u);
    std::vector<Window> zooms = menus->cascade(view[3]);
    ASSERT_EQ(zooms.size(), 6u);
    ASSERT_TRUE(waitFor([&] { return setEntry(screen, zooms) == 2; })) << "100% set";
    const ScreenImage set = screen.grab(zooms[2]), unset = screen.grab(zooms[3]);
    ASSERT_EQ(set.width, unset.width);
    // The markers are the leftmost columns where the two differ.
    int first = -1;
    for (int x = 0; x < set.width && first < 0; ++x)
        for (int y = 0; y < set.height && first < 0; ++y)
            if (set.at(x, y) != unset.at(x, y)) first = x;
    ASSERT_GE(first, 0);
    // The set marker is filled in a colour of its own: far from every
    // colour of the unset entry (its light, shadow, text and background).
    auto distance = [](uint32_t a, uint32_t b) {
        int most = 0;
        for (int shift : {0, 8, 16})
            most = std::max(most, std::abs(static_cast<int>(a >> shift & 0xFF) -
                                           static_cast<int>(b >> shift & 0xFF)));
        return most;
    };
    std::set<uint32_t> unsetColours;
    for (int y = 0; y < unset.height; ++y)
        for (int x = 0; x < unset.width; ++x) unsetColours.insert(unset.at(x, y));
    int standingOut = 0;
    // The marker ends at the first column where the two agree again.
    for (int x = first, differing = 1; x < set.width && differing; ++x) {
        differing = 0;
        for (int y = 0; y < set.height; ++y) {
            if (set.at(x, y) == unset.at(x, y)) continue;
            ++differing;
            int nearest = 0xFF;
            for (uint32_t c : unsetColours) nearest = std::min(nearest, distance(set.at(x, y), c));
            if (nearest >= 0x40) ++standingOut;
        }
    }
    EXPECT_GE(standingOut, 4) << "pixels of the set marker in a colour the unset entry lacks";
    ASSERT_TRUE(menus->closeAll());
}

TEST_F(PlayerViewingTest, ArrowKeysStepFramesAndTheLabelShowsSecondsOrFrames)
{
    // The keyboard follows the pointer; a key a frame, as one watches.
    screen.pointerTo(top, viewX + 10, viewY + 10);
    for (int n = 1; n <= 3; ++n) {
        screen.key(XK_Right);
        EXPECT_TRUE(awaitFrame(n));
    }
    EXPECT_TRUE(awaitLabel("0.12"));
    screen.key(XK_Left);
    EXPECT_TRUE(awaitFrame(2));
    EXPECT_TRUE(awaitLabel("0.08"));
    std::vector<Window> view = menus->pane(2);
    ASSERT_EQ(view.size(), 10u);
    std::vector<Window> units = menus->cascade(view[4]);
    ASSERT_EQ(units.size(), 3u);
    ASSERT_TRUE(menus->choose(units[1]));
    EXPECT_TRUE(awaitLabel("2"));
    // Without a selection the copy is the frame shown.
    ASSERT_TRUE(copy());
    std::vector<ScreenImage> pasted = pastedFrames();
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_EQ(referenceIndex(pasted[0]), 2);
}

TEST_F(PlayerViewingTest, AClickOnThePicturePlaysAndAnotherStopsAtTheCurrentFrame)
{
    screen.click(top, viewX + 160, viewY + 120);
    EXPECT_TRUE(waitFor([&] { return shownFrame() > 0; })) << "the picture advances";
    screen.click(top, viewX + 160, viewY + 120);
    // Stopped: one reference frame stays on the screen.
    int stopped = -1;
    auto since = std::chrono::steady_clock::now();
    ASSERT_TRUE(waitFor([&] {
        int now = shownFrame();
        if (now != stopped || now < 0) {
            stopped = now;
            since = std::chrono::steady_clock::now();
        }
        return now >= 0 && std::chrono::steady_clock::now() - since > std::chrono::milliseconds(500);
    }));
    EXPECT_GT(stopped, 0);
    // The label and the copy tell the same frame.
    EXPECT_TRUE(awaitLabel(seconds(stopped)));
    ASSERT_TRUE(copy());
    std::vector<ScreenImage> pasted = pastedFrames();
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_EQ(referenceIndex(pasted[0]), stopped);
}

TEST_F(PlayerViewingTest, ADragOnTheRulerPaintsTheSelectionWhoseFramesAnotherProgramPastes)
{
    Window ruler = descendantOfHeight(screen.display(), top, 10);
    ASSERT_NE(ruler, None);
    const int width = screen.placeOf(ruler).width;
    const int from = 40, to = 120, row = 5;
    // A window just shown may not have painted its ruler yet (one plain
    // colour, the form's): compare with the ruler as drawn.
    ASSERT_TRUE(waitFor([&] {
        ScreenImage now = screen.grab(ruler);
        return now.at(0, 0) != now.at(from + 5, row);
    })) << "the ruler shows its bar";
    ASSERT_TRUE(awaitStill(screen, ruler));
    ScreenImage before = screen.grab(ruler);
    screen.drag(ruler, from, row, to, row);
    uint32_t painted = 0;
    EXPECT_TRUE(waitFor([&] {
        ScreenImage now = screen.grab(ruler);
        painted = now.at(from + 5, row);
        for (int x = from + 5; x < to - 5; ++x)
            if (now.at(x, row) != painted) return false;
        return painted != before.at(from + 5, row);
    })) << "the dragged span takes the selection's colour";
    EXPECT_EQ(screen.grab(ruler).at(to + 20, row), before.at(to + 20, row)) << "and only it";

    ASSERT_TRUE(copy());
    std::vector<ScreenImage> pasted = pastedFrames();
    ASSERT_GE(pasted.size(), 2u);
    const int first = referenceIndex(pasted[0]);
    ASSERT_GE(first, 0);
    for (size_t i = 1; i < pasted.size(); ++i)
        EXPECT_EQ(referenceIndex(pasted[i]), first + static_cast<int>(i)) << i;
    // The ruler spans the movie between margins of 4 columns.
    const double framesPerColumn = 100.0 / (width - 8);
    EXPECT_NEAR(first, (from - 4) * framesPerColumn, 3);
    EXPECT_NEAR(static_cast<double>(pasted.size()), (to - from) * framesPerColumn, 3);
}

}  // namespace
