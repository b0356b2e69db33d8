// The map along the slider dimensions: positions from the scales, the
// interpolated and snapshot tables, the scales' labels, the hover text at
// the rounded position and the summary grid.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/ovk/transport/AvTransport.h"
#include "lib/ovk/twoslider/OvkComplexTwoSliderForm.h"
#include "terrov/viewer/TerrovViewerForm.h"
#include "tests/terrov/viewer/PickTestFixture.h"

using namespace terrovtest;

namespace {

// The number a cell of column name holds at row.
double cellNumber(DvTable* table, const char* name, unsigned row)
{
    DvColumn* column = table->findColumn(DvName(name), 1);
    EXPECT_TRUE(column) << name;
    return column ? column->type()->doubleValue(column->datap(row)) : NAN;
}

std::string trimmed(std::string text)
{
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

}  // namespace

class SliderTest : public PickTest {
protected:
    // Regions r0 and r1 with vector columns; input and view map bodies
    // ("$DIR" stands for the folder).
    bool openSliders(const std::string& input, const std::vector<std::string>& rows,
                     const std::string& viewMap, const GridMap& map = GridMap())
    {
        _map.reset(new MapDir(map));
        std::string data;
        for (unsigned i = 0; i < rows.size(); i++)
            data += "r" + std::to_string(i) + "\t" + rows[i] + "\n";
        _map->write("slider.data", data);
        const std::string config = _map->write(
            "slider.terrov", "input {\n    file \"" + _map->dir() + "/slider.data\";\n" + input +
                                 "\n}\nview map {\n    map objects \"" + _map->dir() +
                                 "/map.hierarchy\";\n" + viewMap + "\n}\n");
        if (!_holder) _holder = newHolder();
        if (!_holder->parseFile(config.c_str())) {
            const char* error = getTheErrorDialog()->lastMessage();
            ADD_FAILURE() << (error ? error : "no error shown");
            return false;
        }
        _viewer = viewerOf(_holder);
        if (!_viewer || !waitForFrame(ex(), 0)) return false;
        _user.reset(new MapUser(_viewer));
        return true;
    }

    // Twelve months; region 0 grows from 1 to 12, region 1 shrinks.
    bool openMonths(const std::string& viewMap)
    {
        std::string up, down;
        for (int m = 0; m < 12; m++) {
            up += std::to_string(m + 1) + (m < 11 ? "\t" : "");
            down += std::to_string(12 - m) + (m < 11 ? "\t" : "");
        }
        return openSliders("    key int M from 1 to 12 by 1;\n    string name;\n    double hm[M];",
                           {up, down}, viewMap);
    }

    OvkComplexTwoSliderForm* sliders() const { return _viewer->form()->sliderForm(); }

    // Moves the first scale to grid position x and waits for the frame.
    void moveTo(float x)
    {
        const unsigned long frames = ex()->getRenderCount();
        sliders()->mapXYtoSliderPositions(x, 0);
        ASSERT_TRUE(waitForFrame(ex(), frames));
    }

    // The highest row of the map above region 0's middle (below the
    // overlay's line): the taller the block, the higher its top shows.
    int topOfRegion0() const
    {
        int x, y;
        if (!_user->regionPoint(0, &x, &y)) return -1;
        Widget area = ex()->getRenderAreaWidget();
        for (int row = 40; row < y; row++)
            if (ovktest::pixelAt(area, x, row) != 0) return row;
        return y;
    }

