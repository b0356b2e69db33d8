// The coordinate readout as a person uses it: Adjust > the readout toggle,
// the extremes, a click's coordinates with the precision their size calls
// for, what the readout turns off, and what switching it off restores.
#include <gtest/gtest.h>

#include <regex.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoSeparator.h>

#include "lib/dg/nodes/DgGeography.h"
#include "tests/terrov/viewer/PickTestFixture.h"

using namespace terrovtest;

namespace {

// The map's tilt about the X axis (radians).
float tiltOf(TerrovViewer* viewer)
{
    SoSeparator* plane = static_cast<SoSeparator*>(viewer->sceneRoot()->getChild(1));
    SbVec3f axis;
    float angle;
    static_cast<SoRotation*>(plane->getChild(0))->rotation.getValue().getValue(axis, angle);
    return angle;
}

float heightScaleOf(TerrovViewer* viewer)
{
    return static_cast<DgGeography*>(viewer->geographyNode())->getHeightScale();
}

}  // namespace

class ReadoutTest : public PickTest {
protected:
    // A 2 x 2 grid whose outline coordinates are scaled by scale and
    // shifted by offset.
    bool openScaled(double scale, double offset, const std::string& viewMap,
                    unsigned nCoarse = 0)
    {
        GridMap map;
        map.nFine = 4;
        map.nCoarse = nCoarse;
        _map.reset(new MapDir(map));
        std::ostringstream gfx;
        for (unsigned i = 0; i < 4; i++) {
            const double x0 = (i % 2) * scale + offset, y0 = (1 - i / 2) * scale + offset;
            gfx << "r" << i << "\tRegion " << i << "\t4\tconcave\t" << x0 << " " << y0 << " "
                << x0 + scale << " " << y0 << " " << x0 + scale << " " << y0 + scale << " " << x0
                << " " << y0 + scale << "\n";
        }
        _map->write("fine.gfx", gfx.str());
        if (!_holder) _holder = newHolder();
        if (!_holder->parseFile(_map->config("test.terrov", viewMap).c_str())) return false;
        _viewer = viewerOf(_holder);
        if (!_viewer || !waitForFrame(ex(), 0)) return false;
        _user.reset(new MapUser(_viewer));
        return true;
    }

    void toggleReadout(char expected)
    {
        chooseMenuItem(_holder, "adjustPane", "displayXYcoordsButton");
        ASSERT_TRUE(ovktest::runUntil(
            [&] { return _viewer->displayXYcoordinatesFlag() == expected; }));
    }

    // Clicks button 1 at (x, y), apart from the last click, and waits for
    // line 1 to change from its text.
    void clickAt(int x, int y)
    {
        const std::string before = _user->overlay().size() > 1 ? _user->overlay()[1] : "";
        // Two separate clicks, not a double click.
        ovktest::runFor(int(XtGetMultiClickTime(XtDisplay(_user->area()))) + 50);
        _user->pointTo(x, y);
        _user->click(1);
        ASSERT_TRUE(ovktest::runUntil([&] {
            auto lines = _user->overlay();
            return lines.size() > 1 && lines[1] != before;
        }));
    }
};

namespace {

// True when the extended regular expression matches the whole text.
bool wholeMatch(const std::string& text, const std::string& pattern)
{
    regex_t re;
    if (regcomp(&re, ("^" + pattern + "$").c_str(), REG_EXTENDED | REG_NOSUB) != 0) return false;
    bool match = regexec(&re, text.c_str(), 0, nullptr, 0) == 0;
    regfree(&re);
    return match;
}

}  // namespace

