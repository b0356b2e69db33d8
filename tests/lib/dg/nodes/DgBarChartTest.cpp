// The chart base and its cells, through a scatter chart of cube glyphs:
// picks give the full path chart, cell, glyph, cube with a detail naming
// the row; one-row cells come and go with the paths that name them, the
// placeholder keeping later indices; scene paths convert to data paths and
// back; the drawing follows bars and the rows of a path.
#include "tests/lib/dg/nodes/DgChartTestUtil.h"

#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/nodes/SoSeparator.h>

#include "lib/dg/misc/DgBarChartDetail.h"
#include "lib/dg/misc/DgDvPathToSoPathAction.h"
#include "lib/dg/misc/DgFullPath.h"
#include "lib/dg/misc/DgSoPathToDvPathAction.h"
#include "lib/dg/nodes/DgCube.h"
#include "lib/dg/nodes/DgDummyNode.h"
#include "lib/dv/misc/DvPath.h"
#include "lib/dv/tables/DvIndexList.h"
#include "lib/dv/tables/DvTableRowPathEntry.h"
#include "tests/lib/dg/support/DgTestFeedback.h"
#include "tests/lib/dg/support/DgTestPick.h"

// Coin's node macros define a field-data accessor that test-local node
// classes never call.
#pragma GCC diagnostic ignored "-Wunused-function"

namespace {

// Works on one scene with a three-row table, a cube glyph and a scatter chart. Child 0 of the
// chart is the cell that draws the rows; a pick, or a conversion from a data path, adds a one-row
// cell behind it, and that cell stays as long as a path names it. The tests therefore count the
// chart's children while picks and actions are alive and again after they are gone, so the scopes
// and the order of release matter. Images, bounding boxes and GL feedback check what is drawn.
constexpr int kSize = 100;
const SbViewportRegion kRegion(kSize, kSize);

// Three cubes of edge 1 in a row along x: red, green, blue.
std::vector<DgChartTestRow> threeRows()
{
    // A row holds x, y, z, edge and colour. The cubes reach 0.5 to each side, which leaves gaps
    // such as x 0.5 to 2.5 where a pick hits nothing.
    return {{-3, 0, 0, 1, {1, 0, 0}}, {0, 0, 0, 1, {0, 1, 0}}, {3, 0, 0, 1, {0, 0, 1}}};
}

// A scatter chart that offers no rows to pick.
class DgNoPickChart : public DgScatterChart {
    SO_NODE_HEADER(DgNoPickChart);

public:
    static void initClass()
    {
        // The type stays bad until the first registration, so the guard lets initClass be called
        // again without registering the class twice.
        if (getClassTypeId() == SoType::badType()) SO_NODE_INIT_CLASS(DgNoPickChart, DgScatterChart, "DgScatterChart");
    }
    DgNoPickChart() { SO_NODE_CONSTRUCTOR(DgNoPickChart); }
    // A null list stands for "nothing to pick", the case in which the chart has to leave its pick
    // early.
    DvIndexList* pickRows(SoRayPickAction*, DvTable*) override { return nullptr; }
};
SO_NODE_SOURCE(DgNoPickChart);

class DgBarChartTest : public DgChartTest {
protected:
    void SetUp() override
    {
        DgChartTest::SetUp();
        // A skip in the base SetUp returns from that function only, so it must be tested here
        // before anything is built.
        if (IsSkipped()) return;
        _table = dgChartTestTable(threeRows());
        _table->ref();
        _bar = dgChartTestCubeBar();
        _set = dgTestChart(_table, {_bar}, 0, 1, 2);
        _scene.add(_set.group);
        _chart = _set.chart;
    }
    void TearDown() override
    {
        // TearDown also runs after a skipped SetUp, when _table is still null.
        if (_table) _table->unref();
    }

