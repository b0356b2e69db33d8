// Each window's map is its own: a copy moves and filters without changing
// the window it came from, and a rebuild, a move or a re-read that fails
// leaves the window showing its map over its own tables.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <Xm/Xm.h>
#include <Vk/VkErrorDialog.h>
#include <Vk/VkMsgApp.h>
#include <Vk/VkQuestionDialog.h>

#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/ovk/legends/OvkColorLegend.h"
#include "terrov/geo/CfGeoHierarchy.h"
#include "terrov/parser/Parser.h"
#include "tests/terrov/viewer/PickTestFixture.h"

using namespace terrovtest;

namespace {

// The top-level windows other than known.
AppHolder* otherHolder(AppHolder* known)
{
    for (VkSimpleWindow* window : ovktest::app()->windows())
        if (AppHolder* h = dynamic_cast<AppHolder*>(window))
            if (h != known) return h;
    return nullptr;
}

// The cell of region name (as the naming column holds it) in the
// viewer's shown table; null when absent.
const void* regionCell(TerrovViewer* viewer, const std::string& name)
{
    DvTable* table = viewer->activeDataTable();
    DvColumn* names = table->column(viewer->settings().getGeoHierarchy()->getDataGfxColumnIndex());
    for (unsigned row = 0; row < table->nRows(); row++)
        if (names->type()->stringValue(names->datap(row), DV_STRING_PRECISE, nullptr) == name)
            return names->datap(row);
    return nullptr;
}

// What a window shows: its level, tables and map.
struct Shown {
    explicit Shown(TerrovViewer* v)
        : level(v->currentLevel()),
          unfiltered(v->unfilteredDataTable()),
          active(v->activeDataTable()),
          snapshot(v->snapshotDataTable()),
          map(v->geographyNode())
    {
    }
    bool operator==(const Shown& o) const
    {
        return level == o.level && unfiltered == o.unfiltered && active == o.active &&
               snapshot == o.snapshot && map == o.map;
    }
    unsigned level;
    DvTable *unfiltered, *active, *snapshot;
    SoNode* map;
};

}  // namespace

class OwnStateTest : public PickTest {
protected:
    void TearDown() override
    {
        delete _copyHolder;
        PickTest::TearDown();
    }

    // Copy Other from the menu; the copy's viewer, or null.
    TerrovViewer* copyOther()
    {
        chooseMenuItem(_holder, "filePane2", "copyOtherButton");
        ovktest::runUntil([&] { return otherHolder(_holder) && viewerOf(otherHolder(_holder)); });
        _copyHolder = otherHolder(_holder);
        TerrovViewer* copy = _copyHolder ? viewerOf(_copyHolder) : nullptr;
        if (copy && !waitForFrame(copy->examinerViewer(), 0)) return nullptr;
        return copy;
    }

    // Waits for the error dialog; its message ("" on time-out), unposted.
    static std::string errorShown()
    {
        if (!ovktest::runUntil([] { return getTheErrorDialog()->isPosted(); })) return "";
        const std::string message = getTheErrorDialog()->lastMessage();
        getTheErrorDialog()->unpost();
        return message;
    }

    AppHolder* _copyHolder = nullptr;
};

TEST_F(OwnStateTest, TheWorldsCopyMovesBetweenLevelsOnItsOwn)
{
    ASSERT_TRUE(openWorld());
    ASSERT_EQ(_viewer->currentLevel(), 0u);
    const Shown countries(_viewer);

    TerrovViewer* copy = copyOther();
    ASSERT_TRUE(copy);
    // Button 2 in the copy climbs to the continents there only.
    copy->drill(nullptr, 0);
    EXPECT_EQ(copy->currentLevel(), 1u);
    EXPECT_TRUE(Shown(_viewer) == countries);
    // Button 3 on a country in the original: the countries are the finest
    // level, so nothing moves (it used to stop the program).
    const void* france = regionCell(_viewer, "250");
    ASSERT_TRUE(france);
    _viewer->drill(france, 1);
    EXPECT_TRUE(Shown(_viewer) == countries);
    // Button 2 in the original climbs there; the copy stays where it is.
    const Shown copyContinents(copy);
    _viewer->drill(nullptr, 0);
    EXPECT_EQ(_viewer->currentLevel(), 1u);
    EXPECT_TRUE(Shown(copy) == copyContinents);
    // Button 3 on Europe in the copy opens its countries there only.
    const Shown continents(_viewer);
    const void* europe = regionCell(copy, "Europe");
    ASSERT_TRUE(europe);
    copy->drill(europe, 1);
    EXPECT_EQ(copy->currentLevel(), 0u);
    EXPECT_TRUE(regionCell(copy, "250"));   // France
    EXPECT_FALSE(regionCell(copy, "076"));  // Brazil
    EXPECT_TRUE(Shown(_viewer) == continents);
}

TEST_F(OwnStateTest, ACopyStartsWithoutTheFilterAndKeepsItsOwn)
{
    GridMap map;
    map.nFine = 4;
    map.nCoarse = 2;
    ASSERT_TRUE(open(map, "height h;\nfilter h > 2;"));
    ASSERT_EQ(_viewer->activeDataTable()->nRows(), 2u);

    TerrovViewer* copy = copyOther();
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->filterExp());
    EXPECT_EQ(copy->activeDataTable()->nRows(), 4u);
    // Removing the original's filter leaves the copy's map as it is, and
    // the copy's move leaves the original's.
    const Shown copyShown(copy);
    _viewer->applyFilter(nullptr);
    EXPECT_EQ(_viewer->activeDataTable()->nRows(), 4u);
    EXPECT_TRUE(Shown(copy) == copyShown);
    const Shown original(_viewer);
    copy->drill(nullptr, 0);
    EXPECT_EQ(copy->currentLevel(), 1u);
    EXPECT_TRUE(Shown(_viewer) == original);
}

