// The filled and hierarchy charts: the grid's shape, rows laid in table
// order around the origin, which position columns a change rebuilds, the
// boxes, distances, and the rows the pick walk offers a ray.
#include "tests/lib/dg/nodes/DgGridChartTestUtil.h"

#include "lib/dg/misc/DgBarChartDetail.h"
#include "lib/dg/nodes/Dg2dFilledChart.h"
#include "lib/dg/nodes/DgBrancolBar.h"
#include "lib/dg/nodes/DgBrancolChart.h"

namespace {

// Tests build a chart with filled(), draw, and then read the position and distance columns of the
// drawing cell.
class Dg2dFilledChartTest : public DgGridChartTest {
protected:
    // withLOD false leaves the scene without a level of detail, and glyphs false leaves the chart
    // without bars for rays to hit. The chart built here is held by the scene.
    Dg2dFilledChart* filled(int rows, bool withLOD = true, bool glyphs = true)
    {
        Dg2dFilledChart* c = new Dg2dFilledChart;
        chart(dgFilledTestTable(rows), c, withLOD, glyphs);
        return c;
    }
    //! Row r's position as drawn.
    SbVec3f at(int r)
    {
        // These columns are read from the last drawing, so call draw() after each change and
        // before at().
        return SbVec3f(values(drawingCell()->xpos())[size_t(r)], values(drawingCell()->ypos())[size_t(r)],
                       values(drawingCell()->zpos())[size_t(r)]);
    }
};

TEST_F(Dg2dFilledChartTest, TheGridsShapeFollowsTheRowCountAndExtent)
{
    struct Case {
        int rows;
        unsigned extent;
        int axis;
        int nx, nz;
    };
    // With an extent of 0 or 0xffffffff the grid is near square: 10 rows give 4 along x, the
    // square root rounded up, and 10 / 4 rounded up to 3 along z, whatever the axis. A given
    // extent fixes x for axis 0 and z for axis 1, but is cut to the row count: 2 rows with extent
    // 4 give 2 by 1.
    const Case cases[] = {{1, 0, 0, 1, 1}, {5, 0, 0, 3, 2},  {10, 0, 0, 4, 3}, {10, 4, 0, 4, 3},
                          {10, 4, 1, 3, 4}, {2, 4, 0, 2, 1}, {12, 5, 0, 5, 3}, {10, 0xffffffffu, 1, 4, 3}};
    // One chart serves all cases, since the extents are worked out from the table passed in and
    // not from the one being charted.
    Dg2dFilledChart* c = filled(1);
    for (const Case& k : cases) {
        DvTable* table = dgFilledTestTable(k.rows);
        table->ref();
        c->extent = k.extent;
        c->extentAxis = k.axis;
        EXPECT_EQ(c->xExtent(table), k.nx) << k.rows << " " << k.extent << " " << k.axis;
        EXPECT_EQ(c->zExtent(table), k.nz) << k.rows << " " << k.extent << " " << k.axis;
        table->unref();
    }
}

TEST_F(Dg2dFilledChartTest, RowsFillTheGridAlongXThenTowardsMinusZAroundTheOrigin)
{
    filled(10);
    draw();
    // 4 by 3 cells of 2: the first grid row on the +z side, rows 8 and 9
    // in the last grid row on the -x side.
    EXPECT_TRUE(dgNear(at(0), SbVec3f(-3, 0, 2)));
    EXPECT_TRUE(dgNear(at(3), SbVec3f(3, 0, 2)));
    EXPECT_TRUE(dgNear(at(8), SbVec3f(-3, 0, -2)));
    EXPECT_TRUE(dgNear(at(9), SbVec3f(-1, 0, -2)));
    // The row is z * 4 + x, so cell (3, 1) is row 7. Cells (2, 2) and (3, 2) would be rows 10 and
    // 11, past the ten there are, and must give -1.
    for (auto [x, z, row] : {std::array<int, 3>{0, 0, 0}, {3, 1, 7}, {1, 2, 9}, {2, 2, -1}, {3, 2, -1}})
        EXPECT_EQ(static_cast<Dg2dFilledChart*>(_chart)->row(_table, x, z), row) << x << ", " << z;
}

TEST_F(Dg2dFilledChartTest, OneRowStandsAtTheOriginAndNoRowsBoundThePointOrigin)
{
    filled(1);
    draw();
    EXPECT_TRUE(dgNear(at(0), SbVec3f(0, 0, 0)));
    _tableNode->tables.setValue(dgFilledTestTable(0));
    // Without rows the box is the single point at the origin, which differs from an empty box.
    EXPECT_EQ(box(), SbBox3f(0, 0, 0, 0, 0, 0));
}

// Only the extent changes between the draws, so the chart has to rebuild its positions from a
// field change with the table untouched. With 5 columns of 2, column 4 stands at (4 - 2) * 2 = 4.
TEST_F(Dg2dFilledChartTest, AnotherExtentMovesRowsBetweenGridRows)
{
    Dg2dFilledChart* c = filled(12);
    c->extent = 4;
    draw();
    EXPECT_TRUE(dgNear(at(4), SbVec3f(-3, 0, 0)));  // grid row 1 of 3
    c->extent = 5;
    draw();
    EXPECT_TRUE(dgNear(at(4), SbVec3f(4, 0, 2)));  // grid row 0, last column
}

TEST_F(Dg2dFilledChartTest, RowsAddedRebuildEveryColumnToTheNewLength)
{
    filled(4);
    draw();
    DvColumn* before[3] = {drawingCell()->xpos(), drawingCell()->ypos(), drawingCell()->zpos()};
    // The table object stays the same while it gains a row, so the chart has to notice the length.
    // Five rows also turn the 2 by 2 grid into 3 by 2, which moves the earlier rows; y keeps its
    // value but still needs a fifth entry.
    dgGrowInPlace(_table);
    draw();
    DvColumn* after[3] = {drawingCell()->xpos(), drawingCell()->ypos(), drawingCell()->zpos()};
    for (int axis = 0; axis < 3; axis++) {
        EXPECT_NE(after[axis], before[axis]) << axis;
        EXPECT_EQ(after[axis]->nItems(), 5u) << axis;
    }
}

TEST_F(Dg2dFilledChartTest, TheBoxHoldsEveryCellAndTheGlyphs)
{
    Dg2dFilledChart* c = filled(6);
    c->gridSize.setValue(1, 4);
    // 3 by 2 cells of 1 by 4 around the origin; unit cubes stick out along x.
    EXPECT_EQ(box(), SbBox3f(-1.5f, -0.5f, -4, 1.5f, 0.5f, 4));
}

TEST_F(Dg2dFilledChartTest, DistancesGrowFromTheFirstGridRowAwayFromTheCamera)
{
    filled(9);
    draw();
    // The camera looks down -z from z 10: the first grid row (z 2) is 8 away.
    const std::vector<float> d = values(drawingCell()->dist());
    const std::vector<float> z = values(drawingCell()->zpos());
    for (int r = 0; r < 9; r++) {
        EXPECT_NEAR(d[size_t(r)], 10.0f - z[size_t(r)], 2.0f) << r;
        // With three columns, r % 3 is 0 at the start of each grid row. Rows in the same grid row
        // share one distance, and each new grid row lies farther away.
        if (r % 3) {
            EXPECT_FLOAT_EQ(d[size_t(r)], d[size_t(r - 1)]) << r;
        } else if (r) {
            EXPECT_GT(d[size_t(r)], d[size_t(r - 1)]) << r;
        }
    }
    EXPECT_FLOAT_EQ(d[0], 8.0f);
}

TEST_F(Dg2dFilledChartTest, WithoutALevelOfDetailEveryDistanceIsZero)
{
    filled(3, false);
    draw();
    EXPECT_EQ(values(drawingCell()->dist()), (std::vector<float>{0, 0, 0}));
}

TEST_F(Dg2dFilledChartTest, TheWalkOffersTheRowsOfTheCellsARayCrossesInRayOrder)
{
    // 8 rows in 3 by 3 cells of 1 from (-1.5, 1.5) to (1.5, -1.5); unit
    // cubes give the grid a height from -0.5 to 0.5.
    Dg2dFilledChart* c = filled(8);
    c->gridSize.setValue(1, 1);
    struct Case {
        const char* what;
        SbVec3f start, direction;
        std::vector<int> rows;
    };
    // In the diagonal case the ray enters cell 0 at z 0.85, crosses into row 3 at z 0.5, into row
    // 4 at x -0.5 and into row 7 at z -0.5. It then crosses the ninth cell, which has no row and
    // adds nothing. A ray that misses the box is expected as a lone -1.
    const Case cases[] = {
        {"straight down", {-1, 5, 1}, {0, -1, 0}, {0}},
        {"parallel to z", {0.2f, 0, 5}, {0, 0, -1}, {1, 4, 7}},
        {"parallel to z, backwards", {0.2f, 0, -5}, {0, 0, 1}, {7, 4, 1}},
        {"in at the top, out at the bottom", {0.1f, 5, 0.1f}, {0.01f, -1, 0.01f}, {4}},
        {"diagonal", {-2, 0, 1.3f}, {1, 0, -0.9f}, {0, 3, 4, 7}},
        {"past the last row", {-5, 0, -1}, {1, 0, 0}, {6, 7}},
        {"missing the box", {5, 5, 5}, {0, -1, 0}, {-1}},
    };
    for (const Case& k : cases) EXPECT_EQ(pickRows(k.start, k.direction), k.rows) << k.what;
}

TEST_F(Dg2dFilledChartTest, AChartWithoutGlyphsIsOfferedNoRows)
{
    filled(4, true, false);
    // This ray does cross the grid, through row 0's cell, so the -1 comes from the lack of glyphs
    // and not from a miss.
    EXPECT_EQ(pickRows(SbVec3f(-0.5f, 5, 0.5f), SbVec3f(0, -1, 0)), (std::vector<int>{-1}));
}

TEST_F(Dg2dFilledChartTest, APickEndsAtTheNearestRowOnTheRay)
{
    Dg2dFilledChart* c = filled(9);
    c->gridSize.setValue(1, 1);
    // Looking along -z through grid column 1: rows 1, 4 and 7 line up.
    DgTestPick pick(_scene.root(), SbViewportRegion(kSize, kSize), SbVec3f(0.1f, 0.2f, 0), true);
    ASSERT_GE(pick.count(), 1);
    // A cube can be hit more than once, so the number of hits is left open, but none may name row
    // 4 or 7 behind row 1.
    for (int i = 0; i < pick.count(); i++) {
        ASSERT_NE(pick.chartDetail(i, c), nullptr);
        EXPECT_EQ(pick.chartDetail(i, c)->getRow(), 1) << i;
    }
}

class DgBrancolChartTest : public Dg2dFilledChartTest {};

// Four rows make 2 by 2 cells of 2, so row 0 stands at 10 - 1 = 9 along x. Keeping the same x and
// z column objects after a move along y shows that they were not rebuilt.
TEST_F(DgBrancolChartTest, ThePositionCentresTheGridAndMovingItAlongYRebuildsOnlyY)
{
    DgBrancolChart* c = new DgBrancolChart;
    c->position.setValue(10, 0, 0);
    chart(dgFilledTestTable(4), c);
    draw();
    EXPECT_TRUE(dgNear(at(0), SbVec3f(9, 0, 1)));
    DvColumn* before[3] = {drawingCell()->xpos(), drawingCell()->ypos(), drawingCell()->zpos()};
    c->position.setValue(10, 3, 0);
    draw();
    EXPECT_EQ(drawingCell()->xpos(), before[0]);
    EXPECT_NE(drawingCell()->ypos(), before[1]);
    EXPECT_EQ(drawingCell()->zpos(), before[2]);
    EXPECT_TRUE(dgNear(at(3), SbVec3f(11, 3, -1)));
    _tableNode->tables.setValue(dgFilledTestTable(0));
    EXPECT_EQ(box(), SbBox3f(10, 3, 0, 10, 3, 0));
}

TEST_F(DgBrancolChartTest, RenderRowsComeSortedByDistanceOneValuePerGridRow)
{
    DgBrancolChart* c = new DgBrancolChart;
    chart(dgFilledTestTable(11), c);
    // Set the position first: pointAt() turns the camera from where it stands. From this oblique
    // view the true distances differ within a grid row too, yet each grid row must hold a single
    // value.
    _scene.camera()->position.setValue(6, 8, 10);
    _scene.camera()->pointAt(SbVec3f(0, 0, 0));
    draw();
    EXPECT_TRUE(drawingCell()->distSorted());
    const std::vector<float> d = values(drawingCell()->dist());
    for (size_t r = 1; r < d.size(); r++) {
        // Eleven rows give four columns, so a new grid row starts at each multiple of 4.
        if (r % 4) {
            EXPECT_EQ(d[r], d[r - 1]) << r;
        } else {
            EXPECT_GT(d[r], d[r - 1]) << r;
        }
    }
}

TEST_F(DgBrancolChartTest, ItChartsHierarchyBoxesAndPicksTheNearestOnTheRay)
{
    // Heights 1 to 4 in red, green, blue and white; 2 by 2 cells of 2.
    DgBrancolChart* c = new DgBrancolChart;
    DgBrancolBar* boxes = new DgBrancolBar;
    boxes->heights = 3;
    boxes->colors = 4;
    c->bars.setValue(boxes);
    chart(dgChartTestTable({{0, 0, 0, 1, {1, 0, 0}}, {0, 0, 0, 2, {0, 1, 0}}, {0, 0, 0, 3, {0, 0, 1}},
                            {0, 0, 0, 4, {1, 1, 1}}}),
          c, true, false);
    // In GL feedback mode nothing is rasterized, so the feedback nodes have to leave the scene
    // before an image is rendered.
    _scene.root()->removeChild(_feedback.open());
    _scene.root()->removeChild(_feedback.close());
    DgTestImage image;
    ASSERT_TRUE(_scene.render(kSize, kSize, image));
    // Hides the fixture's at(int): this one returns the image's colour at the pixel where a world
    // point lands.
    auto at = [&](const SbVec3f& p) {
        const SbVec2s px = _scene.pixelOf(p, kSize, kSize);
        return image.at(px[0], px[1]);
    };
    // The first grid row in front; the taller white box behind shows above.
    const uint32_t front0 = at(SbVec3f(-1, 0.5f, 1)), front1 = at(SbVec3f(1, 1.5f, 1)), back = at(SbVec3f(1, 3, -1));
    // The masks test which channels are lit and not their strength, since shading may darken a
    // face.
    EXPECT_TRUE((front0 & 0xFF0000) && !(front0 & 0x00FFFF)) << std::hex << front0;
    EXPECT_TRUE((front1 & 0x00FF00) && !(front1 & 0xFF00FF)) << std::hex << front1;
    EXPECT_TRUE((back & 0xFF0000) && (back & 0x00FF00) && (back & 0x0000FF)) << std::hex << back;
    // Both rays run down the second column. At y 1 the boxes of rows 1 and 3 are both on the ray
    // and the nearer row 1 wins; y 3 passes over row 1, which is 2 high, and reaches row 3, which
    // is 4 high.
    for (auto [p, row] : {std::pair<SbVec3f, int>{SbVec3f(1.1f, 1, 0), 1}, {SbVec3f(1.1f, 3, 0), 3}}) {
        DgTestPick pick(_scene.root(), SbViewportRegion(kSize, kSize), p, true);
        ASSERT_GE(pick.count(), 1) << row;
        ASSERT_NE(pick.chartDetail(0, c), nullptr) << row;
        EXPECT_EQ(pick.chartDetail(0, c)->getRow(), row);
    }
}

}  // namespace