    //! The table the chart charts (its rows with non-null positions), as
    //! the drawing cell got it in a render.
    DvTable* chartTable()
    {
        DgTestImage image;
        EXPECT_TRUE(_scene.render(kSize, kSize, image));
        // Index 0 is the drawing cell, also while cells made by picks stand behind it.
        return static_cast<DgCell*>((*_chart->getChildren())[0])->table();
    }
    SoNode* child(int i) { return (*_chart->getChildren())[i]; }
    //! Picks the cube of row r (x = -3, 0, 3).
    DgTestPick* pickRow(int r)
    {
        // The caller owns the pick; deleting it drops its paths and with them the hold on the
        // row's cell.
        return new DgTestPick(_scene.root(), kRegion, SbVec3f(-3.0f + 3.0f * float(r), 0.0f, 0.0f));
    }

    DgTestScene _scene{10.0f};
    DvTable* _table = nullptr;
    DgCubeBar* _bar = nullptr;
    DgTestChart _set;
    DgScatterChart* _chart = nullptr;
};

TEST_F(DgBarChartTest, PickGivesChartCellGlyphCubeAndTheRow)
{
    DgTestPick pick(_scene.root(), kRegion, SbVec3f(0.0f, 0.0f, 0.0f));
    ASSERT_EQ(pick.count(), 1);
    const std::vector<SoNode*> nodes = pick.nodes(0);
    ASSERT_GE(nodes.size(), 4u);
    const size_t n = nodes.size();
    // The nodes are counted from the tail, because how many lie above the chart depends on how the
    // scene is built: chart, cell, glyph, cube are the last four.
    EXPECT_EQ(nodes[n - 4], _chart);
    ASSERT_TRUE(nodes[n - 3]->isOfType(DgCell::getClassTypeId()));
    EXPECT_EQ(static_cast<DgCell*>(nodes[n - 3])->row(), 1);
    EXPECT_EQ(nodes[n - 2], _bar);
    EXPECT_TRUE(nodes[n - 1]->isOfType(DgCube::getClassTypeId()));
    const DgBarChartDetail* detail = pick.chartDetail(0, _chart);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getRow(), 1);
    // The detail must name the very table the chart draws from, compared by pointer and not by
    // content.
    EXPECT_EQ(detail->getTable(), chartTable());

    // The picked cell stays in the chart while the point holds it.
    EXPECT_EQ(dgChildCount(_chart), 2);
    EXPECT_EQ(child(1), nodes[n - 3]);
    // Dropping the pick's paths must take the one-row cell out again, leaving the drawing cell.
    pick.release();
    EXPECT_EQ(dgChildCount(_chart), 1);
}

TEST_F(DgBarChartTest, PickThatMissesLeavesTheChildList)
{
    // The point lies in the gap between two cubes and above them, so no row can be hit.
    DgTestPick pick(_scene.root(), kRegion, SbVec3f(1.5f, 2.0f, 0.0f));
    EXPECT_EQ(pick.count(), 0);
    EXPECT_EQ(dgChildCount(_chart), 1);
    // With notification left off, later changes to the chart would not reach the scene, so a miss
    // has to leave it on as well.
    EXPECT_TRUE(_chart->isNotifyEnabled());
}

TEST_F(DgBarChartTest, RemovedCellsLeaveThePlaceholderUntilTheLastGoes)
{
    // With all three alive the children are the drawing cell and then the cells of rows 0, 1 and
    // 2, at indices 1 to 3.
    DgTestPick* picks[3] = {pickRow(0), pickRow(1), pickRow(2)};
    ASSERT_EQ(dgChildCount(_chart), 4);
    SoNode* last = child(3);

    delete picks[1];  // the middle cell: the placeholder keeps the last one's index
    ASSERT_EQ(dgChildCount(_chart), 4);
    // A path stores child indices as well as nodes. Closing the gap at index 2 would move the last
    // cell from 3 to 2 under a path that still names it.
    EXPECT_EQ(child(2), theDummyChild);
    EXPECT_EQ(child(3), last);
    const std::vector<SoNode*> kept = picks[2]->nodes(0);
    EXPECT_EQ(kept[kept.size() - 3], last);

    delete picks[2];  // the last cell, and the placeholder before it
    // The drawing cell and the cell of row 0 are left; the placeholder goes too, as no cell behind
    // it needs its index kept.
    ASSERT_EQ(dgChildCount(_chart), 2);
    EXPECT_TRUE(child(1)->isOfType(DgCell::getClassTypeId()));
    delete picks[0];
    EXPECT_EQ(dgChildCount(_chart), 1);
}

