// Buttons 2 and 3 on the map move one level up and down the hierarchy;
// a large subset asks first.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <Vk/VkQuestionDialog.h>

#include "lib/dv/tables/DvTable.h"
#include "tests/terrov/viewer/PickTestFixture.h"

using namespace terrovtest;

namespace {

// The map's colours on a grid over the drawing area.
std::vector<unsigned long> mapColours(SoXtExaminerViewer* viewer)
{
    std::vector<unsigned long> colours;
    for (double fx = 0.05; fx < 0.96; fx += 0.05)
        for (double fy = 0.05; fy < 0.96; fy += 0.05)
            colours.push_back(mapPixel(viewer, fx, fy));
    return colours;
}

}  // namespace

class DrillTest : public PickTest {
protected:
    // Clicks button on region i and waits for the events to be handled.
    void press(int i, unsigned button)
    {
        _frames = ex()->getRenderCount();
        int x, y;
        ASSERT_TRUE(_user->regionPoint(i, &x, &y)) << i;
        _user->pointTo(x, y);
        _user->click(button);
    }

    // The map's colours in a fresh frame with the pointer off the map.
    std::vector<unsigned long> freshColours()
    {
        _user->pointTo(2, 2);
        const unsigned long frames = ex()->getRenderCount();
        ex()->scheduleRedraw();
        EXPECT_TRUE(waitForFrame(ex(), frames));
        return mapColours(ex());
    }

    // Waits until done holds and a frame was drawn since the last press.
    bool drawnWhen(const std::function<bool()>& done)
    {
        return ovktest::runUntil(done) && waitForFrame(ex(), _frames);
    }

    unsigned long _frames = 0;  //!< frames drawn before the last press
};

TEST_F(DrillTest, UpAndDownOneLevel)
{
    GridMap map;
    map.nFine = 4;
    map.nCoarse = 2;
    ASSERT_TRUE(openInPickMode(map, "color h, colors \"red\" \"blue\", scale 0 5;"));
    ASSERT_EQ(_viewer->currentLevel(), 0u);
    ASSERT_EQ(_viewer->activeDataTable()->nRows(), 4u);

    // Button 3 at the finest level changes nothing.
    DvTable* finest = _viewer->activeDataTable();
    press(0, 3);
    ovktest::settle();
    EXPECT_EQ(_viewer->activeDataTable(), finest);
    EXPECT_EQ(_viewer->currentLevel(), 0u);

    // Button 2 climbs to the two groups and clears the selection.
    press(3, 1);
    ASSERT_TRUE(ovktest::runUntil([&] { return _user->selectedName() == "Region 3"; }));
    press(3, 2);
    ASSERT_TRUE(drawnWhen([&] { return _viewer->currentLevel() == 1; }));
    EXPECT_EQ(_viewer->activeDataTable()->nRows(), 2u);
    EXPECT_EQ(_user->selectedName(), "");
    EXPECT_EQ(_viewer->selectedObject(), nullptr);
    const std::vector<unsigned long> coarse = freshColours();

    // Button 2 at the coarsest level changes nothing.
    DvTable* shown = _viewer->activeDataTable();
    press(0, 2);
    ovktest::settle();
    EXPECT_EQ(_viewer->activeDataTable(), shown);

    // Button 3 on group 1 opens its two regions; button 2 there gives the
    // first map back.
    press(1, 3);
    ASSERT_TRUE(drawnWhen([&] { return _viewer->currentLevel() == 0; }));
    ASSERT_EQ(_viewer->activeDataTable()->nRows(), 2u);
    ASSERT_TRUE(_user->pointAt(0, "Pointer is over:  Region 2"));
    press(0, 2);
    ASSERT_TRUE(drawnWhen([&] { return _viewer->currentLevel() == 1; }));
    EXPECT_EQ(freshColours(), coarse);
}

TEST_F(DrillTest, LargeSubsetAsksAndCancelStaysWhereItWas)
{
    GridMap map;
    map.nFine = 1800;
    map.columns = 60;
    map.nCoarse = 2;
    ASSERT_TRUE(openInPickMode(map, "color h, colors \"red\" \"blue\", scale 0 5;"));
    ASSERT_EQ(_viewer->currentLevel(), 1u);
    const std::vector<unsigned long> before = freshColours();

    answerWhenPosted(getTheQuestionDialog(), false);
    press(0, 3);
    ASSERT_TRUE(ovktest::runUntil([&] { return !lastAnsweredMessage().empty(); }));
    EXPECT_EQ(lastAnsweredMessage(),
              "The scene contains 900 graphical objects, making it slow to visualize and "
              "manipulate.\nDo you wish to continue?");
    ASSERT_TRUE(drawnWhen([] { return !getTheQuestionDialog()->isPosted(); }));
    EXPECT_EQ(_viewer->currentLevel(), 1u);
    EXPECT_EQ(_viewer->activeDataTable()->nRows(), 2u);
    EXPECT_EQ(freshColours(), before);
}
