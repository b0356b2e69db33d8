// The disc glyph under a scatter chart: flat discs of the radius on the
// floor lifted by the scaled height, solid as a fan and outlined as a
// loop, the styles of zero and null heights, only rows strictly between
// distance 0 and the threshold, nothing for sorted rows starting beyond
// it or for a radius of 0 or not finite.
#include "tests/lib/dg/nodes/DgGlyphSceneTest.h"

#include <limits>

#include "lib/dg/nodes/DgDiscBar.h"

namespace {

using Kind = DgTestFeedbackPrimitive;
const float kNull = kDgTestNullFloat;

// Rows along x at camera distances (the camera looks down -z from z 10),
// y 2 for row 0 and 6 for the others, with heights and colours.
DvTable* discTable(const std::vector<float>& xs, const std::vector<float>& dists, const std::vector<float>& heights)
{
    std::vector<float> y, z;
    std::vector<std::array<float, 3>> c;
    for (size_t i = 0; i < xs.size(); i++) {
        y.push_back(i == 0 ? 2.0f : 6.0f);
        z.push_back(10.0f - dists[i]);
        c.push_back({0.0f, 1.0f, float(i) / 4.0f});
    }
    return dgTestTable({dgTestFloats("x", xs), dgTestFloats("y", y), dgTestFloats("z", z),
                        dgTestFloats("height", heights), dgTestColors("color", c)});
}

DgDiscBar* discBar()
{
    DgDiscBar* bar = new DgDiscBar;
    bar->heights = 3;
    bar->colors = 4;
    return bar;
}

enum class Drawn { NOTHING, SOLID, OUTLINE };

class DgDiscBarTest : public DgGlyphSceneTest {
protected:
    void SetUp() override
    {
        DgGlyphSceneTest::SetUp();
        // Rows at distance 0 would otherwise be clipped before they count.
        _scene.camera()->nearDistance = -20.0f;
        lookObliquely();
    }
    // Checks what was drawn of one row, and that it is a disc of radius r
    // centred on (x, level, z).
    void expectDisc(const DgRowDrawn& row, Drawn drawn, const SbVec3f& centre, float r)
    {
        const int polygons[] = {0, 16, 0}, lines[] = {0, 0, 16};
        EXPECT_EQ(row.polygons, polygons[int(drawn)]);
        EXPECT_EQ(row.lines, lines[int(drawn)]);
        if (drawn == Drawn::NOTHING) return;
        EXPECT_TRUE(dgNear(row.box.getMin(), centre - SbVec3f(r, 0, r), 2e-3f));
        EXPECT_TRUE(dgNear(row.box.getMax(), centre + SbVec3f(r, 0, r), 2e-3f));
    }
    void lookObliquely()
    {
        _scene.camera()->position.setValue(0, 10, 10);
        _scene.camera()->pointAt(SbVec3f(0, 0, 0));
        _scene.camera()->height = 14.0f;
    }
};

TEST_F(DgDiscBarTest, DiscsOfTheRadiusLiftedFromRowZerosFloorByTheScaledHeight)
{
    DgDiscBar* bar = discBar();
    bar->radius = 0.75f;
    bar->vScale = 2.0f;
    bar->LODThreshold = 1000.0f;
    chart(discTable({-3, 0, 3}, {10, 10, 10}, {1, -0.5f, 2}), bar);
    draw();
    const std::vector<DgRowDrawn> drawn = byRow({-3, 0, 3});
    const float levels[] = {4, 1, 6};
    for (int r = 0; r < 3; r++) {
        SCOPED_TRACE(r);
        const float rowZ = *static_cast<const float*>(_table->column(2)->datap(r));
        expectDisc(drawn[r], Drawn::SOLID, SbVec3f(-3.0f + 3.0f * float(r), levels[r], rowZ), 0.75f);
    }
    // Each disc in its row's colour.
    EXPECT_EQ(_feedback.colors(Kind::POLYGON).size(), 3u);
}

TEST_F(DgDiscBarTest, ZeroAndNullHeightsTakeTheirStyles)
{
    using S = DgDiscBar::ZeroStyle;
    struct Case {
        float height;
        S zero, null;
        Drawn drawn;
    };
    const Case cases[] = {{0, S::SOLID, S::OUTLINE, Drawn::SOLID},     {0, S::OUTLINE, S::SOLID, Drawn::OUTLINE},
                          {0, S::HIDDEN, S::SOLID, Drawn::NOTHING},    {kNull, S::SOLID, S::OUTLINE, Drawn::OUTLINE},
                          {kNull, S::OUTLINE, S::SOLID, Drawn::SOLID}, {kNull, S::SOLID, S::HIDDEN, Drawn::NOTHING},
                          {1, S::HIDDEN, S::HIDDEN, Drawn::SOLID}};
    DgDiscBar* bar = discBar();
    chart(discTable({0}, {5}, {1}), bar);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.height) + " " + std::to_string(int(c.zero)) + std::to_string(int(c.null)));
        void* cell = _table->column(3)->datap(0);
        if (std::isnan(c.height)) _table->column(3)->type()->setNull(cell);
        else *static_cast<float*>(cell) = c.height;
        bar->zeroStyle = c.zero;
        bar->nullStyle = c.null;
        draw();
        const float level = std::isnan(c.height) ? 2.0f : 2.0f + c.height;
        expectDisc(byRow({0})[0], c.drawn, SbVec3f(0, level, 5), 0.5f);
    }
}