TEST_F(DgBarChartTest, PickReusesTheCellAPathStillHolds)
{
    DgTestPick first(_scene.root(), kRegion, SbVec3f(0.0f, 0.0f, 0.0f));
    // The first pick is still alive here, so its cell for row 1 has to be found again; a second
    // cell would make the count 3.
    DgTestPick again(_scene.root(), kRegion, SbVec3f(0.0f, 0.0f, 0.0f));
    ASSERT_EQ(again.count(), 1);
    EXPECT_EQ(dgChildCount(_chart), 2);
    const std::vector<SoNode*> a = first.nodes(0), b = again.nodes(0);
    EXPECT_EQ(a[a.size() - 3], b[b.size() - 3]);
    EXPECT_EQ(again.chartDetail(0, _chart)->getRow(), 1);
}

TEST_F(DgBarChartTest, ScenePathToDataPathAndBack)
{
    DgTestPick pick(_scene.root(), kRegion, SbVec3f(3.0f, 0.0f, 0.0f));
    ASSERT_EQ(pick.count(), 1);
    // The action is applied to a copy with its own reference, so the pick's path stays as it is
    // for the steps below.
    SoPath* scenePath = pick.path(0)->copy();
    scenePath->ref();
    DgSoPathToDvPathAction toData;
    toData.apply(scenePath);
    scenePath->unref();
    DvPath* dataPath = toData.getDvPath();
    ASSERT_NE(dataPath, nullptr);
    // The data path is the table followed by the row; the glyph and cube at the tail of the scene
    // path have no entry of their own.
    ASSERT_EQ(dataPath->getLength(), 2u);
    EXPECT_EQ(dataPath->getEntry(0), chartTable());
    ASSERT_TRUE(dataPath->getEntry(1)->isSubClass(DvTableRowPathEntry::getClassTypeId()));
    EXPECT_EQ(static_cast<DvTableRowPathEntry*>(dataPath->getEntry(1))->getRow(), 2u);

    // Back: the cell the pick still holds is found, not made again.
    SoNode* pickedCell = child(1);
    {
        // The block ends the action before the pick is released. An action still holding its
        // result would keep the cell alive, and the count below would not fall to 1.
        DgDvPathToSoPathAction toScene;
        toScene.setDvPath(dataPath);
        toScene.apply(_scene.root());
        ASSERT_NE(toScene.getSoPath(), nullptr);
        const SoPath* found = toScene.getSoPath();
        // The way back ends at the cell, directly below the chart, and not at the glyph or the
        // cube that was picked.
        EXPECT_EQ(dgFullTail(found), pickedCell);
        EXPECT_EQ(found->getNode(dgFullLength(found) - 2), _chart);
        EXPECT_EQ(dgChildCount(_chart), 2);
    }
    pick.release();
    EXPECT_EQ(dgChildCount(_chart), 1);

    // Without a picked cell the conversion makes one, which its result holds.
    {
        DgDvPathToSoPathAction toScene;
        toScene.setDvPath(dataPath);
        toScene.apply(_scene.root());
        ASSERT_NE(toScene.getSoPath(), nullptr);
        // The one-row cell exists because the action's result path names it; when the block ends,
        // the count is back at 1.
        EXPECT_EQ(dgChildCount(_chart), 2);
        SoNode* tail = dgFullTail(toScene.getSoPath());
        ASSERT_TRUE(tail->isOfType(DgCell::getClassTypeId()));
        EXPECT_EQ(static_cast<DgCell*>(tail)->row(), 2);
    }
    EXPECT_EQ(dgChildCount(_chart), 1);
}

