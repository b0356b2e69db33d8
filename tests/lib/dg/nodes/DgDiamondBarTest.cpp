// The diamond glyph under a scatter chart: triangles in outline tipped by
// their colour, wire cubes for null sizes, whole-table drawings recorded
// and replayed until the glyph, the table, its columns, the positions or
// the GL context change (not the camera), picks through its separators.
#include "tests/lib/dg/nodes/DgGlyphSceneTest.h"

#include <Inventor/nodes/SoCoordinate3.h>

#include "lib/dg/misc/DgBarChartDetail.h"
#include "lib/dg/misc/DgFullPath.h"
#include "lib/dg/nodes/DgDiamondBar.h"

namespace {

using Kind = DgTestFeedbackPrimitive;
const float kNull = kDgTestNullFloat;

DgDiamondBar* diamondBar(float scale = 1.0f)
{
    DgDiamondBar* bar = new DgDiamondBar;
    bar->sizes = "size";
    bar->colors = "color";
    bar->scale = scale;
    return bar;
}

class DgDiamondBarTest : public DgGlyphSceneTest {
protected:
    // The world box of the lines drawn.
    SbBox3f lineBox() const { return dgDrawnBox(_feedback, _scene, kSize, Kind::LINE); }
    // Sets the size of row r in place (no notice to anyone).
    void setSize(int r, float size) { *static_cast<float*>(_table->column(3)->datap(r)) = size; }
    // Renders through one GL context that lives across renders.
    void drawKept()
    {
        DgTestImage image;
        ASSERT_TRUE(_renderer.render(_scene.root(), image));
    }

    DgTestRenderer _renderer{kSize, kSize};
};

TEST_F(DgDiamondBarTest, TrianglesStandOnTheRowTippedByTheirColour)
{
    struct Case {
        std::array<float, 3> color;
        SbRotation tilt;
    };
    const float quarter = float(M_PI) / 4, half = float(M_PI) / 2;
    const Case cases[] = {
        {{0, 0, 1}, SbRotation::identity()},                // upright
        {{1, 0, 0}, SbRotation(SbVec3f(1, 0, 0), half)},    // along +z
        {{0, 1, 0}, SbRotation(SbVec3f(0, 0, -1), half)},   // along +x
        {{0, 0, 0}, SbRotation::identity()},                // no axis
        {{1, 0, 1}, SbRotation(SbVec3f(1, 0, 0), quarter)},
        {{kNull, 0, 0}, SbRotation(SbVec3f(1, 0, -1), quarter)},  // the null grey
    };
    DgDiamondBar* bar = diamondBar(0.5f);
    chart(dgChartTestTable({{1, -1, 0, 4, {0, 0, 1}}}), bar);
    const SbVec3f row(1, -1, 0);
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.color[0]) + " " + std::to_string(k.color[1]) + " " + std::to_string(k.color[2]));
        float* cell = static_cast<float*>(_table->column(4)->datap(0));
        if (std::isnan(k.color[0])) _table->column(4)->type()->setNull(cell);
        else std::copy(k.color.begin(), k.color.end(), cell);
        draw(Kind::LINE);
        EXPECT_EQ(_feedback.count(Kind::POLYGON), 0);  // outlines only
        EXPECT_EQ(_feedback.count(Kind::LINE), 3);
        // Height 4 x 0.5; the base 0.15 of the height wide.
        SbVec3f apex, left, right;
        k.tilt.multVec(SbVec3f(0, 2, 0), apex);
        k.tilt.multVec(SbVec3f(-0.15f, 0, 0.15f), left);
        k.tilt.multVec(SbVec3f(0.15f, 0, -0.15f), right);
        EXPECT_TRUE(hasSegment(row + apex, row + left));
        EXPECT_TRUE(hasSegment(row + left, row + right));
        EXPECT_TRUE(hasSegment(row + right, row + apex));
        const std::vector<SbColor> colors = _feedback.colors(Kind::LINE);
        ASSERT_EQ(colors.size(), 1u);
        EXPECT_TRUE(dgNear(colors[0], std::isnan(k.color[0]) ? SbVec3f(0.1f, 0.1f, 0.1f)
                                                             : SbVec3f(k.color[0], k.color[1], k.color[2])));
    }
}