TEST_F(DgDiscBarTest, OnlyRowsStrictlyBetweenZeroAndTheThreshold)
{
    // The straight camera down -z from z 10: distances 0, 20 (the
    // threshold), 10 and -3.
    _scene.camera()->position.setValue(0, 0, 10);
    _scene.camera()->orientation.setValue(SbRotation::identity());
    _scene.camera()->height = 10.0f;
    DgDiscBar* bar = new DgDiscBar;  // no columns: solid discs of height 1
    bar->defaultHeight = 1.5f;
    bar->vScale = 2.0f;
    bar->defaultColor.setValue(1, 0, 0);
    const std::vector<float> xs = {-3, -1, 1, 3};
    chart(discTable(xs, {0, 20, 10, -3}, {0, 0, 0, 0}), bar);
    draw();
    const std::vector<DgRowDrawn> drawn = byRow(xs);
    for (int r : {0, 1, 3}) EXPECT_EQ(drawn[r].polygons + drawn[r].lines, 0) << r;
    expectDisc(drawn[2], Drawn::SOLID, SbVec3f(1, 5, 0), 0.5f);
    EXPECT_EQ(_feedback.colors(Kind::POLYGON), std::vector<SbColor>{SbColor(1, 0, 0)});
}

TEST_F(DgDiscBarTest, SortedRowsStartingBeyondTheThresholdDrawNothing)
{
    _scene.camera()->position.setValue(0, 0, 10);
    _scene.camera()->orientation.setValue(SbRotation::identity());
    chart(discTable({-1, 1}, {25, 30}, {1, 1}), discBar());
    sortChart();
    draw();
    EXPECT_TRUE(_feedback.primitives().empty());
    static_cast<DgDiscBar*>(_glyph)->LODThreshold = 40.0f;
    draw();
    EXPECT_EQ(_feedback.count(Kind::POLYGON), 32);
}

TEST_F(DgDiscBarTest, ARadiusOfZeroOrNotFiniteDrawsNothing)
{
    DgDiscBar* bar = discBar();
    chart(discTable({0}, {5}, {1}), bar);
    for (float r : {0.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        bar->radius = r;
        draw();
        EXPECT_TRUE(_feedback.primitives().empty()) << r;
    }
}

TEST_F(DgDiscBarTest, LeavesTheGLModesAndTheNextShapesColour)
{
    witnessBefore();
    DgDiscBar* bar = discBar();
    bar->zeroStyle = DgDiscBar::OUTLINE;
    chart(discTable({-2, 2}, {5, 5}, {1, 0}), bar);
    witnessAfter();
    draw();
    const auto colours = witnessColours();
    EXPECT_EQ(colours.first, 0xFF00FFu);
    EXPECT_EQ(colours.second, 0xFF00FFu);
}

TEST_F(DgDiscBarTest, MaxBoxFromZeroToTheLargestScaledHeight)
{
    DgDiscBar* bar = discBar();
    bar->ref();
    bar->radius = 2.0f;
    bar->vScale = 3.0f;
    bar->defaultHeight = 0.5f;
    DvTable* table = discTable({0, 0, 0}, {1, 1, 1}, {1, 4, kNull});
    table->ref();
    EXPECT_EQ(bar->maxBox(table), SbBox3f(-2, 0, -2, 2, 12, 2));
    bar->heights = 0xffffffffu;
    EXPECT_EQ(bar->maxBox(table), SbBox3f(-2, 0, -2, 2, 1.5f, 2));
    table->unref();
    bar->unref();
}

}  // namespace