TEST_F(DgBarChartTest, ADataPathOfAnotherTableFindsNothing)
{
    // This table has the same rows but is another object, so the search must compare tables by
    // identity.
    DvTable* other = dgChartTestTable(threeRows());
    DvPath* dataPath = new DvPath(2);
    dataPath->ref();
    dataPath->addEntry(other);
    dataPath->addEntry(new DvTableRowPathEntry(1));
    DgDvPathToSoPathAction toScene;
    toScene.setDvPath(dataPath);
    toScene.apply(_scene.root());
    EXPECT_EQ(toScene.getSoPath(), nullptr);
    // A search that finds nothing must not leave a cell behind.
    EXPECT_EQ(dgChildCount(_chart), 1);
    dataPath->unref();
}

TEST_F(DgBarChartTest, RenderAlongAPathDrawsOnlyThatRow)
{
    DgTestImage whole, one;
    ASSERT_TRUE(_scene.render(kSize, kSize, whole));
    EXPECT_GT(whole.count(0xFF0000), 0);
    EXPECT_GT(whole.count(0x00FF00), 0);
    EXPECT_GT(whole.count(0x0000FF), 0);

    DgTestPick pick(_scene.root(), kRegion, SbVec3f(0.0f, 0.0f, 0.0f));
    ASSERT_EQ(pick.count(), 1);
    SoPath* path = pick.path(0)->copy();
    path->ref();
    // The path leads through the one-row cell and not the drawing cell, so red and blue disappear,
    // while the camera ahead of it still applies and green covers the same number of pixels.
    ASSERT_TRUE(DgTestOffscreen::render(path, kSize, kSize, one));
    path->unref();
    EXPECT_EQ(one.count(0xFF0000), 0);
    EXPECT_EQ(one.count(0x00FF00), whole.count(0x00FF00));
    EXPECT_EQ(one.count(0x0000FF), 0);
}

TEST_F(DgBarChartTest, ReorderedBarsReorderTheCellAndTheDrawing)
{
    // A second glyph with its own colour column, drawn after the first.
    DvTable* table = dgTestTable({dgTestFloats("x", {0}), dgTestFloats("y", {0}), dgTestFloats("z", {0}),
                                  dgTestFloats("size", {1}), dgTestColors("color", {{1, 0, 0}}),
                                  dgTestColors("other", {{0, 0, 1}})});
    table->ref();
    DgCubeBar* second = dgChartTestCubeBar(2.0f);
    second->colors = "other";
    DgTestChart set = dgTestChart(table, {_bar, second}, 0, 1, 2);
    DgTestScene scene(10.0f);
    DgTestFeedback feedback;
    // Children are traversed in order, so the opening and closing nodes must stand on either side
    // of the chart to capture its primitives.
    scene.add(feedback.open());
    scene.add(set.group);
    scene.add(feedback.close());
    DgCell* cell = static_cast<DgCell*>((*set.chart->getChildren())[0]);
    DgTestImage image;

    // Renders anew and returns the colour of the last primitive, which belongs to the bar drawn
    // last. With nothing captured it records a failure and returns black, since back() on an empty
    // list is undefined.
    auto firstColor = [&]() {
        EXPECT_TRUE(scene.render(kSize, kSize, image));
        EXPECT_FALSE(feedback.primitives().empty());
        return feedback.primitives().empty() ? SbColor(0, 0, 0) : feedback.primitives().back().vertices[0].color;
    };
    EXPECT_EQ(firstColor(), SbColor(0, 0, 1));  // the front faces come last: the second glyph's
    EXPECT_EQ((*cell->getChildren())[0], _bar);

    DgBar* swapped[] = {second, _bar};
    set.chart->bars.setValues(0, 2, swapped);
    // The cell's children must already follow the new order here, before the next render.
    ASSERT_EQ(dgChildCount(cell), 2);
    EXPECT_EQ((*cell->getChildren())[0], second);
    EXPECT_EQ((*cell->getChildren())[1], _bar);
    EXPECT_EQ(firstColor(), SbColor(1, 0, 0));
    table->unref();
}

