// The grid glyphs under a scatter chart: lines through the grid points
// over the positions' extent (none along an axis the positions do not
// span), the fixed grid over its cells, by integer counts whatever the
// coordinates, unusable cell sizes skipped, oversized families left out
// with one warning.
#include "tests/lib/dg/nodes/DgGlyphSceneTest.h"

#include <limits>

#include "lib/dg/nodes/DgFixedGridBar.h"

namespace {

using Kind = DgTestFeedbackPrimitive;

// Rows at points: columns x, y, z.
DvTable* pointTable(const std::vector<SbVec3f>& points)
{
    std::vector<float> x, y, z;
    for (const SbVec3f& p : points) {
        x.push_back(p[0]);
        y.push_back(p[1]);
        z.push_back(p[2]);
    }
    return dgTestTable({dgTestFloats("x", x), dgTestFloats("y", y), dgTestFloats("z", z)});
}

class DgGridBarTest : public DgGlyphSceneTest {
protected:
    void SetUp() override
    {
        DgGlyphSceneTest::SetUp();
        lookObliquely();
    }
};

TEST_F(DgGridBarTest, LinesThroughTheGridPointsOverThePositions)
{
    // x 0..2 and z 0..1 at one y: no lines along y.
    DgGridBar* bar = new DgGridBar;
    bar->color.setValue(0, 1, 0);
    chart(pointTable({{0, 1, 0}, {2, 1, 1}, {1, 1, 0.5f}}), bar);
    draw(Kind::LINE);
    EXPECT_EQ(_feedback.count(Kind::LINE), 5);
    for (float z : {0.0f, 1.0f}) EXPECT_TRUE(hasSegment(SbVec3f(-0.5f, 1, z), SbVec3f(2.5f, 1, z))) << z;
    for (float x : {0.0f, 1.0f, 2.0f}) EXPECT_TRUE(hasSegment(SbVec3f(x, 1, -0.5f), SbVec3f(x, 1, 1.5f))) << x;
    EXPECT_EQ(_feedback.colors(Kind::LINE), std::vector<SbColor>{SbColor(0, 1, 0)});
}

TEST_F(DgGridBarTest, FarFromTheOriginTheWalkStillEnds)
{
    // Near 1e8 floats are 8 apart: steps of 1 added to a float would never
    // advance. Counted, the 17 crossings along x are all drawn.
    _scene.camera()->position.setValue(1e8f + 8, 0, 10);
    _scene.camera()->orientation.setValue(SbRotation::identity());
    _scene.camera()->height = 40.0f;
    chart(pointTable({{1e8f, 0, 0}, {1e8f + 16, 2, 0}}), new DgGridBar);
    draw(Kind::LINE);
    EXPECT_EQ(_feedback.count(Kind::LINE), 3 + 17);  // along x at y 0, 1, 2; along y at 17 x
}

TEST_F(DgGridBarTest, UnusableCellSizesHaveNoLinesOfTheirOwn)
{
    struct Case {
        SbVec3f size;
        int lines;
    };
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // Positions x 0..2, y 0..1, z 0: lines along x (2 crossings in y), along
    // y (3 in x); an unusable axis has no lines and is crossed once.
    const Case cases[] = {{{1, 1, 1}, 2 + 3}, {{0, 1, 1}, 1}, {{1, -1, 1}, 1}, {{inf, 1, 1}, 1},
                          {{1, nan, 1}, 1},   {{1, 1, 0}, 2 + 3}};
    DgGridBar* bar = new DgGridBar;
    chart(pointTable({{0, 0, 0}, {2, 1, 0}}), bar);
    for (const Case& c : cases) {
        bar->gridSize = c.size;
        draw(Kind::LINE);
        EXPECT_EQ(_feedback.count(Kind::LINE), c.lines) << c.size[0] << " " << c.size[1] << " " << c.size[2];
    }
}

TEST_F(DgGridBarTest, AFamilyOfTooManyLinesIsLeftOutWithOneWarning)
{
    DgWarningCatcher catcher;
    // Along y: 2101 x 2101 crossings; along x and z: 2 x 2101 each.
    chart(pointTable({{0, 0, 0}, {2100, 1, 2100}}), new DgGridBar);
    _scene.camera()->height = 5000.0f;
    _scene.camera()->farDistance = 10000.0f;
    _scene.camera()->position.setValue(1050, 3000, 4000);
    _scene.camera()->pointAt(SbVec3f(1050, 0, 1050));
    draw(Kind::LINE);
    draw(Kind::LINE);
    EXPECT_EQ(_feedback.count(Kind::LINE), 2 * 2 * 2101);
    const std::vector<std::string> warnings = catcher.warnings("DgGridBar");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("along y"), std::string::npos);
}

