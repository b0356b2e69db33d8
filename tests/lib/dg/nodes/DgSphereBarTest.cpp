// The sphere glyph under a scatter chart: lit spheres whose radius is the
// cube root of the size times scale, drawn and picked at the offset
// position, grey for a null colour, nothing without a level-of-detail
// node, the light model and material as they were afterwards.
#include "tests/lib/dg/nodes/DgGlyphSceneTest.h"

#include <Inventor/SoPickedPoint.h>
#include <Inventor/nodes/SoDirectionalLight.h>

#include "lib/dg/misc/DgBarChartDetail.h"
#include "lib/dg/nodes/DgSphereBar.h"

namespace {

using Kind = DgTestFeedbackPrimitive;
const float kNull = kDgTestNullFloat;

// The glyph comes back with count 0: a chart it is handed to holds it, while a test using it alone
// must ref and unref it.
DgSphereBar* sphereBar(float scale = 1.0f)
{
    DgSphereBar* bar = new DgSphereBar;
    bar->sizes = "size";
    bar->colors = "color";
    bar->scale = scale;
    return bar;
}

class DgSphereBarTest : public DgGlyphSceneTest {
protected:
    // A light along -z, so that a sphere's vertex facing the camera shows
    // its colour at full strength.
    void SetUp() override
    {
        DgGlyphSceneTest::SetUp();
        // Lights act only on shapes traversed after them, so this one enters the scene before a
        // test calls chart().
        _scene.add(new SoDirectionalLight);
    }
    // The brightest colour drawn.
    SbColor brightest() const
    {
        // Shading darkens a sphere towards its rim, so the largest channel sum stands for the
        // unshaded colour. A frame without polygons yields black.
        SbColor best(0, 0, 0);
        for (const SbColor& c : _feedback.colors(Kind::POLYGON))
            if (c[0] + c[1] + c[2] > best[0] + best[1] + best[2]) best = c;
        return best;
    }
};

// One table cell is rewritten for each case, and the frame's box is compared with the centre plus
// and minus the radius. The centre is the row's (-1, 0, 0) plus the offset (0.5, 0.5, -1), which
// the scale leaves alone.
TEST_F(DgSphereBarTest, RadiusIsTheCubeRootOfTheSizeTimesScaleAtTheOffsetPosition)
{
    struct Case {
        float size, scale, radius;
    };
    // Size 27 at scale 0.5 gives 3 * 0.5 = 1.5; a null size counts as 1, which leaves the scale
    // itself, 0.5.
    const Case cases[] = {{8, 0.5f, 1}, {27, 0.5f, 1.5f}, {kNull, 0.5f, 0.5f}, {64, 1, 4}, {0, 1, 0}};
    DgSphereBar* bar = sphereBar();
    bar->offset.setValue(0.5f, 0.5f, -1);
    chart(dgChartTestTable({{-1, 0, 0, 8, {1, 0, 0}}}), bar);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        void* cell = _table->column(3)->datap(0);
        // A NaN never equals itself, so the null case is found with isnan and written through the
        // column's type.
        if (std::isnan(c.size)) _table->column(3)->type()->setNull(cell);
        else *static_cast<float*>(cell) = c.size;
        bar->scale = c.scale;
        const SbBox3f box = draw();
        if (c.radius == 0) continue;
        const SbVec3f centre(-0.5f, 0.5f, -1);
        EXPECT_TRUE(dgNear(box.getMin(), centre - SbVec3f(c.radius, c.radius, c.radius), 2e-3f));
        EXPECT_TRUE(dgNear(box.getMax(), centre + SbVec3f(c.radius, c.radius, c.radius), 2e-3f));
    }
}