TEST_F(OwnStateTest, AMoveThatFailsLeavesTheMapAndItsTables)
{
    // The coarse region g0 sums two heights past the largest number.
    GridMap map;
    map.nFine = 4;
    map.nCoarse = 2;
    map.h = {1e308, 1e308, 1, 2};
    ASSERT_TRUE(openInPickMode(map, "height h;\nmessage \"h %g\", h;"));
    const Shown before(_viewer);
    for (int attempt = 0; attempt < 2; attempt++) {
        _viewer->drill(nullptr, 0);
        EXPECT_EQ(errorShown(), "Floating point overflow");
        EXPECT_TRUE(Shown(_viewer) == before);
    }
    // The map still names the region under the pointer from its own table.
    EXPECT_TRUE(_user->pointAt(3, _viewer->pointerIsOverStr() + "Region 3"));
}

// A normalised colour legend shows the shown table's data values; a
// re-read that fails once the new figures are known (a range too wide to
// scale) keeps the old ones.
TEST_F(OwnStateTest, AFailedRereadKeepsTheNormalisedLegendsFigures)
{
    GridMap map;
    map.nFine = 2;
    map.h = {1, 2};
    map.c = {10, 40};
    ASSERT_TRUE(open(map, "height h;\ncolor c, colors \"red\" \"blue\", scale 0 100, "
                          "normalize on, legend on;"));
    auto figures = [&] {
        std::string shown;
        OvkColorLegend* legend = _viewer->colorLegend();
        for (unsigned i = 0; legend && i < legend->numLabels(); i++)
            shown += ovktest::compoundText(legend->labelWidget(i), XmNlabelString) + " ";
        return shown;
    };
    ASSERT_EQ(figures(), "10.00 40.00 ");
    _map->writeData({1, 2}, {-1e308, 1e308});
    _holder->parser()->rereadData();
    EXPECT_EQ(errorShown(), "Floating point overflow");
    EXPECT_EQ(figures(), "10.00 40.00 ");
}

TEST_F(OwnStateTest, ARereadCancelledAtTheQuestionLeavesTheMapAndItsTables)
{
    GridMap grid;
    grid.nFine = 800;
    grid.columns = 40;
    answerWhenPosted(getTheQuestionDialog(), true);
    ASSERT_TRUE(open(grid, "height h;"));
    const Shown before(_viewer);

    std::vector<double> h(799, 1.0), c(799, 0.0);
    _map->writeData(h, c);  // one region fewer
    answerWhenPosted(getTheQuestionDialog(), false);
    _holder->parser()->rereadData();
    EXPECT_NE(errorShown().find("Consider adding 'map level"), std::string::npos);
    EXPECT_TRUE(Shown(_viewer) == before);
    EXPECT_EQ(_viewer->activeDataTable()->nRows(), 800u);
    EXPECT_EQ(_viewer->viewedDataTable()->nRows(), 800u);
}

// A map outlives the configuration that described it: after a failed Open
// in its window, or as the copy of a window that was closed, the first
// pointing and double click read the messages' columns with nothing of the
// parser left. A computed column's cells have another type object than the
// one its variable declared, which the message's reference adopts then: it
// used to read the declared one, freed with the parser, once more.
TEST_F(OwnStateTest, PointingAndCommandsOutliveTheConfiguration)
{
    const std::string expressions = "double twice = h * 2;";
    const std::string view = "message \"name %s\\ntwice %g\", name, twice;\n"
                             "execute \"echo %s %g >> $DIR/log\", name, twice;";
    struct Route {
        const char* what;
        std::function<TerrovViewer*()> letGo;
    } routes[] = {
        {"failed Open",
         [&] {
             EXPECT_FALSE(_holder->parseFile(_map->write("broken.terrov", "input {").c_str()));
             const std::string error = errorShown();
             EXPECT_NE(error.find("syntax error"), std::string::npos) << error;
             return _viewer;
         }},
        {"copy of a closed window",
         [&] {
             TerrovViewer* copy = copyOther();
             if (!copy) return copy;
             chooseMenuItem(_holder, "filePane2", "closeButton2");
             const bool closed = ovktest::runUntil([&] { return !otherHolder(_copyHolder); });
             if (!closed) return static_cast<TerrovViewer*>(nullptr);
             _holder = _copyHolder;
             _copyHolder = nullptr;
             return copy;
         }},
    };
    for (const Route& route : routes) {
        ASSERT_TRUE(open(GridMap(), view, expressions)) << route.what;
        _viewer = route.letGo();
        ASSERT_TRUE(_viewer) << route.what;
        MapUser user(_viewer);
        ASSERT_TRUE(user.pickMode()) << route.what;
        ASSERT_TRUE(user.pointAt(1, "Pointer is over:  Region 1")) << route.what;
        EXPECT_EQ(user.overlay(),
                  (std::vector<std::string>{"Pointer is over:  Region 1", "name r1", "twice 4"}))
            << route.what;
        user.click(1, 2);
        EXPECT_TRUE(ovktest::runUntil([&] { return contents(path("log")) == "r1 4\n"; }, 20000))
            << route.what << ": " << contents(path("log"));
    }
}
