// The sparse chart: rows at the cells their columns give, the cell box,
// the lookup grid the pick walk asks (empty cells, shared cells, rows off
// the grid, a grid too large to build), what a change rebuilds, and grid
// columns that are missing or grown in place.
#include "tests/lib/dg/nodes/DgGridChartTestUtil.h"

#include "lib/dg/nodes/Dg2dSparseChart.h"

namespace {

class Dg2dSparseChartTest : public DgGridChartTest {
protected:
    //! A chart over cells (gx, gz) with cell size 1 by 1.
    Dg2dSparseChart* sparse(const std::vector<std::array<int, 2>>& cells, const std::vector<bool>& nullX = {})
    {
        std::vector<std::array<int, 3>> grid;
        for (const auto& c : cells) grid.push_back({c[0], 0, c[1]});
        Dg2dSparseChart* c = new Dg2dSparseChart;
        c->gxPosition = 5;
        c->gzPosition = 7;
        c->gridSize.setValue(1, 1);
        chart(dgGridTestTable(grid, nullX), c);
        return c;
    }
    //! The rows offered a ray straight down through cell (x, z).
    std::vector<int> downThrough(int x, int z) { return pickRows(SbVec3f(float(x), 5, -float(z)), SbVec3f(0, -1, 0)); }
};

TEST_F(Dg2dSparseChartTest, RowsStandAtTheirCellsAndTheBoxEndsHalfACellOut)
{
    Dg2dSparseChart* c = sparse({{0, 0}, {2, 0}, {2, 3}});
    EXPECT_EQ(c->xExtent(_table), 3);
    EXPECT_EQ(c->zExtent(_table), 4);
    draw();
    EXPECT_EQ(values(drawingCell()->xpos()), (std::vector<float>{0, 2, 2}));
    EXPECT_EQ(values(drawingCell()->ypos()), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(values(drawingCell()->zpos()), (std::vector<float>{0, 0, -3}));
    EXPECT_EQ(box(), SbBox3f(-0.5f, -0.5f, -3.5f, 2.5f, 0.5f, 0.5f));
}

TEST_F(Dg2dSparseChartTest, TheWalkFindsRowsByCellAndPassesOverEmptyOnes)
{
    sparse({{0, 0}, {2, 0}, {2, 3}, {1, 2}, {1, 2}});
    EXPECT_EQ(downThrough(1, 0), std::vector<int>{});
    EXPECT_EQ(downThrough(2, 3), std::vector<int>{2});
    // Two rows in one cell: the later one is offered.
    EXPECT_EQ(downThrough(1, 2), std::vector<int>{4});
    // Along grid row 0 from the +x side.
    EXPECT_EQ(pickRows(SbVec3f(5, 0, 0), SbVec3f(-1, 0, 0)), (std::vector<int>{1, 0}));
}

TEST_F(Dg2dSparseChartTest, BothRowsOfASharedCellAreDrawn)
{
    sparse({{1, 1}, {1, 1}});
    draw();
    const int both = _feedback.count(DgTestFeedbackPrimitive::POLYGON);
    _tableNode->tables.setValue(dgGridTestTable({{1, 0, 1}}));
    draw();
    const int one = _feedback.count(DgTestFeedbackPrimitive::POLYGON);
    EXPECT_GT(one, 0);
    EXPECT_EQ(both, 2 * one);
}

TEST_F(Dg2dSparseChartTest, RowsOffTheGridAreDrawnButNotLookedUp)
{
    // Row 1 has a negative grid row, row 2 a null grid column.
    sparse({{0, 0}, {1, -2}, {1, 1}}, {false, false, true});
    draw();
    EXPECT_EQ(values(drawingCell()->zpos())[1], 2.0f);
    EXPECT_EQ(downThrough(0, 0), std::vector<int>{0});
    EXPECT_EQ(downThrough(1, 1), std::vector<int>{});
}

TEST_F(Dg2dSparseChartTest, AGridColumnWithoutCellsGivesTheEmptyBoxAndNoPick)
{
    Dg2dSparseChart* c = sparse({{0, 0}, {0, 1}}, {true, true});
    EXPECT_EQ(c->xExtent(_table), 0);
    EXPECT_TRUE(box().isEmpty());
    EXPECT_EQ(downThrough(0, 0), std::vector<int>{-1});
}

TEST_F(Dg2dSparseChartTest, ASpacingChangeAlongXRebuildsOnlyX)
{
    Dg2dSparseChart* c = sparse({{1, 1}});
    draw();
    DvColumn* x = drawingCell()->xpos();
    DvColumn* z = drawingCell()->zpos();
    c->gridSize.setValue(3, 1);
    draw();
    EXPECT_NE(drawingCell()->xpos(), x);
    EXPECT_EQ(drawingCell()->zpos(), z);
    EXPECT_EQ(values(drawingCell()->xpos()), std::vector<float>{3});
    EXPECT_EQ(downThrough(3, 1), std::vector<int>{0});
}

TEST_F(Dg2dSparseChartTest, OtherColumnObjectsOrColumnsGrownInPlaceRebuildPositionsAndGrid)
{
    sparse({{0, 0}});
    draw();
    _tableNode->tables.setValue(dgGridTestTable({{1, 0, 1}}));
    draw();
    EXPECT_EQ(values(drawingCell()->xpos()), std::vector<float>{1});
    DvTable* replaced = const_cast<DvTable*>(drawingCell()->table());
    dgGrowInPlace(replaced);
    *static_cast<int*>(replaced->column(5)->datap(1)) = 3;
    draw();
    EXPECT_EQ(values(drawingCell()->xpos()), (std::vector<float>{1, 3}));
    EXPECT_EQ(downThrough(3, 0), std::vector<int>{1});
}

TEST_F(Dg2dSparseChartTest, MissingGridColumnsDrawNothing)
{
    Dg2dSparseChart* c = sparse({{0, 0}});
    c->gzPosition = 0xffffffffu;
    draw();
    EXPECT_TRUE(_feedback.primitives().empty());
    EXPECT_EQ(box(), SbBox3f(0, 0, 0, 0, 0, 0));
}

TEST_F(Dg2dSparseChartTest, AGridTooLargeToBuildIsNotPickedAndWarnsOnce)
{
    DgWarningCatcher catcher;
    sparse({{0, 0}, {20000000, 1000}});
    draw();
    EXPECT_EQ(downThrough(0, 0), std::vector<int>{});
    EXPECT_EQ(downThrough(0, 0), std::vector<int>{});
    EXPECT_EQ(catcher.warnings("too large").size(), 1u);
}

}  // namespace
