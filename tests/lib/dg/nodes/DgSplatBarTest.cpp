// The splat glyph under a scatter chart: the opacity curve and its
// threshold, rows drawn farthest first and sorted again only when the
// view turns by more than the tolerance, null colours in grey, the
// constant kind's point size inside the GL line-width range, glyphs of
// different kinds over different tables each drawing their own rows, no
// pick hits, the largest box, and the GL state handed back.
#include "tests/lib/dg/nodes/DgGlyphSceneTest.h"

#include <GL/gl.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/nodes/SoCallback.h>

#include <algorithm>
#include <cmath>

#include "lib/dg/nodes/DgSplatBar.h"

namespace {

using Kind = DgTestFeedbackPrimitive;
const float kNull = kDgTestNullFloat;

// A splat glyph over the table's "color" and, as opacities, "size".
DgSplatBar* splatBar(DgSplatBar::Style style = DgSplatBar::LINEAR, float size = 1.0f)
{
    DgSplatBar* bar = new DgSplatBar(style);
    bar->colors = "color";
    bar->opacities = "size";
    bar->size = size;
    return bar;
}

// One drawn fan: its centre vertex (the one not clear) and rim.
struct Fan {
    SbVec3f centre;
    float alpha = 0;
    SbColor color;
    std::vector<SbVec3f> rim;
};

class DgSplatBarTest : public DgGlyphSceneTest {
protected:
    //! The fans of the last capture in drawing order (a fan's triangles
    //! follow each other), centres and rims in world space.
    std::vector<Fan> fans() const
    {
        std::vector<Fan> found;
        for (const DgTestFeedbackPrimitive& p : _feedback.primitives()) {
            Fan fan;
            for (const DgTestFeedbackVertex& v : p.vertices) {
                const SbVec3f at = _scene.worldOf(v.window, kSize, kSize);
                if (v.alpha > 0.0f) {
                    fan.centre = at;
                    fan.alpha = v.alpha;
                    fan.color = v.color;
                } else {
                    fan.rim.push_back(at);
                }
            }
            if (found.empty() || !dgNear(found.back().centre, fan.centre, 1e-3f)) found.push_back(fan);
            else found.back().rim.insert(found.back().rim.end(), fan.rim.begin(), fan.rim.end());
        }
        return found;
    }
    //! Turns the camera about y by angle (radians), keeping its place.
    void turn(float angle) { _scene.camera()->orientation.setValue(SbVec3f(0, 1, 0), angle); }
};

TEST_F(DgSplatBarTest, OpacityGrowsAsOneMinusExpAndFaintRowsAreLeftOut)
{
    struct Case {
        float opacity, scale, alpha;  // alpha -1: not drawn
    };
    const Case cases[] = {{0.02f, 1, -1},       {0.05f, 1, 0.0487706f}, {0.5f, 1, 0.3934693f},
                          {1, 1, 0.6321206f},   {0.5f, 2, 0.6321206f},  {20, 1, 1},
                          {9.99f, 1, 1},        {-1, 1, -1},            {kNull, 1, -1},
                          {0.03f, 1, 0.0295545f}};
    DgSplatBar* bar = splatBar();
    chart(dgChartTestTable({{0, 0, 0, 1, {1, 0, 0}}}), bar);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opacity);
        *static_cast<float*>(_table->column(3)->datap(0)) = c.opacity;
        bar->opacityScale = c.scale;
        draw();
        const std::vector<Fan> drawn = fans();
        if (c.alpha < 0) {
            EXPECT_TRUE(drawn.empty());
            continue;
        }
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_NEAR(drawn[0].alpha, c.alpha, 1e-5);
    }
}

TEST_F(DgSplatBarTest, RowsAreDrawnFarthestFirstInTheirColourOrGrey)
{
    chart(dgChartTestTable({{-3, 0, 0, 1, {1, 0, 0}}, {0, 0, 2, 1, {kNull, 0, 0}}, {3, 0, -2, 1, {0, 0, 1}}}),
          splatBar());
    draw();
    const std::vector<Fan> drawn = fans();
    ASSERT_EQ(drawn.size(), 3u);
    const float order[] = {3, -3, 0};  // z -2, 0, 2
    const SbColor colors[] = {SbColor(0, 0, 1), SbColor(1, 0, 0), SbColor(0.2f, 0.2f, 0.2f)};
    for (size_t i = 0; i < 3; i++) {
        EXPECT_NEAR(drawn[i].centre[0], order[i], 1e-3) << i;
        EXPECT_TRUE(dgNear(drawn[i].color, colors[i], 1e-3f)) << i;
    }
}