TEST_F(DgDiamondBarTest, ANullSizeIsAWireCubeOfSideScale)
{
    lookObliquely();
    chart(dgChartTestTable({{-2, 0, 0, 1, {0, 0, 1}}, {2, 1, 0, kNull, {kNull, 0, 0}}}), diamondBar(2.0f));
    draw(Kind::LINE);
    SbBox3f cube;
    for (const DgTestFeedbackPrimitive& p : _feedback.primitives()) {
        if (p.vertices[0].color[2] == 1.0f) continue;  // the triangle
        EXPECT_NEAR(p.vertices[0].color[0], p.vertices[0].color[1], 1e-3);  // shades of the null grey
        EXPECT_LE(p.vertices[0].color[0], 0.101f);
        for (const DgTestFeedbackVertex& v : p.vertices) cube.extendBy(_scene.worldOf(v.window, kSize, kSize));
    }
    EXPECT_TRUE(dgNear(cube.getMin(), SbVec3f(1, 0, -1)));
    EXPECT_TRUE(dgNear(cube.getMax(), SbVec3f(3, 2, 1)));
}

TEST_F(DgDiamondBarTest, RecordedDrawingsReplayUntilWhatTheyWereDrawnFromChanges)
{
    // The camera sees behind its own plane, so that rows at a distance of
    // 0 or less show when drawn.
    _scene.camera()->nearDistance = -20.0f;
    _scene.camera()->height = 20.0f;
    DgDiamondBar* bar = diamondBar();
    bar->renderCaching = TRUE;
    // Row 1 stands behind the camera (distance -5).
    chart(dgChartTestTable({{-2, 0, 0, 1, {0, 0, 1}}, {2, 0, 15, 1, {0, 0, 1}}}), bar);
    // Height of each row's triangle in the last capture.
    // (to the nearest thousandth).
    auto heights = [this]() {
        std::array<int, 2> h = {0, 0};
        for (const auto& s : segments())
            for (const SbVec3f& p : {s.first, s.second}) {
                int& row = h[p[0] < 0 ? 0 : 1];
                row = std::max(row, int(std::lround(p[1] * 1000)));
            }
        return std::array<float, 2>{float(h[0]) / 1000, float(h[1]) / 1000};
    };
    using Heights = std::array<float, 2>;

    drawKept();  // records both rows
    EXPECT_EQ(heights(), (Heights{1, 1}));
    setSize(0, 2);
    _scene.camera()->position.setValue(0, 0, 30);  // the camera does not count
    drawKept();
    EXPECT_EQ(heights(), (Heights{1, 1}));

    // New positions from the chart's fields: recorded anew.
    _set.chart->positionOffset.setValue(0, 1, 0);
    drawKept();
    EXPECT_EQ(heights(), (Heights{3, 2}));

    // Any field of the glyph: recorded anew.
    setSize(0, 3);
    drawKept();
    EXPECT_EQ(heights(), (Heights{3, 2}));
    bar->scale = 1.0f;
    drawKept();
    EXPECT_EQ(heights(), (Heights{4, 2}));

    // Another table with the same columns: recorded anew.
    setSize(0, 4);
    DvTable* copy = _table->copy(0, DvName());
    _set.tableNode->tables.setValue(copy);
    drawKept();
    EXPECT_EQ(heights(), (Heights{5, 2}));

    // Another GL context: recorded anew there.
    setSize(0, 5);
    draw(Kind::LINE);
    EXPECT_EQ(heights(), (Heights{6, 2}));

    // Without caching the rows at distance 0 or less are left out.
    bar->renderCaching = FALSE;
    _scene.camera()->position.setValue(0, 0, 10);
    drawKept();
    EXPECT_EQ(heights(), (Heights{6, 0}));
}

