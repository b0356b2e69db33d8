// Pointing at the map and clicking it as a person does, in pick mode: the
// highlight text, the selection, the command of a double click and the
// moves up and down the hierarchy.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>


#include "lib/dg/nodes/DgGeography.h"
#include "lib/dv/tables/DvTable.h"
#include "tests/terrov/viewer/PickTestFixture.h"

using namespace terrovtest;

namespace {

const char* kMessage = "message \"name %s\\nheight %g\", name, h;\n";

bool exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

}  // namespace

TEST_F(PickTest, HighlightShowsTheNameAndTheMessageLines)
{
    ASSERT_TRUE(openInPickMode(GridMap(), kMessage));
    ASSERT_TRUE(_user->pointAt(1, "Pointer is over:  Region 1"));
    EXPECT_EQ(_user->overlay(),
              (std::vector<std::string>{"Pointer is over:  Region 1", "name r1", "height 2"}));
    ASSERT_TRUE(_user->pointAt(0, "Pointer is over:  Region 0"));
    EXPECT_EQ(_user->overlay().size(), 3u);

    // Off every region: the overlay is empty.
    _user->pointTo(2, 2);
    EXPECT_TRUE(ovktest::runUntil([&] {
        auto lines = _user->overlay();
        return lines.empty() || (lines.size() == 1 && lines[0].empty());
    }));

    // Button 1 selects: the message's lines joined by a blank.
    ASSERT_TRUE(_user->pointAt(1));
    _user->click(1);
    EXPECT_TRUE(ovktest::runUntil([&] { return _user->selectedName() == "Region 1"; }));
    EXPECT_EQ(_user->selectedMessage(), "name r1 height 2");
}

TEST_F(PickTest, DoubleClickRunsTheCommandOnceAndAThirdPressStartsANewCount)
{
    ASSERT_TRUE(openInPickMode(GridMap(), "execute \"echo %s >> $DIR/log\", name;"));
    ASSERT_TRUE(_user->pointAt(1));
    // Presses 1 and 2 run the command, 3 starts a new count, 4 runs it again.
    _user->click(1, 4);
    EXPECT_TRUE(ovktest::runUntil([&] { return contents(path("log")) == "r1\nr1\n"; }, 20000))
        << contents(path("log"));
    EXPECT_EQ(_user->selectedName(), "Region 1");
    // Another region's double click: its name, and still no third run of r1.
    ASSERT_TRUE(_user->pointAt(0));
    _user->click(1, 2);
    EXPECT_TRUE(ovktest::runUntil(
        [&] { return contents(path("log")).find("r0") != std::string::npos; }, 20000));
    std::string log = contents(path("log"));
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3) << log;
}

TEST_F(PickTest, DoubleClickWithoutACommandOnlySelects)
{
    ASSERT_TRUE(openInPickMode(GridMap(), kMessage));
    ASSERT_TRUE(_user->pointAt(0));
    _user->click(1, 2);
    EXPECT_TRUE(ovktest::runUntil([&] { return _user->selectedName() == "Region 0"; }));
    EXPECT_EQ(_user->selectedMessage(), "name r0 height 1");
}

TEST_F(PickTest, CommandRunsInTheBackground)
{
    ASSERT_TRUE(openInPickMode(GridMap(), "execute \"sleep 5 && touch $DIR/marker\";"));
    ASSERT_TRUE(_user->pointAt(0));
    _user->click(1, 2);
    // The window answers the pointer while the command sleeps.
    ASSERT_TRUE(_user->pointAt(1, "Pointer is over:  Region 1"));
    EXPECT_FALSE(exists(path("marker")));
    EXPECT_TRUE(ovktest::runUntil([&] { return exists(path("marker")); }, 30000));
}

