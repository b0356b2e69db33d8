// The lattice chart: rows at integer cells times the spacing, the lattice
// box, which position columns a change rebuilds, a grid column grown in
// place, picking every row and bad grid columns.
#include "tests/lib/dg/nodes/DgGridChartTestUtil.h"

#include "lib/dg/misc/DgBarChartDetail.h"
#include "lib/dg/nodes/DgGridChart.h"

namespace {

// Checks how a lattice chart turns integer grid columns into float positions, through the chart's
// drawing cell, its bounding box, a pick and the warnings it posts. The helper builds one chart
// over a table from dgGridTestTable, whose grid columns sit at indices 5, 6 and 7. Positions
// appear only once draw() has rendered, so each test that reads them draws first, and draws again
// after a change. Tests of what was rebuilt compare column pointers across two draws, not values.
class DgGridChartLatticeTest : public DgGridChartTest {
protected:
    DgGridChart* lattice(DvTable* table, bool grid = true)
    {
        DgGridChart* c = new DgGridChart;
        if (grid) {
            c->gxPosition = 5;
            c->gyPosition = 6;
            c->gzPosition = 7;
        }
        chart(table, c);
        return c;
    }
};

TEST_F(DgGridChartLatticeTest, WithoutGridColumnsEveryRowStandsAtTheOrigin)
{
    DgGridChart* c = lattice(dgGridTestTable({{1, 2, 3}, {4, 5, 6}}), false);
    c->gridSize.setValue(2, 3, 4);
    draw();
    for (DvColumn* column : {drawingCell()->xpos(), drawingCell()->ypos(), drawingCell()->zpos()})
        EXPECT_EQ(values(column), (std::vector<float>{0, 0}));
    // With no grid columns there is one cell per axis, so the box is exactly one spacing of 2, 3
    // and 4, with z running down from 0 to -4.
    EXPECT_EQ(box(), SbBox3f(0, 0, -4, 2, 3, 0));
}

TEST_F(DgGridChartLatticeTest, RowsStandAtTheirCellsTimesTheSpacingAwayFromTheViewer)
{
    DgGridChart* c = lattice(dgGridTestTable({{0, 0, 3}, {4, 1, 0}, {2, 2, 1}}));
    c->gridSize.setValue(2, 1, 2);
    draw();
    // Each position is cell times spacing, with z negated: row 0 has z cell 3 at spacing 2, giving
    // -6, and row 1 has x cell 4 at spacing 2, giving 8.
    EXPECT_EQ(values(drawingCell()->xpos()), (std::vector<float>{0, 8, 4}));
    EXPECT_EQ(values(drawingCell()->ypos()), (std::vector<float>{0, 1, 2}));
    EXPECT_EQ(values(drawingCell()->zpos()), (std::vector<float>{-6, 0, -2}));
    // The largest cell 4 gives 5 cells along x, whatever the smallest.
    EXPECT_EQ(c->xExtent(_table), 5);
    // Cell counts are 5, 3 and 4, so the box spans 5 x 2, 3 x 1 and 4 x 2.
    EXPECT_EQ(box(), SbBox3f(0, 0, -8, 10, 3, 0));
}

TEST_F(DgGridChartLatticeTest, ASpacingChangeRebuildsOnlyItsAxis)
{
    DgGridChart* c = lattice(dgGridTestTable({{1, 1, 1}}));
    draw();
    DvColumn* before[3] = {drawingCell()->xpos(), drawingCell()->ypos(), drawingCell()->zpos()};
    // Only y differs from the spacing already in force, which is 2 on each axis, so x and z must
    // keep their column objects.
    c->gridSize.setValue(2, 5, 2);
    draw();
    EXPECT_EQ(drawingCell()->xpos(), before[0]);
    EXPECT_NE(drawingCell()->ypos(), before[1]);
    EXPECT_EQ(drawingCell()->zpos(), before[2]);
    EXPECT_EQ(values(drawingCell()->ypos()), (std::vector<float>{5}));
}

TEST_F(DgGridChartLatticeTest, OtherColumnObjectsWithEqualValuesRebuildEveryAxis)
{
    lattice(dgGridTestTable({{1, 1, 1}}));
    draw();
    DvColumn* before[3] = {drawingCell()->xpos(), drawingCell()->ypos(), drawingCell()->zpos()};
    _tableNode->tables.setValue(dgGridTestTable({{1, 1, 1}}));
    draw();
    EXPECT_NE(drawingCell()->xpos(), before[0]);
    EXPECT_NE(drawingCell()->ypos(), before[1]);
    EXPECT_NE(drawingCell()->zpos(), before[2]);
}

TEST_F(DgGridChartLatticeTest, AGridColumnGrownInPlaceGetsAPositionForEveryRow)
{
    lattice(dgGridTestTable({{1, 1, 1}, {2, 2, 2}}));
    draw();
    dgGrowInPlace(_table);
    *static_cast<int*>(_table->column(5)->datap(2)) = 3;
    draw();
    EXPECT_EQ(values(drawingCell()->xpos()), (std::vector<float>{2, 4, 6}));
    EXPECT_EQ(drawingCell()->ypos()->nItems(), 3u);
    EXPECT_EQ(drawingCell()->zpos()->nItems(), 3u);
}

TEST_F(DgGridChartLatticeTest, APickFindsTheRowUnderTheRay)
{
    DgGridChart* c = lattice(dgGridTestTable({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}));
    c->gridSize.setValue(2, 2, 2);
    // The rows stand at x 0, 2 and 4, so a pick at x 2.2 falls in cell 1.
    DgTestPick pick(_scene.root(), SbViewportRegion(kSize, kSize), SbVec3f(2.2f, 0.1f, 0));
    ASSERT_EQ(pick.count(), 1);
    ASSERT_NE(pick.chartDetail(0, c), nullptr);
    EXPECT_EQ(pick.chartDetail(0, c)->getRow(), 1);
}

TEST_F(DgGridChartLatticeTest, ABadGridColumnChartsNothingWithOneWarning)
{
    DgWarningCatcher catcher;
    DgGridChart* c = lattice(dgGridTestTable({{1, 1, 1}}));
    struct Case {
        unsigned index;
        const char* cause;
    };
    // Column 4 holds colours: no integer values.
    for (const Case& bad : {Case{9, "past"}, Case{4, "integer"}}) {
        // The table has columns 0 to 7, so 9 is out of range.
        c->gyPosition = bad.index;
        draw();
        // The second draw would expose a warning repeated on each render; the two expected below
        // are one for each bad index.
        draw();
        EXPECT_TRUE(_feedback.primitives().empty()) << bad.index;
        EXPECT_EQ(box(), SbBox3f(0, 0, 0, 0, 0, 0)) << bad.index;
    }
    const std::vector<std::string> warnings = catcher.warnings("DgGridChart");
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("gyPosition"), std::string::npos);
    EXPECT_NE(warnings[1].find("integer"), std::string::npos);
}

}  // namespace