    // Pixels of the map that are not background.
    int mapArea() const
    {
        Widget area = ex()->getRenderAreaWidget();
        Dimension width = 0, height = 0;
        XtVaGetValues(area, XmNwidth, &width, XmNheight, &height, nullptr);
        return int(width) * int(height) - ovktest::countColor(area, 0x000000);
    }
};

TEST_F(SliderTest, HalfWayBetweenMonthsFiveAndSix)
{
    ASSERT_TRUE(openMonths("slider M;\nheight hm;\nmessage \"%s %g\", name, hm;"));
    ASSERT_TRUE(_user->pickMode());
    // One slider: only the A array.
    EXPECT_TRUE(_viewer->vectorTableArray(0));
    EXPECT_FALSE(_viewer->vectorTableArray(1));
    EXPECT_FALSE(_viewer->vectorTableArray(2));

    moveTo(5);
    const int top5 = topOfRegion0();
    moveTo(6);
    const int top6 = topOfRegion0();
    moveTo(5.5f);
    EXPECT_DOUBLE_EQ(_viewer->positionA(), 5.5);
    EXPECT_EQ(_viewer->positionB(), 0.0);
    // The map between the months, the texts at month 6 (ties to even).
    EXPECT_DOUBLE_EQ(cellNumber(_viewer->interpolatedDataTable(), "hm", 0), 6.5);
    EXPECT_DOUBLE_EQ(cellNumber(_viewer->snapshotDataTable(), "hm", 0), 7);
    // Region 0 grows from 6 to 7: its top rises on the screen.
    const int top55 = topOfRegion0();
    EXPECT_LT(top6, top55) << top5;
    EXPECT_LT(top55, top5) << top6;
    EXPECT_EQ(trimmed(ovktest::fieldText(sliders()->valueField(1))), "M: 7");
    ASSERT_TRUE(_user->pointAt(0));
    EXPECT_EQ(_user->overlay().at(1).rfind("r0 7", 0), 0u) << _user->overlay().at(1);

    // Steps within one rounded position keep the snapshot table.
    moveTo(5.6f);
    DvTable* snapshot = _viewer->snapshotDataTable();
    moveTo(6.2f);
    EXPECT_EQ(_viewer->snapshotDataTable(), snapshot);
    moveTo(6.6f);
    EXPECT_NE(_viewer->snapshotDataTable(), snapshot);
    EXPECT_EQ(trimmed(ovktest::fieldText(sliders()->valueField(1))), "M: 8");
}

TEST_F(SliderTest, PositionsCloseToAMonthSnapToIt)
{
    ASSERT_TRUE(openMonths("slider M;\nheight hm;"));
    moveTo(0.4545f * 11);
    EXPECT_DOUBLE_EQ(_viewer->positionA(), 5);
    EXPECT_DOUBLE_EQ(cellNumber(_viewer->interpolatedDataTable(), "hm", 0), 6);
}

TEST_F(SliderTest, SelectionLabelsFollowTheSlider)
{
    ASSERT_TRUE(openMonths("slider M;\nheight hm;\nmessage \"%s %g\", name, hm;"));
    ASSERT_TRUE(_user->pickMode());
    ASSERT_TRUE(_user->pointAt(1));
    _user->click(1);
    ASSERT_TRUE(ovktest::runUntil(
        [&] { return _user->selectedMessage() == "r1 12"; }))
        << _user->selectedMessage();
    moveTo(2.4f);
    EXPECT_EQ(_user->selectedName(), "Region 1");
    // The array variable shows its value at the slider position, once.
    EXPECT_EQ(_user->selectedMessage(), "r1 10");
}

TEST_F(SliderTest, AFilterThatKeepsNothingShowsTheActiveTable)
{
    ASSERT_TRUE(openMonths("slider M;\nheight hm;\nfilter isNull(name);"));
    EXPECT_EQ(_viewer->activeDataTable()->nRows(), 0u);
    EXPECT_FALSE(_viewer->vectorTableArray(0));
    EXPECT_EQ(_viewer->interpolatedDataTable(), _viewer->activeDataTable());
    moveTo(3.5f);
    EXPECT_EQ(_viewer->interpolatedDataTable(), _viewer->activeDataTable());
}

TEST_F(SliderTest, WithoutHeightsTheGridHasNoSums)
{
    ASSERT_TRUE(openMonths("slider M;"));
    EXPECT_TRUE(_viewer->summArray().empty());
    EXPECT_STREQ(_viewer->summTitle(), "No Heights:");
}

TEST_F(SliderTest, SummaryGridSumsEachSnapshot)
{
    // Grid point (i, j) is snapshot i x nB + j. Region 0 and 1 hold
    // a[A], b[B] and ab[A][B].
    struct Case {
        const char* keyB;
        const char* height;
        std::vector<std::string> rows;
        std::vector<double> sums;
    };
    const std::vector<std::string> linear = {"1\t2\t3\t100\t200\t0\t0\t0\t0\t0\t0",
                                             "10\t20\t30\t1000\t2000\t0\t0\t0\t0\t0\t0"};
    const Case cases[] = {
        // nA = 3, nB = 2.
        {"{1, 2}", "a", linear, {11, 11, 22, 22, 33, 33}},
        {"{1, 2}", "b", linear, {1100, 2200, 1100, 2200, 1100, 2200}},
        {"{1, 2}", "ab", {"0\t0\t0\t0\t0\t1\t2\t3\t4\t5\t6",
                          "0\t0\t0\t0\t0\t10\t20\t30\t40\t50\t60"},
         {11, 22, 33, 44, 55, 66}},
        // nA = nB = 3: the list that holds the variable says which.
        {"{1, 2, 3}", "b", {"1\t2\t3\t100\t200\t300\t0\t0\t0\t0\t0\t0\t0\t0\t0",
                            "10\t20\t30\t1000\t2000\t3000\t0\t0\t0\t0\t0\t0\t0\t0\t0"},
         {1100, 2200, 3300, 1100, 2200, 3300, 1100, 2200, 3300}},
        {"{1, 2, 3}", "a", {"1\t2\t3\t100\t200\t300\t0\t0\t0\t0\t0\t0\t0\t0\t0",
                            "10\t20\t30\t1000\t2000\t3000\t0\t0\t0\t0\t0\t0\t0\t0\t0"},
         {11, 11, 11, 22, 22, 22, 33, 33, 33}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.height) + " with B " + c.keyB);
        delete _holder;
        _holder = nullptr;
        const std::string input = std::string("    key int A {1, 2, 3};\n    key int B ") +
                                  c.keyB + ";\n    string name;\n    double a[A];\n" +
                                  "    double b[B];\n    double ab[A][B];";
        ASSERT_TRUE(openSliders(input, c.rows,
                                std::string("slider A;\nslider B;\nheight ") + c.height + ";"));
        EXPECT_EQ(_viewer->summArray(), c.sums);
        EXPECT_STREQ(_viewer->summTitle(), "Sum Heights:");
    }
}