TEST_F(ReadoutTest, PrecisionFollowsTheSizeOfTheCoordinates)
{
    struct Case {
        double scale, offset;
        const char* extremes;
        const char* clickPattern;  // of one coordinate
    };
    const Case cases[] = {
        {1, 0, "0.000000 0.000000 2.000000 2.000000", "-?[0-9]+\\.[0-9]{6}"},
        {180, -180, "-180.000000 -180.000000 180.000000 180.000000", "-?[0-9]+\\.[0-9]{4}"},
        {1000, 1000, "1000 1000 3000 3000", "-?[0-9]+\\.[0-9]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extremes);
        delete _holder;
        _holder = nullptr;
        ASSERT_TRUE(openScaled(c.scale, c.offset, "title \"grid\";"));
        toggleReadout(1);
        auto lines = _user->overlay();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].rfind("Min/Max X/Y for Gfx File ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find("fine.gfx"), std::string::npos) << lines[0];
        EXPECT_EQ(lines[1], std::string("Min X,Y and Max X,Y:  ") + c.extremes);
        EXPECT_EQ(_user->selectedMessage(), lines[1]);

        // A click on region 0 (top left) names it; the centre is the middle.
        int x, y;
        ASSERT_TRUE(_user->regionPoint(0, &x, &y));
        clickAt(x, y);
        lines = _user->overlay();
        EXPECT_EQ(lines[0], "Region 0");
        const std::string number = c.clickPattern;
        EXPECT_TRUE(wholeMatch(lines[1], "X,Y:  " + number + " " + number)) << lines[1];
        double px = 0, py = 0;
        ASSERT_EQ(std::sscanf(lines[1].c_str(), "X,Y:  %lf %lf", &px, &py), 2);
        EXPECT_NEAR(px, c.offset + 0.5 * c.scale, 0.1 * c.scale);
        EXPECT_NEAR(py, c.offset + 1.5 * c.scale, 0.1 * c.scale);

        ASSERT_TRUE(_user->screenPoint(0, 0, 0, &x, &y));
        clickAt(x, y);
        ASSERT_EQ(std::sscanf(_user->overlay()[1].c_str(), "X,Y:  %lf %lf", &px, &py), 2);
        EXPECT_NEAR(px, c.offset + c.scale, 0.02 * c.scale);
        EXPECT_NEAR(py, c.offset + c.scale, 0.02 * c.scale);
    }
}

TEST_F(ReadoutTest, FlatWireframeFromAboveAndOffRestores)
{
    ASSERT_TRUE(openScaled(1, 0, "height h;\nexecute \"touch $DIR/marker\";", 2));
    ASSERT_TRUE(_user->pickMode());
    ASSERT_TRUE(_user->pointAt(3));
    _user->click(1);
    ASSERT_TRUE(ovktest::runUntil([&] { return _user->selectedName() == "Region 3"; }));
    ex()->setViewing(TRUE);
    const float scale = heightScaleOf(_viewer);

    toggleReadout(1);
    EXPECT_FLOAT_EQ(heightScaleOf(_viewer), TerrovViewer::VIEWED_HEIGHT_MIN);
    EXPECT_EQ(ex()->getDrawStyle(SoXtViewer::STILL), SoXtViewer::VIEW_LINE);
    EXPECT_FLOAT_EQ(tiltOf(_viewer), 0);
    EXPECT_FALSE(ex()->isViewing());

    // Pointing highlights nothing; buttons 2 and 3 stay at the level.
    const std::vector<std::string> extremes = _user->overlay();
    int x, y;
    ASSERT_TRUE(_user->regionPoint(1, &x, &y));
    _user->pointTo(x, y);
    _user->click(2);
    _user->click(3);
    ovktest::runFor(100);
    EXPECT_EQ(_user->overlay(), extremes);
    EXPECT_EQ(_viewer->currentLevel(), 0u);

    toggleReadout(0);
    EXPECT_FLOAT_EQ(heightScaleOf(_viewer), scale);
    EXPECT_EQ(ex()->getDrawStyle(SoXtViewer::STILL), SoXtViewer::VIEW_AS_IS);
    EXPECT_TRUE(ex()->isViewing());
    EXPECT_FLOAT_EQ(tiltOf(_viewer), 0);
    EXPECT_EQ(_viewer->selectedObject(), nullptr);
    EXPECT_EQ(_user->selectedName(), "");
}

TEST_F(ReadoutTest, TwoWindowsKeepTheirOwnSettings)
{
    ASSERT_TRUE(openScaled(1, 0, "height h;"));
    AppHolder* first = _holder;
    TerrovViewer* firstViewer = _viewer;
    firstViewer->examinerViewer()->setDrawStyle(SoXtViewer::STILL, SoXtViewer::VIEW_HIDDEN_LINE);
    toggleReadout(1);

    _holder = nullptr;
    std::unique_ptr<MapDir> firstMap = std::move(_map);
    ASSERT_TRUE(openScaled(1000, 0, "height h;"));
    toggleReadout(1);

    // Off in the first window: its own style comes back, not the second's.
    std::swap(first, _holder);
    std::swap(firstViewer, _viewer);
    toggleReadout(0);
    EXPECT_EQ(ex()->getDrawStyle(SoXtViewer::STILL), SoXtViewer::VIEW_HIDDEN_LINE);
    std::swap(first, _holder);
    std::swap(firstViewer, _viewer);
    toggleReadout(0);
    EXPECT_EQ(ex()->getDrawStyle(SoXtViewer::STILL), SoXtViewer::VIEW_AS_IS);
    delete first;
}

// Off again, the map shows its colours as lit as before (seen from above,
// as the readout left it) and the overlay no longer holds the readout.
TEST_F(ReadoutTest, OffLeavesTheMapLitAndTheOverlayEmpty)
{
    ASSERT_TRUE(openScaled(1, 0, "height h;\ncolor h, colors \"red\" \"blue\", scale 1 4;"));
    toggleReadout(1);
    ASSERT_FALSE(_user->overlay().empty());
    toggleReadout(0);
    const unsigned long frames = ex()->getRenderCount();
    ex()->scheduleRedraw();
    ASSERT_TRUE(waitForFrame(ex(), frames));
    const std::vector<std::string> lines = _user->overlay();
    EXPECT_TRUE(lines.empty() || (lines.size() == 1 && lines[0].empty())) << lines[0];

    // The same map with the tilt the readout left, never switched on.
    std::vector<unsigned long> after;
    for (int i = 0; i < 4; i++) {
        int x, y;
        ASSERT_TRUE(_user->regionPoint(i, &x, &y)) << i;
        after.push_back(ovktest::pixelAt(_user->area(), x, y));
    }
    delete _holder;
    _holder = nullptr;
    ASSERT_TRUE(openScaled(1, 0, "height h;\ncolor h, colors \"red\" \"blue\", scale 1 4;"));
    SoSeparator* plane = static_cast<SoSeparator*>(_viewer->sceneRoot()->getChild(1));
    static_cast<SoRotation*>(plane->getChild(0))->rotation.setValue(SbVec3f(1, 0, 0), 0);
    const unsigned long fresh = ex()->getRenderCount();
    ex()->scheduleRedraw();
    ASSERT_TRUE(waitForFrame(ex(), fresh));
    for (int i = 0; i < 4; i++) {
        int x, y;
        ASSERT_TRUE(_user->regionPoint(i, &x, &y)) << i;
        EXPECT_EQ(after[size_t(i)], ovktest::pixelAt(_user->area(), x, y)) << i;
    }
}