TEST_F(DgSplatBarTest, ASmallViewTurnKeepsOrderAndOrientationALargerOneSortsAgain)
{
    // Row 1 lies a little farther; a turn to the left brings row 0 farther.
    chart(dgChartTestTable({{-3, 0, 0, 1, {1, 0, 0}}, {3, 0, -0.004f, 1, {0, 0, 1}}}), splatBar(DgSplatBar::LINEAR, 2));
    draw();
    ASSERT_EQ(fans().size(), 2u);
    EXPECT_NEAR(fans()[0].centre[0], 3, 1e-3);

    struct Case {
        float angle;
        float firstX;  // the row drawn first
        bool facing;   // the rims stand across the view, not in the x-y plane
    };
    for (const Case& c : {Case{0.001f, 3, false}, Case{0.1f, -3, true}}) {
        SCOPED_TRACE(c.angle);
        turn(c.angle);
        draw();
        const std::vector<Fan> drawn = fans();
        ASSERT_EQ(drawn.size(), 2u);
        EXPECT_NEAR(drawn[0].centre[0], c.firstX, 1e-2);
        float spread = 0;
        for (const Fan& fan : drawn)
            for (const SbVec3f& p : fan.rim) spread = std::max(spread, std::fabs(p[2] - fan.centre[2]));
        if (c.facing) EXPECT_NEAR(spread, 1.8f * std::sin(0.1f), 2e-3);
        else EXPECT_LT(spread, 1e-3);
    }
}

TEST_F(DgSplatBarTest, PointSizeFollowsTheDepthInsideTheLineWidthRange)
{
    float range[2] = {0, 0};
    SoCallback* reader = new SoCallback;
    reader->setCallback(
        [](void* data, SoAction* action) {
            if (action->isOfType(SoGLRenderAction::getClassTypeId()))
                glGetFloatv(GL_LINE_WIDTH_RANGE, static_cast<float*>(data));
        },
        range);
    _scene.add(reader);
    DgSplatBar* bar = splatBar(DgSplatBar::CONSTANT, 1.33f);
    chart(dgChartTestTable({{0, 0, 0, 1, {1, 0, 0}}}), bar);
    struct Case {
        float eye;
        int size;  // -1: the range's top, -2: its bottom
    };
    // z of (10, 10, 10) in eye space is 10 - eye; the size 3990 / |z + 5|.
    for (const Case& c : {Case{1010, 4}, Case{415, 9}, Case{10, -1}, Case{14.9f, -1}, Case{100000, -2}}) {
        SCOPED_TRACE(c.eye);
        _scene.camera()->position.setValue(0, 0, c.eye);
        _scene.camera()->farDistance = c.eye + 10;
        draw();
        EXPECT_EQ(_feedback.count(Kind::POINT), 1);
        const unsigned expected = c.size == -1 ? unsigned(range[1]) : c.size == -2 ? unsigned(range[0]) : unsigned(c.size);
        EXPECT_EQ(bar->getPointSize(), expected);
    }
    EXPECT_GT(range[1], 4.0f);
}

