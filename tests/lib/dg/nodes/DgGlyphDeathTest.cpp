// Broken invariants of the chart-cell-glyph protocol and of the
// placeholder's bookkeeping stop the program with the failed expression.
#include "tests/lib/dg/nodes/DgChartTestUtil.h"

#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/nodes/SoCube.h>

#include "lib/dg/nodes/DgBeamBar.h"
#include "lib/dg/nodes/DgBarChart.h"
#include "lib/dg/nodes/DgDummyNode.h"
#include "lib/dv/tables/DvIndexList.h"

namespace {

// A cell holding rows 0 and 1 of a two-row table, serving glyph.
DgCell* twoRowCell(DgBar* glyph, DvTable*& table)
{
    // The table goes back through the parameter. It and the cell are each given a reference that
    // is not released here; the callers run only in child processes that are expected to die.
    table = dgChartTestTable({{0, 0, 0, 1, {1, 0, 0}}, {1, 0, 0, 1, {1, 0, 0}}});
    table->ref();
    DgCell* cell = new DgCell;
    cell->ref();
    cell->bars.setValue(glyph);
    DvIndexList* rows = new DvIndexList(2, 2);
    // Both table rows are listed for the one cell, which breaks the rule of a single row per cell
    // that the two tests below rely on.
    rows->indices()[0] = 0;
    rows->indices()[1] = 1;
    cell->setupForTraversal(table, table->column(0), table->column(1), table->column(2), rows, table->column(3), 0);
    return cell;
}

class DgGlyphDeathTest : public testing::Test {
protected:
    static void SetUpTestSuite() { DgInit::init(); }
    // The flag is set before each test, so every child process starts the program afresh instead
    // of continuing from a fork.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(DgGlyphDeathTest, ABeamBoundedThroughATwoRowCell)
{
    // The bounding box action reaches the beam through the cell that serves it. The beam then
    // checks that its cell holds exactly one row, and two rows fail that check.
    EXPECT_DEATH(
        {
            DgBeamBar* beam = new DgBeamBar;
            beam->colors = "color";
            DvTable* table;
            DgCell* cell = twoRowCell(beam, table);
            SoGetBoundingBoxAction bbox(SbViewportRegion(100, 100));
            bbox.apply(cell);
        },
        "_cell->rows\\(\\)->nIndices\\(\\) == 1");
}

TEST_F(DgGlyphDeathTest, ACellPickedWithTwoRows)
{
    // The glyph is a plain test cube rather than a beam, and the expected expression reads the
    // cell's own _rows, so it is the cell that stops the pick.
    EXPECT_DEATH(
        {
            DvTable* table;
            DgCell* cell = twoRowCell(dgChartTestCubeBar(), table);
            SoRayPickAction pick(SbViewportRegion(100, 100));
            pick.setPoint(SbVec2s(50, 50));
            pick.apply(cell);
        },
        "_rows && _rows->nIndices\\(\\) == 1");
}

TEST_F(DgGlyphDeathTest, RemovingAChildPastTheEnd)
{
    // The parent has one child, so the only valid index is 0. Index 1 equals the length and is the
    // smallest value that must fail.
    EXPECT_DEATH(
        {
            SoSeparator* parent = new SoSeparator;
            parent->ref();
            parent->addChild(new SoCube);
            dgDummyChildRemoveChild(parent->getChildren(), 1);
        },
        "index < length");
}

}  // namespace