TEST_F(DgDiamondBarTest, AGlyphServingTwoChartsDrawsEachChartsRows)
{
    DgDiamondBar* bar = diamondBar();
    bar->renderCaching = TRUE;
    chart(dgChartTestTable({{-2, 0, 0, 1, {0, 0, 1}}}), bar);
    DvTable* other = dgChartTestTable({{2, 0, 0, 2, {0, 0, 0.5f}}});
    DgTestChart second = dgTestChart(other, {bar}, 0, 1, 2);
    _set.group->addChild(second.group);
    for (int i = 0; i < 3; i++) {
        drawKept();
        EXPECT_TRUE(hasSegment(SbVec3f(-2, 1, 0), SbVec3f(-2.075f, 0, 0.075f)));
        EXPECT_TRUE(hasSegment(SbVec3f(2, 2, 0), SbVec3f(1.85f, 0, 0.15f)));
    }
}

TEST_F(DgDiamondBarTest, PicksThroughTheTriangleOrTheCubeSeparator)
{
    chart(dgChartTestTable({{-2, 0, 0, 2, {0, 0, 1}}, {2, 0, 0, kNull, {0, 0, 1}}, {0, 3, 20, 2, {0, 0, 1}}}),
          diamondBar());
    struct Case {
        SbVec3f at;
        int row;
        int separatorChildren;  // 5: the triangle's, 4: the cube's
    };
    for (const Case& c : {Case{{-2, 1, 0}, 0, 5}, Case{{2.5f, 0, 0}, 1, 4}, Case{{0, 4, 20}, -1, 0}}) {
        DgTestPick pick(_scene.root(), SbViewportRegion(kSize, kSize), c.at);
        if (c.row < 0) {  // behind the camera
            EXPECT_EQ(pick.count(), 0);
            continue;
        }
        ASSERT_EQ(pick.count(), 1) << c.row;
        EXPECT_EQ(pick.chartDetail(0, _set.chart)->getRow(), c.row);
        const std::vector<SoNode*> nodes = pick.nodes(0);
        ASSERT_GE(nodes.size(), 3u);
        SoNode* sep = nodes[nodes.size() - 2];
        ASSERT_TRUE(sep->isOfType(SoSeparator::getClassTypeId()));
        EXPECT_EQ(static_cast<SoSeparator*>(sep)->getNumChildren(), c.separatorChildren);
        EXPECT_EQ(nodes[nodes.size() - 3], _glyph);
    }
}

TEST_F(DgDiamondBarTest, LeavesTheGLModesAndTheNextShapesColour)
{
    witnessBefore();
    DgDiamondBar* bar = diamondBar();
    bar->renderCaching = TRUE;
    chart(dgChartTestTable({{-2, 0, 0, 2, {0, 0, 1}}, {2, 0, 0, kNull, {0, 1, 0}}}), bar);
    witnessAfter();
    for (int i = 0; i < 2; i++) {  // recording, then replaying
        draw(Kind::LINE);
        const auto colours = witnessColours();
        EXPECT_EQ(colours.first, 0xFF00FFu);
        EXPECT_EQ(colours.second, 0xFF00FFu);
    }
}

TEST_F(DgDiamondBarTest, MaxBoxFromTheLargestSizeTimesScale)
{
    DgDiamondBar* bar = diamondBar(2.0f);
    bar->ref();
    bar->offset.setValue(5, 5, 5);  // not included
    DvTable* table = dgChartTestTable({{0, 0, 0, 3, {1, 0, 0}}, {0, 0, 0, 4, {1, 0, 0}}, {0, 0, 0, kNull, {1, 0, 0}}});
    table->ref();
    EXPECT_EQ(bar->maxBox(table), SbBox3f(-8, -8, -8, 8, 8, 8));
    bar->sizes = "nothing";
    EXPECT_EQ(bar->maxBox(table), SbBox3f(-2, -2, -2, 2, 2, 2));
    table->unref();
    bar->unref();
}

}  // namespace