// The offset moves the spheres to (-1, 0, 0) and (3, 2, 0). The rows' own positions lie more than
// a radius from both centres, so picks there must miss.
TEST_F(DgSphereBarTest, PicksAtTheOffsetPosition)
{
    DgSphereBar* bar = sphereBar();
    bar->offset.setValue(3, 0, 0);
    chart(dgChartTestTable({{-4, 0, 0, 1, {1, 0, 0}}, {0, 2, 0, 1, {0, 1, 0}}}), bar);
    struct Case {
        SbVec3f at;
        int row;
    };
    for (const Case& c : {Case{{-1, 0, 0}, 0}, Case{{3.5f, 2, 0}, 1}, Case{{-4, 0, 0}, -1}, Case{{0, 2, 0}, -1}}) {
        DgTestPick pick(_scene.root(), SbViewportRegion(kSize, kSize), c.at);
        if (c.row < 0) {
            EXPECT_EQ(pick.count(), 0) << c.at[0];
            continue;
        }
        ASSERT_EQ(pick.count(), 1) << c.at[0];
        EXPECT_EQ(pick.chartDetail(0, _set.chart)->getRow(), c.row);
        // The ray at x 3.5 passes 0.5 beside the centre, so it enters the unit sphere at z =
        // sqrt(1 - 0.25), about 0.866; a ray through the centre enters at 1.
        EXPECT_NEAR(pick.point(0)->getPoint()[2], c.row == 1 ? std::sqrt(1 - 0.25f) : 1.0f, 1e-3);
    }
}

TEST_F(DgSphereBarTest, LitInTheRowsColourOrGreyForANullColour)
{
    chart(dgChartTestTable({{0, 0, 0, 1, {0.5f, 1, 0}}}), sphereBar());
    draw();
    EXPECT_TRUE(dgNear(brightest(), SbVec3f(0.5f, 1, 0), 2e-2f));
    // Nulled in place in the table already charted, so the next frame must read the cell again to
    // turn grey.
    _table->column(4)->type()->setNull(_table->column(4)->datap(0));
    draw();
    EXPECT_TRUE(dgNear(brightest(), SbVec3f(0.2f, 0.2f, 0.2f), 2e-2f));
}

TEST_F(DgSphereBarTest, WithoutALevelOfDetailNodeNothingIsDrawnOrPicked)
{
    chart(dgChartTestTable({{0, 0, 0, 1, {1, 0, 0}}}), sphereBar(), false);
    draw();
    EXPECT_TRUE(_feedback.primitives().empty());
    DgTestPick pick(_scene.root(), SbViewportRegion(kSize, kSize), SbVec3f(0, 0, 0));
    EXPECT_EQ(pick.count(), 0);
}

// The second row has a null size and a null colour, so the fallback paths must restore the state
// as well. A leaked red or grey would show in the magenta witnesses.
TEST_F(DgSphereBarTest, LeavesTheLightModelMaterialAndModesAndTheNextShapesColour)
{
    witnessBefore();
    chart(dgChartTestTable({{0, 0, 0, 1, {1, 0, 0}}, {2, 0, 0, kNull, {kNull, 0, 0}}}), sphereBar());
    witnessAfter();
    draw();
    const auto colours = witnessColours();
    EXPECT_EQ(colours.first, 0xFF00FFu);
    EXPECT_EQ(colours.second, 0xFF00FFu);
}

// The largest size, 64, gives 4 * 2 = 8 each way; the null row, counting as 1, could reach only 2.
TEST_F(DgSphereBarTest, MaxBoxFromTheLargestSize)
{
    DgSphereBar* bar = sphereBar(2.0f);
    bar->ref();
    bar->offset.setValue(5, 5, 5);  // not included
    DvTable* table = dgChartTestTable({{0, 0, 0, 8, {1, 0, 0}}, {0, 0, 0, 64, {1, 0, 0}}, {0, 0, 0, kNull, {1, 0, 0}}});
    table->ref();
    EXPECT_EQ(bar->maxBox(table), SbBox3f(-8, -8, -8, 8, 8, 8));
    bar->sizes = "";
    EXPECT_EQ(bar->maxBox(table), SbBox3f(-2, -2, -2, 2, 2, 2));
    table->unref();
    bar->unref();
}

}  // namespace