TEST_F(DgGridBarTest, TheFixedGridCoversItsCells)
{
    struct Case {
        int32_t low[3], high[3];
        std::vector<std::pair<SbVec3f, SbVec3f>> lines;
    };
    const Case cases[] = {
        {{0, 0, 0},
         {2, 0, 0},
         {{{-0.5f, 0, 0}, {2.5f, 0, 0}},
          {{0, -0.5f, 0}, {0, 0.5f, 0}}, {{1, -0.5f, 0}, {1, 0.5f, 0}}, {{2, -0.5f, 0}, {2, 0.5f, 0}},
          {{0, 0, -0.5f}, {0, 0, 0.5f}}, {{1, 0, -0.5f}, {1, 0, 0.5f}}, {{2, 0, -0.5f}, {2, 0, 0.5f}}}},
        {{0, 0, 0},
         {0, 0, 0},
         {{{-0.5f, 0, 0}, {0.5f, 0, 0}}, {{0, -0.5f, 0}, {0, 0.5f, 0}}, {{0, 0, -0.5f}, {0, 0, 0.5f}}}},
    };
    DgFixedGridBar* bar = new DgFixedGridBar;
    chart(pointTable({{3, 3, 3}}), bar);  // the table's positions do not count
    for (const Case& c : cases) {
        SCOPED_TRACE(c.high[0]);
        bar->xMin = c.low[0];
        bar->yMin = c.low[1];
        bar->zMin = c.low[2];
        bar->xMax = c.high[0];
        bar->yMax = c.high[1];
        bar->zMax = c.high[2];
        draw(Kind::LINE);
        EXPECT_EQ(_feedback.count(Kind::LINE), int(c.lines.size()));
        for (const auto& l : c.lines) EXPECT_TRUE(hasSegment(l.first, l.second));
    }
    // Cells of size 2 along x: from -1 to 5 through 0, 2 and 4.
    bar->xMin = 0;
    bar->xMax = 2;
    bar->yMin = bar->yMax = 0;
    bar->gridSize.setValue(2, 1, 1);
    draw(Kind::LINE);
    EXPECT_TRUE(hasSegment(SbVec3f(-1, 0, 0), SbVec3f(5, 0, 0)));
    EXPECT_TRUE(hasSegment(SbVec3f(4, -0.5f, 0), SbVec3f(4, 0.5f, 0)));
}

TEST_F(DgGridBarTest, LeavesTheGLModesTheNextShapesColourAndHalfACellOfExtent)
{
    _scene.camera()->position.setValue(0, 0, 10);
    _scene.camera()->orientation.setValue(SbRotation::identity());
    witnessBefore();
    DgFixedGridBar* bar = new DgFixedGridBar;
    bar->gridSize.setValue(1, 2, 4);
    chart(pointTable({{0, 0, 0}}), bar);
    witnessAfter();
    draw(Kind::LINE);
    const auto colours = witnessColours();
    EXPECT_EQ(colours.first, 0xFF00FFu);
    EXPECT_EQ(colours.second, 0xFF00FFu);
    EXPECT_EQ(bar->maxBox(_table), SbBox3f(-0.5f, -1, -2, 0.5f, 1, 2));
}

}  // namespace
