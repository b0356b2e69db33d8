// The cube glyph under a scatter chart: cubes centred on the rows whose
// edge is the cube root of the size, null sizes in outline, null colours
// dark grey, nothing without a level-of-detail node, and its picks.
#include "tests/lib/dg/nodes/DgGlyphTestUtil.h"

#include <Inventor/SoPickedPoint.h>

#include <algorithm>

#include "lib/dg/misc/DgBarChartDetail.h"

namespace {

using Kind = DgTestFeedbackPrimitive;
// Marks a value as null in the float columns, for a size as well as for a colour component.
const float kNull = kDgTestNullFloat;

// The tests share one pattern: chart() puts a table and a glyph into the scene, draw() renders it
// and returns the world box of one kind of primitive, and _feedback keeps all primitives of that
// render for counts and colours.
class DgCubeBarTest : public DgGlyphTest {};

// The third case traced: the cube root of 27 is 3, times 0.5 gives the edge 1.5. The offset is not
// scaled, so the centre is (1, 2, -1) + (1, -1, 0.5) = (2, 1, -0.5) and x runs from 1.25 to 2.75.
TEST_F(DgCubeBarTest, EdgeIsTheCubeRootOfTheSizeTimesScaleCentredOnTheRow)
{
    struct Case {
        float size, scale;
        SbVec3f offset;
        float edge;
    };
    const Case cases[] = {{8, 1, {0, 0, 0}, 2}, {8, 1.5f, {0, 0, 0}, 3}, {27, 0.5f, {1, -1, 0.5f}, 1.5f}};
    lookObliquely();
    DgCubeBar* bar = dgChartTestCubeBar();
    chart(dgChartTestTable({{1, 2, -1, 8, {1, 0, 0}}}), bar);
    // One scene serves all cases, so a size or box kept from an earlier render would fail the next
    // case. Column 3 is "size" in dgChartTestTable, and the cast relies on it holding floats.
    for (const Case& c : cases) {
        // Changed in the table in place: shown at the next render.
        *static_cast<float*>(_table->column(3)->datap(0)) = c.size;
        bar->scale = c.scale;
        bar->offset = c.offset;
        const SbVec3f centre = SbVec3f(1, 2, -1) + c.offset;
        const float h = c.edge / 2;
        const SbBox3f box = draw();
        EXPECT_TRUE(dgNear(box.getMin(), centre - SbVec3f(h, h, h))) << c.size << " " << c.scale;
        EXPECT_TRUE(dgNear(box.getMax(), centre + SbVec3f(h, h, h))) << c.size << " " << c.scale;
        EXPECT_EQ(_feedback.count(Kind::POLYGON), 12);  // six faces, two triangles each
    }
}

// Zero is a size and not a null, so the cube is filled with edge 0. An empty box has its minimum
// above its maximum, so these checks also show that something was drawn.
TEST_F(DgCubeBarTest, SizeZeroDrawsAPointSizedCube)
{
    lookObliquely();
    chart(dgChartTestTable({{1, 1, 1, 0, {1, 0, 0}}}), dgChartTestCubeBar());
    const SbBox3f box = draw();
    EXPECT_TRUE(dgNear(box.getMin(), SbVec3f(1, 1, 1)));
    EXPECT_TRUE(dgNear(box.getMax(), SbVec3f(1, 1, 1)));
}

// With no size to take a root of, the edge is the scale itself: 2, so -1 to 1 about the middle
// row.
TEST_F(DgCubeBarTest, ANullSizeIsAWireCubeOfEdgeScaleBetweenFilledOnes)
{
    lookObliquely();
    chart(dgChartTestTable({{-3, 0, 0, 1, {1, 0, 0}}, {0, 0, 0, kNull, {0, 1, 0}}, {3, 0, 0, 1, {0, 0, 1}}}),
          dgChartTestCubeBar(2.0f));
    const SbBox3f lines = draw(Kind::LINE);
    EXPECT_TRUE(dgNear(lines.getMin(), SbVec3f(-1, -1, -1)));
    EXPECT_TRUE(dgNear(lines.getMax(), SbVec3f(1, 1, 1)));
    // Only the null row is in outline: the rows after it are filled again.
    for (const DgTestFeedbackPrimitive& p : _feedback.primitives()) {
        const SbColor& c = p.vertices[0].color;
        // The null row is pure green and its neighbours red and blue, so lines may have no red or
        // blue and polygons no green; shading leaves a zero component at zero.
        EXPECT_EQ(p.kind == Kind::LINE ? c[0] + c[2] : c[1], 0.0f);
    }
    // Two filled cubes of 12 triangles each; the null row adds none.
    EXPECT_EQ(_feedback.count(Kind::POLYGON), 24);
}

TEST_F(DgCubeBarTest, ANullColourIsDarkGrey)
{
    // One null component, here red, is enough to make the whole colour null.
    chart(dgChartTestTable({{0, 0, 0, 1, {kNull, 0, 0}}}), dgChartTestCubeBar());
    draw();
    std::vector<SbColor> colors = _feedback.colors(Kind::POLYGON);
    ASSERT_EQ(colors.size(), 3u);  // the three shades of (0.1, 0.1, 0.1)
    // Sorted from dark to light so that the check does not depend on the order in which the faces
    // are drawn.
    std::sort(colors.begin(), colors.end(), [](const SbColor& a, const SbColor& b) { return a[0] < b[0]; });
    const float shades[] = {0.049f, 0.07f, 0.1f};
    for (int i = 0; i < 3; i++) {
        EXPECT_NEAR(colors[i][0], shades[i], 1e-3);
        EXPECT_EQ(colors[i][0], colors[i][1]);
        EXPECT_EQ(colors[i][1], colors[i][2]);
    }
}

TEST_F(DgCubeBarTest, WithoutALevelOfDetailNodeNothingIsDrawnOrPicked)
{
    // The last argument leaves out the level-of-detail node. The row's cube of edge 1 would
    // otherwise cover the origin, where the pick is aimed.
    chart(dgChartTestTable({{0, 0, 0, 1, {1, 0, 0}}}), dgChartTestCubeBar(), false);
    draw();
    EXPECT_TRUE(_feedback.primitives().empty());
    DgTestPick pick(_scene.root(), SbViewportRegion(kSize, kSize), SbVec3f(0, 0, 0));
    EXPECT_EQ(pick.count(), 0);
}

TEST_F(DgCubeBarTest, PicksTheRowsCubeNullSizesAtEdgeScale)
{
    // Row 0 has edge 2 * 2 = 4 and covers x -5 to -1; row 1 covers x 2 to 4 and y -1 to 1. The
    // first two points lie just inside an edge or corner, and x 4.2 lies just outside.
    chart(dgChartTestTable({{-3, 0, 0, 8, {1, 0, 0}}, {3, 0, 0, kNull, {0, 1, 0}}}), dgChartTestCubeBar(2.0f));
    struct Case {
        SbVec3f at;
        int row;
    };
    // Row 0: edge 4 about x -3; row 1: a null size, edge 2 about x 3.
    for (const Case& c : {Case{{-4.8f, 0, 0}, 0}, Case{{3.9f, 0.9f, 0}, 1}, Case{{4.2f, 0, 0}, -1}}) {
        DgTestPick pick(_scene.root(), SbViewportRegion(kSize, kSize), c.at);
        if (c.row < 0) {
            EXPECT_EQ(pick.count(), 0);
            continue;
        }
        ASSERT_EQ(pick.count(), 1) << c.row;
        ASSERT_NE(pick.chartDetail(0, _set.chart), nullptr);
        EXPECT_EQ(pick.chartDetail(0, _set.chart)->getRow(), c.row);
        // The hit is on the face towards the camera, half an edge in front of the row: 4 / 2 = 2
        // for row 0 and 2 / 2 = 1 for the null size.
        EXPECT_NEAR(pick.point(0)->getPoint()[2], c.row == 0 ? 2.0f : 1.0f, 1e-4);
    }
}

TEST_F(DgCubeBarTest, MaxBoxFromTheLargestSize)
{
    DgCubeBar* bar = dgChartTestCubeBar(2.0f);
    // Glyph and table are in no scene here, so the test holds both itself while it calls maxBox
    // directly.
    bar->ref();
    DvTable* table = dgChartTestTable({{0, 0, 0, 1, {1, 0, 0}}, {0, 0, 0, 64, {1, 0, 0}}, {0, 0, 0, kNull, {1, 0, 0}}});
    table->ref();
    // The largest size is 64: its cube root 4 times the scale 2 is an edge of 8, or 4 to each
    // side. The null row does not disturb the maximum.
    EXPECT_EQ(bar->maxBox(table), SbBox3f(-4, -4, -4, 4, 4, 4));
    bar->sizes = "";  // no size column: an edge of 1
    // The edge of 1 is still scaled: 1 * 2 = 2, or 1 to each side.
    EXPECT_EQ(bar->maxBox(table), SbBox3f(-1, -1, -1, 1, 1, 1));
    bar->offset.setValue(5, 5, 5);  // the offset does not count
    EXPECT_EQ(bar->maxBox(table), SbBox3f(-1, -1, -1, 1, 1, 1));
    table->unref();
    bar->unref();
}

TEST_F(DgCubeBarTest, AMissingOrMistypedColumnChartsNothingWithOneWarning)
{
    // Must exist before the first draw to catch the warning given there.
    DgWarningCatcher catcher;
    DgCubeBar* bar = dgChartTestCubeBar();
    bar->sizes = "color";  // a colour column named as sizes
    chart(dgChartTestTable({{0, 0, 0, 1, {1, 0, 0}}}), bar);
    draw();
    draw();
    EXPECT_TRUE(_feedback.primitives().empty());
    DgTestPick pick(_scene.root(), SbViewportRegion(kSize, kSize), SbVec3f(0, 0, 0));
    EXPECT_EQ(pick.count(), 0);
    // Mending the sizes name and breaking the colors name is a new fault, so it earns a warning of
    // its own.
    bar->sizes = "size";
    bar->colors = "nothing";
    draw();
    EXPECT_TRUE(_feedback.primitives().empty());
    const std::vector<std::string> warnings = catcher.warnings("DgCubeBar");
    // Three draws and a pick give two warnings, one for each wrong name; the repeated draw and the
    // pick stay silent. Each warning names the field and quotes the column it was given.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("sizes"), std::string::npos);
    EXPECT_NE(warnings[0].find("\"color\""), std::string::npos);
    EXPECT_NE(warnings[1].find("colors"), std::string::npos);
    EXPECT_NE(warnings[1].find("\"nothing\""), std::string::npos);
}

}  // namespace