TEST_F(PickTest, DataReachTheCommandVerbatimAndWhole)
{
    // A name that a shell would run, and one far longer than any buffer.
    const std::string nasty =
        "it's \"q\"; $(touch $DIR/pwned1) `touch $DIR/pwned2`; touch $DIR/pwned3\\nline 2";
    const std::string longName(25000, 'x');
    GridMap map;
    ASSERT_TRUE(openWithLabels(map, {nasty, longName},
                               "execute \"printf %%s %s > $DIR/marker\", tag;"));
    ASSERT_TRUE(_user->pointAt(0));
    _user->click(1, 2);
    std::string expected = nasty;
    for (size_t at; (at = expected.find("$DIR")) != std::string::npos;)
        expected.replace(at, 4, _map->dir());
    expected.replace(expected.find("\\n"), 2, "\n");
    EXPECT_TRUE(ovktest::runUntil([&] { return contents(path("marker")) == expected; }, 20000))
        << contents(path("marker"));
    for (const char* name : {"pwned1", "pwned2", "pwned3"})
        EXPECT_FALSE(exists(path(name))) << name;

    ASSERT_TRUE(_user->pointAt(1));
    // The overlay shows what the window can hold of it.
    bool cut = false;
    for (const std::string& line : _user->overlay()) {
        EXPECT_LE(line.size(), 200u);
        cut = cut || line.find(std::string(150, 'x') + "...") != std::string::npos;
    }
    EXPECT_TRUE(cut);
    _user->click(1, 2);
    EXPECT_TRUE(ovktest::runUntil([&] { return contents(path("marker")) == longName; }, 20000))
        << contents(path("marker")).size();
}

TEST_F(PickTest, WithAFilterTheHighlightNamesTheRegionUnderThePointer)
{
    GridMap map;
    map.nFine = 3;
    map.columns = 3;
    ASSERT_TRUE(openInPickMode(map, "filter h > 1;"));
    // Child 2 is row 2 of the unfiltered table, whichever rows pass.
    ASSERT_TRUE(_user->pointAt(2, "Pointer is over:  Region 2"));
    ASSERT_TRUE(_user->pointAt(1, "Pointer is over:  Region 1"));
}

TEST_F(PickTest, HighlightLightsTheRegionAndTheNextRedrawShowsTheMapColours)
{
    ASSERT_TRUE(openInPickMode(GridMap(), "color c, colors \"red\" \"blue\", scale 0 1;"));
    int x[2], y[2];
    for (int i = 0; i < 2; i++) ASSERT_TRUE(_user->regionPoint(i, &x[i], &y[i])) << i;
    auto colours = [&] {
        return std::vector<unsigned long>{ovktest::pixelAt(_user->area(), x[0], y[0]),
                                          ovktest::pixelAt(_user->area(), x[1], y[1])};
    };
    auto redraw = [&] {
        _user->pointTo(2, 2);
        const unsigned long frames = ex()->getRenderCount();
        ex()->scheduleRedraw();
        EXPECT_TRUE(waitForFrame(ex(), frames));
    };
    redraw();
    const std::vector<unsigned long> plain = colours();
    ASSERT_NE(plain[0], plain[1]);

    // The region under the pointer is drawn lit.
    ASSERT_TRUE(_user->pointAt(1, "Pointer is over:  Region 1"));
    EXPECT_TRUE(ovktest::runUntil([&] { return colours()[1] != plain[1]; }));

    // Once redrawn, the map has its colours again, as often as it is redrawn.
    for (int round = 0; round < 2; round++) {
        redraw();
        EXPECT_EQ(colours(), plain) << round;
    }
}

// The overlay is drawn over the scene, as if in planes of its own: a frame
// drawn for the overlay alone keeps the highlight and the line naming it,
// for as long as the pointer rests on the region.
TEST_F(PickTest, ARestingPointerKeepsItsHighlightAndTheLineNamingIt)
{
    ASSERT_TRUE(openInPickMode(GridMap(), "color c, colors \"red\" \"blue\", scale 0 1;"));
    int x, y;
    ASSERT_TRUE(_user->regionPoint(1, &x, &y));
    _user->pointTo(2, 2);
    unsigned long frames = ex()->getRenderCount();
    ex()->scheduleRedraw();
    ASSERT_TRUE(waitForFrame(ex(), frames));
    const unsigned long plain = ovktest::pixelAt(_user->area(), x, y);
    // The overlay's text is the only white (the map is red and blue).
    auto whiteText = [&] { return ovktest::countColor(_user->area(), 0xffffff); };
    EXPECT_EQ(whiteText(), 0);

    ASSERT_TRUE(_user->pointAt(1, "Pointer is over:  Region 1"));
    for (int round = 0; round < 2; round++) {
        frames = ex()->getRenderCount();
        ex()->scheduleOverlayRedraw();
        ASSERT_TRUE(waitForFrame(ex(), frames));
        ovktest::settle();
        ASSERT_FALSE(_user->overlay().empty()) << round;
        EXPECT_EQ(_user->overlay()[0], "Pointer is over:  Region 1") << round;
        EXPECT_NE(ovktest::pixelAt(_user->area(), x, y), plain) << round;
        EXPECT_GT(whiteText(), 20) << round;
    }
}