TEST_F(DgSplatBarTest, GlyphsOfTwoKindsOverTwoTablesDrawTheirOwnRows)
{
    DgSplatBar* rings = splatBar(DgSplatBar::GAUSSIAN);
    chart(dgChartTestTable({{-2, 0, 0, 1, {1, 0, 0}}}), rings);
    DgSplatBar* points = splatBar(DgSplatBar::CONSTANT);
    points->colors = "shade";  // another column order: "shade" is column 3
    points->opacities = "strength";
    DvTable* other = dgTestTable({dgTestFloats("x", {2, 3}), dgTestFloats("y", {0, 0}), dgTestFloats("z", {0, 0}),
                                  dgTestColors("shade", {{0, 1, 0}, {0, 1, 0}}), dgTestFloats("strength", {1, 1})});
    other->ref();
    DgTestChart second = dgTestChart(other, {points}, 0, 1, 2);
    _scene.root()->insertChild(second.group, _scene.root()->findChild(_feedback.close()));
    for (int pass = 0; pass < 2; pass++) {
        draw();
        std::vector<float> pointXs;
        for (const DgTestFeedbackPrimitive& p : _feedback.primitives()) {
            const SbVec3f at = _scene.worldOf(p.vertices[0].window, kSize, kSize);
            if (p.kind == Kind::POINT) {
                pointXs.push_back(at[0]);
                EXPECT_TRUE(dgNear(p.vertices[0].color, SbVec3f(0, 1, 0)));
            } else {
                EXPECT_NEAR(at[0], -2, 1.01) << "rings only around the first table's row";
                EXPECT_TRUE(dgNear(p.vertices[0].color, SbVec3f(1, 0, 0)));
            }
        }
        std::sort(pointXs.begin(), pointXs.end());
        ASSERT_EQ(pointXs.size(), 2u);
        EXPECT_NEAR(pointXs[0], 2, 1e-3);
        EXPECT_NEAR(pointXs[1], 3, 1e-3);
        EXPECT_EQ(_feedback.count(Kind::POLYGON), 8 + 3 * 16);
    }
    other->unref();
}

TEST_F(DgSplatBarTest, NoPickHitsAndTheLargestBoxIsACubeOfEdgeSize)
{
    DgSplatBar* bar = splatBar(DgSplatBar::LINEAR, 1.33f);
    chart(dgChartTestTable({{0, 0, 0, 1, {1, 0, 0}}}), bar);
    DgTestPick pick(_scene.root(), SbViewportRegion(kSize, kSize), SbVec3f(0, 0, 0));
    EXPECT_EQ(pick.count(), 0);
    EXPECT_EQ(bar->maxBox(_table), SbBox3f(-0.665f, -0.665f, -0.665f, 0.665f, 0.665f, 0.665f));
}

TEST_F(DgSplatBarTest, MissingColumnsDrawNothingAndWarn)
{
    DgSplatBar* bar = splatBar();
    bar->opacities = "color";  // not floats
    chart(dgChartTestTable({{0, 0, 0, 1, {1, 0, 0}}}), bar);
    DgWarningCatcher warnings;
    draw();
    EXPECT_TRUE(_feedback.primitives().empty());
    EXPECT_EQ(warnings.warnings("does not hold floats").size(), 1u);
}

TEST_F(DgSplatBarTest, EveryKindLeavesTheGLStateAndTheNextShapesColour)
{
    witnessBefore();
    chart(dgChartTestTable({{0, 0, 0, 1, {1, 0, 0}}, {2, 0, 0, 5, {0, 1, 0}}}), splatBar(DgSplatBar::CONSTANT),
          true, false);
    _set.chart->bars.set1Value(1, splatBar(DgSplatBar::LINEAR));
    _set.chart->bars.set1Value(2, splatBar(DgSplatBar::GAUSSIAN));
    _set.chart->bars.set1Value(3, splatBar(DgSplatBar::TEXTURE));
    witnessAfter();
    const auto colours = witnessColours();
    EXPECT_EQ(colours.first, 0xFF00FFu);
    EXPECT_EQ(colours.second, 0xFF00FFu);
    draw();
}

TEST_F(DgSplatBarTest, AnUnknownStyleBuildsLinearSplatsAndWarns)
{
    DgWarningCatcher warnings;
    DgSplatBar* bar = new DgSplatBar(DgSplatBar::Style(7));
    bar->ref();
    EXPECT_EQ(bar->getStyle(), DgSplatBar::LINEAR);
    EXPECT_EQ(warnings.warnings("unknown splat style 7").size(), 1u);
    DgSplatBar* made = static_cast<DgSplatBar*>(DgSplatBar::getClassTypeId().createInstance());
    made->ref();
    EXPECT_EQ(made->getStyle(), DgSplatBar::LINEAR);
    made->unref();
    bar->unref();
}

}  // namespace