TEST_F(DgBarChartTest, ATableWithoutRowsDrawsNothingAndBoundsAPointAtTheOrigin)
{
    DvTable* empty = dgChartTestTable({});
    _set.tableNode->tables.setValue(empty);
    DgTestImage image;
    ASSERT_TRUE(_scene.render(kSize, kSize, image));
    // Every one of the 100 x 100 pixels is still the black background.
    EXPECT_EQ(image.count(0x000000, 0), kSize * kSize);
    SoGetBoundingBoxAction bbox(kRegion);
    bbox.apply(_set.group);
    // Minimum and maximum both at the origin make a box of one point, which does not count as
    // empty.
    EXPECT_EQ(bbox.getBoundingBox().getMin(), SbVec3f(0, 0, 0));
    EXPECT_EQ(bbox.getBoundingBox().getMax(), SbVec3f(0, 0, 0));
}

TEST_F(DgBarChartTest, EmptyBarsDrawPickAndBoundNothing)
{
    _chart->bars.setValue();
    DgTestImage image;
    ASSERT_TRUE(_scene.render(kSize, kSize, image));
    EXPECT_EQ(image.count(0x000000, 0), kSize * kSize);
    DgTestPick pick(_scene.root(), kRegion, SbVec3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(pick.count(), 0);
    SoGetBoundingBoxAction bbox(kRegion);
    bbox.apply(_set.group);
    // With rows but no glyph the box stays empty, unlike the point at the origin that a table
    // without rows gives.
    EXPECT_TRUE(bbox.getBoundingBox().isEmpty());
}

TEST_F(DgBarChartTest, OneGlyphServesTwoChartsAtTheirOwnPositions)
{
    DvTable* right = dgChartTestTable({{0, 3, 0, 1, {1, 1, 0}}});
    right->ref();
    // The same glyph node now stands under two charts, so it must take its rows from the chart
    // being traversed and keep nothing from the other one.
    DgTestChart other = dgTestChart(right, {_bar}, 0, 1, 2);
    _scene.add(other.group);
    DgTestImage image;
    ASSERT_TRUE(_scene.render(kSize, kSize, image));
    // The centres of the two cubes are mapped to pixels, which checks position and colour
    // together: yellow at y 3, green at the origin.
    const SbVec2s yellow = _scene.pixelOf(SbVec3f(0, 3, 0), kSize, kSize);
    const SbVec2s green = _scene.pixelOf(SbVec3f(0, 0, 0), kSize, kSize);
    EXPECT_EQ(image.at(yellow[0], yellow[1]), 0xFFFF00u);
    EXPECT_EQ(image.at(green[0], green[1]), 0x00FF00u);
    EXPECT_GT(image.count(0xFF0000), 0);
    right->unref();
}

TEST_F(DgBarChartTest, NoRowsToPickLeavesNotificationOn)
{
    // The class has to be registered before its first object is made.
    DgNoPickChart::initClass();
    DgNoPickChart* chart = new DgNoPickChart;
    chart->xPosition = 0;
    chart->bars.setValue(_bar);
    // The group now holds the new chart; _chart may be gone after this and is not used again.
    _set.group->replaceChild(_chart, chart);
    DgTestPick pick(_scene.root(), kRegion, SbVec3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(pick.count(), 0);
    EXPECT_TRUE(chart->isNotifyEnabled());
    // Just the drawing cell remains, so no cell was made for the row under the pick point.
    EXPECT_EQ(dgChildCount(chart), 1);
}

}  // namespace
