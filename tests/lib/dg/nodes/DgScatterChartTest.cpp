// The table property nodes and the scatter chart: which table a chart
// takes from the state, positions from columns with factor and offset,
// rows with null positions left out or placed, the chart's box, camera
// distances, picks along a ray, bad position columns, and a chart under a
// caching separator following table cells changed in place.
#include "tests/lib/dg/nodes/DgGlyphTestUtil.h"

#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/nodes/SoCallback.h>

#include "lib/dg/misc/DgBarChartDetail.h"
#include "lib/dg/misc/DgTableSummaryElement.h"
#include "lib/dg/nodes/DgTableSummary.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTableRow.h"

namespace {

const float kNull = kDgTestNullFloat;
constexpr int kSize = 100;

// One unit cube per table, in the table's colour, at (x, 0, 0).
DvTable* cubeAt(float x, std::array<float, 3> color)
{
    return dgChartTestTable({{x, 0, 0, 1, color}});
}

class DgScatterChartTest : public DgGlyphTest {
protected:
    DgCell* drawingCell() { return static_cast<DgCell*>((*_set.chart->getChildren())[0]); }
    std::vector<float> cellColumn(DvColumn* column)
    {
        const float* v = static_cast<const float*>(column->array());
        return std::vector<float>(v, v + column->nItems());
    }
    uint32_t pixelAt(const SbVec3f& p)
    {
        DgTestImage image;
        EXPECT_TRUE(_scene.render(kSize, kSize, image));
        const SbVec2s px = _scene.pixelOf(p, kSize, kSize);
        return image.at(px[0], px[1]);
    }
};

TEST_F(DgScatterChartTest, TableIndexChoosesATableOfTheState)
{
    chart(cubeAt(-3, {1, 0, 0}), dgChartTestCubeBar(), true, false);
    DvTable* tables[] = {_table, cubeAt(0, {0, 1, 0}), cubeAt(3, {0, 0, 1})};
    _set.tableNode->tables.setValues(0, 3, tables);
    struct Case {
        unsigned index;
        uint32_t left, middle, right;
    };
    for (const Case& c : {Case{0, 0xFF0000, 0, 0}, Case{2, 0, 0, 0x0000FF}, Case{3, 0, 0, 0}}) {
        _set.chart->tableIndex = c.index;
        EXPECT_EQ(pixelAt(SbVec3f(-3, 0, 0)), c.left) << c.index;
        EXPECT_EQ(pixelAt(SbVec3f(0, 0, 0)), c.middle) << c.index;
        EXPECT_EQ(pixelAt(SbVec3f(3, 0, 0)), c.right) << c.index;
    }
}

TEST_F(DgScatterChartTest, ALaterTableNodeReplacesTheEarlierOne)
{
    chart(cubeAt(-3, {1, 0, 0}), dgChartTestCubeBar(), true, false);
    DgTable* second = new DgTable;
    second->tables.setValue(cubeAt(3, {0, 0, 1}));
    _set.group->insertChild(second, _set.group->findChild(_set.chart));
    EXPECT_EQ(pixelAt(SbVec3f(-3, 0, 0)), 0u);
    EXPECT_EQ(pixelAt(SbVec3f(3, 0, 0)), 0x0000FFu);
    // Without any table node the chart has nothing to draw.
    _set.group->removeChild(second);
    _set.group->removeChild(_set.tableNode);
    EXPECT_EQ(pixelAt(SbVec3f(-3, 0, 0)), 0u);
}

TEST_F(DgScatterChartTest, PositionsFromColumnsWithFactorAndOffset)
{
    chart(dgChartTestTable({{1, 5, 5, 1, {1, 0, 0}}, {2, 5, 5, 1, {1, 0, 0}}}), dgChartTestCubeBar());
    _set.chart->yPosition = 0xffffffffu;
    _set.chart->zPosition = 0xffffffffu;
    _set.chart->positionFactor.setValue(2, 3, 4);
    _set.chart->positionOffset.setValue(1, 1, 1);
    draw();
    DgCell* cell = drawingCell();
    EXPECT_EQ(cellColumn(cell->xpos()), (std::vector<float>{3, 5}));
    // Axes without a column stand at 0, without the offset.
    EXPECT_EQ(cellColumn(cell->ypos()), (std::vector<float>{0, 0}));
    EXPECT_EQ(cellColumn(cell->zpos()), (std::vector<float>{0, 0}));
    // The camera looks down -z from z 10.
    EXPECT_EQ(cellColumn(cell->dist()), (std::vector<float>{10, 10}));
}

TEST_F(DgScatterChartTest, NullPositionsAreLeftOutOrPlaced)
{
    chart(dgChartTestTable({{1, 0, 0, 1, {1, 0, 0}}, {kNull, 0, 0, 1, {0, 1, 0}}, {3, 0, 0, 1, {0, 0, 1}}}),
          dgChartTestCubeBar());
    _set.chart->positionFactor.setValue(2, 1, 1);
    _set.chart->nullPosition.setValue(-4, 7, 7);
    draw();
    EXPECT_EQ(drawingCell()->table()->nRows(), 2u);
    EXPECT_EQ(cellColumn(drawingCell()->xpos()), (std::vector<float>{2, 6}));
    // Switched without a new table: the null row stands at nullPosition's
    // x, with neither factor nor offset.
    _set.chart->showNullPosition = TRUE;
    draw();
    EXPECT_EQ(drawingCell()->table(), _table);
    EXPECT_EQ(cellColumn(drawingCell()->xpos()), (std::vector<float>{2, -4, 6}));
    EXPECT_EQ(cellColumn(drawingCell()->ypos()), (std::vector<float>{0, 0, 0}));
    _set.chart->showNullPosition = FALSE;
    draw();
    EXPECT_EQ(drawingCell()->table()->nRows(), 2u);
}

TEST_F(DgScatterChartTest, TheBoxIsThePositionsRangePlusTheGlyphBoxes)
{
    chart(dgChartTestTable({{0, 0, 0, 8, {1, 0, 0}}, {10, 10, 10, 1, {1, 0, 0}}}), dgChartTestCubeBar());
    _set.chart->positionFactor.setValue(2, 2, 2);
    SoGetBoundingBoxAction bbox(SbViewportRegion(kSize, kSize));
    bbox.apply(_set.group);
    EXPECT_EQ(bbox.getBoundingBox(), SbBox3f(-1, -1, -1, 21, 21, 21));
    EXPECT_TRUE(dgNear(bbox.getCenter(), SbVec3f(10, 10, 10)));
}

TEST_F(DgScatterChartTest, APickAlongTheRayGivesEveryGlyphItsRow)
{
    chart(dgChartTestTable({{0, 0, 0, 1, {1, 0, 0}}, {5, 0, 0, 1, {0, 1, 0}}, {0, 0, -3, 1, {0, 0, 1}}}),
          dgChartTestCubeBar());
    // Off the faces' diagonals, where a ray would hit two triangles.
    DgTestPick pick(_scene.root(), SbViewportRegion(kSize, kSize), SbVec3f(0.2f, 0.1f, 0), true);
    ASSERT_EQ(pick.count(), 4);  // in and out of each cube, nearest first
    const int rows[] = {0, 0, 2, 2};
    for (int i = 0; i < 4; i++) {
        ASSERT_NE(pick.chartDetail(i, _set.chart), nullptr);
        EXPECT_EQ(pick.chartDetail(i, _set.chart)->getRow(), rows[i]) << i;
    }
    EXPECT_EQ(dgChildCount(_set.chart), 3);  // one cell for each picked row
}

TEST_F(DgScatterChartTest, ABadPositionColumnChartsNothingWithOneWarning)
{
    DgWarningCatcher catcher;
    chart(cubeAt(0, {1, 0, 0}), dgChartTestCubeBar());
    struct Case {
        unsigned x;
        const char* cause;
    };
    for (const Case& c : {Case{9, "past"}, Case{4, "floats"}}) {
        _set.chart->xPosition = c.x;
        draw();
        draw();
        EXPECT_TRUE(_feedback.primitives().empty()) << c.x;
        SoGetBoundingBoxAction bbox(SbViewportRegion(kSize, kSize));
        bbox.apply(_set.group);
        EXPECT_EQ(bbox.getBoundingBox(), SbBox3f(0, 0, 0, 0, 0, 0)) << c.x;
        DgTestPick pick(_scene.root(), SbViewportRegion(kSize, kSize), SbVec3f(0, 0, 0));
        EXPECT_EQ(pick.count(), 0);
    }
    const std::vector<std::string> warnings = catcher.warnings("DgScatterChart");
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("xPosition"), std::string::npos);
    EXPECT_NE(warnings[0].find("past"), std::string::npos);
    EXPECT_NE(warnings[1].find("floats"), std::string::npos);
}