TEST_F(SliderTest, PathPlayedOnTheTransportMovesTheMap)
{
    ASSERT_TRUE(openMonths("slider M;\nheight hm;"));
    const int before = mapArea();
    // A path drawn with button 1 along the strip, from the first month to
    // the last.
    Widget grid = sliders()->glWidget();
    Dimension width = 0, height = 0;
    XtVaGetValues(grid, XmNwidth, &width, XmNheight, &height, nullptr);
    for (int x : {1, int(width) / 2, int(width) - 2}) {
        ovktest::pointerTo(grid, x, height / 2);
        ovktest::runFor(30);
        if (x == 1) ovktest::pointerButton(1, true);
        ovktest::runFor(30);
    }
    ovktest::pointerButton(1, false);
    ASSERT_TRUE(ovktest::runUntil([&] { return sliders()->path().numPoints() > 1; }));

    AvTransport* transport = sliders()->transport();
    ovktest::clickWidget(transport->buttonWidget(AvTransport::PlayForward));
    ASSERT_TRUE(ovktest::runUntil([&] { return _viewer->positionA() > 3; }, 20000));
    ASSERT_TRUE(waitForNextFrame(ex()));
    EXPECT_NE(mapArea(), before);
    ovktest::clickWidget(transport->buttonWidget(AvTransport::Stop));
    EXPECT_TRUE(ovktest::runUntil([&] { return !sliders()->path().isRunning(); }));
}
