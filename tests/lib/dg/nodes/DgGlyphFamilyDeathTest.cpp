// The floor box, hierarchy box and poly-line glyphs bound one row at a
// time: a cell of two rows stops the program with the failed expression.
#include "tests/lib/dg/nodes/DgChartTestUtil.h"

#include <Inventor/actions/SoGetBoundingBoxAction.h>

#include <functional>

#include "lib/dg/nodes/Dg2dCubeBar.h"
#include "lib/dg/nodes/DgBrancolBar.h"
#include "lib/dg/nodes/DgLineBar.h"
#include "lib/dv/tables/DvIndexList.h"

namespace {

// Bounds a cell holding rows 0 and 1 of a two-row table, serving glyph.
void boundTwoRows(DgBar* glyph)
{
    DvTable* table = dgChartTestTable({{0, 0, 0, 1, {1, 0, 0}}, {1, 0, 0, 1, {1, 0, 0}}});
    table->ref();
    DgCell* cell = new DgCell;
    cell->ref();
    cell->bars.setValue(glyph);
    DvIndexList* rows = new DvIndexList(2, 2);
    rows->indices()[0] = 0;
    rows->indices()[1] = 1;
    cell->setupForTraversal(table, table->column(0), table->column(1), table->column(2), rows, table->column(3), 0);
    SoGetBoundingBoxAction bbox(SbViewportRegion(100, 100));
    bbox.apply(cell);
}

class DgGlyphFamilyDeathTest : public testing::Test {
protected:
    static void SetUpTestSuite() { DgInit::init(); }
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(DgGlyphFamilyDeathTest, BoundingACellOfTwoRows)
{
    const std::vector<std::function<DgBar*()>> glyphs = {
        [] { return new Dg2dCubeBar; },
        [] { return new DgBrancolBar; },
        [] {
            DgLineBar* line = new DgLineBar;
            line->coords = "size";
            return line;
        },
    };
    for (const auto& make : glyphs) EXPECT_DEATH(boundTwoRows(make()), "_cell->rows\\(\\)->nIndices\\(\\) == 1");
}

}  // namespace