TEST_F(DgScatterChartTest, UnderACachingSeparatorCellsChangedInPlaceShow)
{
    // The scene without the test's probes (callback nodes never cache).
    DvTable* table = cubeAt(0, {1, 0, 0});
    table->ref();
    DgTestChart set = dgTestChart(table, {dgChartTestCubeBar()}, 0, 1, 2);
    DgTestScene scene(10.0f);
    scene.root()->renderCaching = SoSeparator::ON;
    set.group->renderCaching = SoSeparator::ON;
    scene.add(set.group);
    DgTestRenderer renderer(kSize, kSize);
    ASSERT_TRUE(renderer.isValid());
    DgTestImage image;
    auto pixelAt = [&](const SbVec3f& p) {
        EXPECT_TRUE(renderer.render(scene.root(), image));
        const SbVec2s px = scene.pixelOf(p, kSize, kSize);
        return image.at(px[0], px[1]);
    };
    EXPECT_EQ(pixelAt(SbVec3f(0, 0, 0)), 0xFF0000u);
    EXPECT_EQ(pixelAt(SbVec3f(0, 0, 0)), 0xFF0000u);
    float* color = static_cast<float*>(table->column(4)->datap(0));
    color[0] = 0.0f;
    color[1] = 1.0f;
    EXPECT_EQ(pixelAt(SbVec3f(0, 0, 0)), 0x00FF00u);
    // Positions stay as the chart computed them until a field or the
    // table changes.
    *static_cast<float*>(table->column(0)->datap(0)) = 3.0f;
    EXPECT_EQ(pixelAt(SbVec3f(0, 0, 0)), 0x00FF00u);
    set.chart->positionOffset.setValue(0, 0, 0);
    EXPECT_EQ(pixelAt(SbVec3f(3, 0, 0)), 0x00FF00u);
    table->unref();
}

// Records the summary row the state holds where it stands.
void readSummary(void* data, SoAction* action)
{
    *static_cast<DvTableRow*>(data) = *DgTableSummaryElement::get(action->getState());
}

TEST(DgTableSummaryTest, SetsTheSummaryRowOrNone)
{
    DgInit::init();
    DvTable* table = cubeAt(0, {1, 0, 0});
    table->ref();
    DvTableRow row(table, 0);
    SoSeparator* root = new SoSeparator;
    root->ref();
    DgTableSummary* summary = new DgTableSummary;
    root->addChild(summary);
    DvTableRow seen(nullptr, 5);
    SoCallback* reader = new SoCallback;
    reader->setCallback(readSummary, &seen);
    root->addChild(reader);
    SoCallbackAction action;

    summary->tableSummary.setValue(&row);
    action.apply(root);
    EXPECT_EQ(seen.getTable(), table);
    EXPECT_EQ(seen.getRow(), 0u);
    summary->tableSummary.setValue(nullptr);
    action.apply(root);
    EXPECT_EQ(seen.getTable(), nullptr);
    EXPECT_EQ(seen.getRow(), ~0u);
    root->unref();
    table->unref();
}

}  // namespace
