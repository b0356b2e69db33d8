// The hierarchy box glyph under a scatter chart: bands whose thresholds
// grow with the complexity, the middle band's two quads, the styles of
// zero and null heights (hidden rows still pick), picks against the
// unscaled thresholds, ordered row bounds and the largest box.
#include "tests/lib/dg/nodes/DgGlyphSceneTest.h"

#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoLineSet.h>

#include "lib/dg/misc/DgBarChartDetail.h"
#include "lib/dg/misc/DgFullPath.h"
#include "lib/dg/nodes/DgBrancolBar.h"
#include "lib/dg/nodes/DgCube.h"

namespace {

using Kind = DgTestFeedbackPrimitive;
// Places rows at chosen camera distances and tells from the polygons and lines captured for each
// row which figure was drawn: a box when near, two quads in the middle, one line when far. byRow
// sorts the captured primitives by the rows' x, so rows must keep apart in x. Several tests build
// one chart and then change the complexity, the styles or the table's stored values between draws.
// Picks and path bounds are checked apart from the drawing, since a row that draws nothing can
// still be picked.
const float kNull = kDgTestNullFloat;

// Rows along x at camera distances (the camera looks down -z from z 10)
// with heights; y is 1 for row 0 and 5 for the others; colour (1, 0.5, 0).
DvTable* brancolTable(const std::vector<float>& xs, const std::vector<float>& dists, const std::vector<float>& heights)
{
    std::vector<float> y, z;
    std::vector<std::array<float, 3>> c;
    for (size_t i = 0; i < xs.size(); i++) {
        // Row 0's y is the floor for all rows; the 5 of the others shows up in the results if a
        // row uses its own y.
        y.push_back(i == 0 ? 1.0f : 5.0f);
        // With the camera at z 10, a distance of 100 puts the row at z -90.
        z.push_back(10.0f - dists[i]);
        c.push_back({1.0f, 0.5f, 0.0f});
    }
    return dgTestTable({dgTestFloats("x", xs), dgTestFloats("y", y), dgTestFloats("z", z),
                        dgTestFloats("height", heights), dgTestColors("color", c)});
}

DgBrancolBar* brancolBar()
{
    DgBrancolBar* bar = new DgBrancolBar;
    // Columns are given by index here, in the order of brancolTable: 3 is the height and 4 the
    // colour.
    bar->heights = 3;
    bar->colors = 4;
    return bar;
}

// The values index the table in expectDrawn, so the two must keep the same order.
enum class Drawn { NOTHING, BOX, MIDDLE, LINE, SQUARE, LOOP };

// Polygons and lines each drawing makes.
void expectDrawn(const DgRowDrawn& row, Drawn drawn)
{
    struct Counts {
        int polygons, lines;
    };
    // A box without its bottom: five faces; the middle figure: two quads;
    // an outline square: four segments; the middle figure in outline: eight.
    const Counts counts[] = {{0, 0}, {10, 0}, {4, 0}, {0, 1}, {0, 4}, {0, 8}};
    // Feedback reports triangles, two to a quad: five faces make 10 polygons and the two quads
    // make 4.
    EXPECT_EQ(row.polygons, counts[int(drawn)].polygons);
    EXPECT_EQ(row.lines, counts[int(drawn)].lines);
}

class DgBrancolBarTest : public DgGlyphSceneTest {
protected:
    void SetUp() override
    {
        DgGlyphSceneTest::SetUp();
        // The rows stand up to 130 from the camera, and the far plane must not clip them.
        _scene.camera()->farDistance = 300.0f;
    }
    // Sets the complexity above the chart.
    void complexity(float value)
    {
        if (!_complexity) {
            _complexity = new SoComplexity;
            // Inserted at the front of the group, because it affects only what is traversed after
            // it. Later calls reuse the node and change its value.
            _set.group->insertChild(_complexity, 0);
        }
        _complexity->value = value;
    }

    // Null until a test first sets a complexity; before that the chart draws with the default one.
    SoComplexity* _complexity = nullptr;
};

TEST_F(DgBrancolBarTest, RowsWalkTheBandsFromRowToRowOnRowZerosFloor)
{
    struct Case {
        float dist;
        Drawn drawn;
    };
    // Near a threshold the figure depends on the row before: 30 is a box after a box but a middle
    // figure after a middle one, and 70 is a middle figure after a middle one but a line after a
    // line. The order of the rows is therefore part of the case.
    const Case cases[] = {{100, Drawn::LINE}, {50, Drawn::MIDDLE}, {20, Drawn::BOX}, {30, Drawn::BOX},
                          {50, Drawn::MIDDLE}, {30, Drawn::MIDDLE}, {70, Drawn::MIDDLE}, {100, Drawn::LINE},
                          {70, Drawn::LINE}};
    std::vector<float> xs, dists, heights;
    for (size_t i = 0; i < std::size(cases); i++) {
        // Nine rows run from -4.4 to 4.4, and their heights all differ, so a row drawn with
        // another's height fails.
        xs.push_back(-4.4f + 1.1f * float(i));
        dists.push_back(cases[i].dist);
        heights.push_back(0.25f + 0.1f * float(i));
    }
    DgBrancolBar* bar = brancolBar();
    bar->vScale = 2.0f;
    bar->offset.setValue(0, 0.5f, 0);
    chart(brancolTable(xs, dists, heights), bar);
    draw();
    const std::vector<DgRowDrawn> drawn = byRow(xs);
    for (size_t i = 0; i < std::size(cases); i++) {
        SCOPED_TRACE(i);
        expectDrawn(drawn[i], cases[i].drawn);
        // Row 0's y of 1 plus the offset 0.5 gives 1.5, for the rows whose own y is 5 as well. Row
        // 0 then reaches 1.5 + 2 x 0.25 = 2.
        EXPECT_NEAR(drawn[i].box.getMin()[1], 1.5f, 1e-3);
        EXPECT_NEAR(drawn[i].box.getMax()[1], 1.5f + 2.0f * heights[i], 1e-3);
    }
    ASSERT_FALSE(_feedback.primitives().empty());
    // Row 0, at distance 100, is a line and comes first, so the rows are drawn in table order and
    // not grouped by figure.
    EXPECT_EQ(_feedback.primitives().front().kind, Kind::LINE);
}

TEST_F(DgBrancolBarTest, ThresholdsGrowWithTheComplexity)
{
    struct Case {
        float complexity;
        Drawn drawn[4];  // rows at 20, 50, 100 and 130
    };
    // Raising the complexity to 1 turns the row at 50 from quads into a box and the rows at 100
    // and 130 from lines into quads; at 0 even the row at 20 is a line.
    const Case cases[] = {{0.5f, {Drawn::BOX, Drawn::MIDDLE, Drawn::LINE, Drawn::LINE}},
                          {1.0f, {Drawn::BOX, Drawn::BOX, Drawn::MIDDLE, Drawn::MIDDLE}},
                          {0.0f, {Drawn::LINE, Drawn::LINE, Drawn::LINE, Drawn::LINE}}};
    const std::vector<float> xs = {-3, -1, 1, 3};
    chart(brancolTable(xs, {20, 50, 100, 130}, {0.5f, 0.5f, 0.5f, 0.5f}), brancolBar());
    for (const Case& c : cases) {
        complexity(c.complexity);
        draw();
        const std::vector<DgRowDrawn> drawn = byRow(xs);
        for (int i = 0; i < 4; i++) {
            SCOPED_TRACE(std::to_string(c.complexity) + ", row " + std::to_string(i));
            expectDrawn(drawn[i], c.drawn[i]);
        }
    }
}

TEST_F(DgBrancolBarTest, MiddleRowsAreTwoDiagonalQuadsWhenTallElseFrontAndTop)
{
    lookObliquely();
    struct Case {
        float height;
        std::vector<SbVec3f> corners;  // of the two quads, relative to the row's foot
    };
    // A tall row gets two upright quads crossing on the diagonals of its base; a low one gets its
    // front at z 0.5 and its top. The height -3 counts as tall too, with the corners running from
    // -3 up to 0.
    const Case cases[] = {
        {3, {{-0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0.5f, 3, -0.5f}, {-0.5f, 3, 0.5f},
             {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {0.5f, 3, 0.5f}, {-0.5f, 3, -0.5f}}},
        {0.5f, {{-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f},
                {-0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}},
        {-3, {{-0.5f, -3, 0.5f}, {0.5f, -3, -0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f},
              {-0.5f, -3, -0.5f}, {0.5f, -3, 0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, -0.5f}}},
    };
    // One row, so that its foot is the floor; the oblique camera's
    // distance to it is about 14.1, between the thresholds 10 and 20.
    DgBrancolBar* bar = brancolBar();
    const float thresholds[] = {10, 20};
    bar->LODThresholds.setValues(0, 2, thresholds);
    chart(brancolTable({0}, {0}, {1}), bar);
    for (const Case& c : cases) {
        // The next two lines write height and z into the table's storage, so the same nodes are
        // drawn again for each height; z 0 puts the row's foot at (0, 1, 0).
        SCOPED_TRACE(c.height);
        *static_cast<float*>(_table->column(3)->datap(0)) = c.height;
        *static_cast<float*>(_table->column(2)->datap(0)) = 0.0f;
        draw();
        ASSERT_EQ(_feedback.count(Kind::POLYGON), 4);
        // Every drawn corner is one of the figure's, and each is drawn.
        std::vector<bool> seen(c.corners.size(), false);
        for (const DgTestFeedbackPrimitive& p : _feedback.primitives()) {
            for (const DgTestFeedbackVertex& v : p.vertices) {
                // Subtracting the foot makes the corner comparable with the listed ones.
                const SbVec3f w = _scene.worldOf(v.window, kSize, kSize) - SbVec3f(0, 1, 0);
                bool known = false;
                // The loop goes on after a match because front and top share an edge whose corners
                // are listed twice; stopping at the first would leave the second entry unseen.
                for (size_t k = 0; k < c.corners.size(); k++) {
                    if (dgNear(w, c.corners[k], 2e-3f)) seen[k] = known = true;
                }
                EXPECT_TRUE(known) << w[0] << " " << w[1] << " " << w[2];
            }
        }
        for (bool s : seen) EXPECT_TRUE(s);
        // The middle figure is shaded: 0.7 of the row's colour.
        const std::vector<SbColor> colors = _feedback.colors(Kind::POLYGON);
        // One colour for all four triangles means both quads are shaded alike.
        ASSERT_EQ(colors.size(), 1u);
        EXPECT_NEAR(colors[0][0], 0.7f, 2e-3);
        EXPECT_NEAR(colors[0][1], 0.35f, 2e-3);
    }
}

TEST_F(DgBrancolBarTest, ZeroAndNullHeightsTakeTheirStylesAndStillPick)
{
    using S = DgBrancolBar::ZeroStyle;
    struct Case {
        float height;
        S zero, null;
        Drawn drawn[3];  // near, middle, far
    };
    // The style for zero applies to height 0 and the one for null to a null height, and each case
    // sets the other style differently to catch a mix-up. A far row is a line whether solid or
    // outlined. The last case hides both, which must not touch a height of 2.
    const Case cases[] = {
        {0, S::SOLID, S::OUTLINE, {Drawn::BOX, Drawn::MIDDLE, Drawn::LINE}},
        {0, S::OUTLINE, S::SOLID, {Drawn::SQUARE, Drawn::LOOP, Drawn::LINE}},
        {0, S::HIDDEN, S::SOLID, {Drawn::NOTHING, Drawn::NOTHING, Drawn::NOTHING}},
        {kNull, S::SOLID, S::OUTLINE, {Drawn::SQUARE, Drawn::LOOP, Drawn::LINE}},
        {kNull, S::OUTLINE, S::SOLID, {Drawn::BOX, Drawn::MIDDLE, Drawn::LINE}},
        {kNull, S::SOLID, S::HIDDEN, {Drawn::NOTHING, Drawn::NOTHING, Drawn::NOTHING}},
        {2, S::HIDDEN, S::HIDDEN, {Drawn::BOX, Drawn::MIDDLE, Drawn::LINE}},
    };
    const std::vector<float> xs = {-3, 0, 3};
    DgBrancolBar* bar = brancolBar();
    chart(brancolTable(xs, {10, 50, 80}, {1, 1, 1}), bar);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.height) + " " + std::to_string(int(c.zero)) + std::to_string(int(c.null)));
        for (int r = 0; r < 3; r++) {
            void* cell = _table->column(3)->datap(r);
            // isnan is needed because a NaN compares equal to nothing, itself included; the null
            // is written through the column's own type.
            if (std::isnan(c.height)) _table->column(3)->type()->setNull(cell);
            else *static_cast<float*>(cell) = c.height;
        }
        bar->zeroStyle = c.zero;
        bar->nullStyle = c.null;
        draw();
        const std::vector<DgRowDrawn> drawn = byRow(xs);
        for (int r = 0; r < 3; r++) {
            SCOPED_TRACE(r);
            // The zero-height box and middle figure are flat: the straight
            // view sees their top as one face.
            if (c.drawn[r] == Drawn::BOX || c.drawn[r] == Drawn::MIDDLE)
                EXPECT_GT(drawn[r].polygons, 0);
            else
                expectDrawn(drawn[r], c.drawn[r]);
            if (c.drawn[r] == Drawn::SQUARE || c.drawn[r] == Drawn::LOOP) {
                // The height counts as 0 for the outline, so its lowest and highest points both
                // lie on the floor at y 1.
                EXPECT_NEAR(drawn[r].box.getMin()[1], 1.0f, 1e-3);
                EXPECT_NEAR(drawn[r].box.getMax()[1], 1.0f, 1e-3);
            }
        }
        // Whatever the style, the near row picks (seen from above: a flat
        // box shows no side to a straight view).
        lookObliquely();
        // This is the near row, at distance 10 and so at z 0, and it has to be found even in the
        // cases that draw nothing.
        DgTestPick pick(_scene.root(), SbViewportRegion(kSize, kSize), SbVec3f(-3, 1, 0));
        ASSERT_EQ(pick.count(), 1);
        EXPECT_EQ(pick.chartDetail(0, _set.chart)->getRow(), 0);
        // Back to the straight view: the next case sorts its primitives by x and expects the
        // distances 10, 50 and 80 again.
        _scene.camera()->position.setValue(0, 0, 10);
        _scene.camera()->orientation.setValue(SbRotation::identity());
    }
}

TEST_F(DgBrancolBarTest, WithoutAHeightColumnEveryRowIsASolidDefaultBox)
{
    lookObliquely();
    // Made directly and not by brancolBar, so neither the height nor the colour column is set.
    DgBrancolBar* bar = new DgBrancolBar;
    bar->defaultHeight = 1.5f;
    bar->vScale = 2.0f;
    // Both styles hide, while the table holds a 0 and a null; without a height column neither may
    // have any effect.
    bar->zeroStyle = DgBrancolBar::HIDDEN;
    bar->nullStyle = DgBrancolBar::HIDDEN;
    bar->defaultColor.setValue(0, 1, 0);
    bar->LODThresholds.setNum(0);  // every row near
    chart(brancolTable({-2, 2}, {5, 5}, {0, kNull}), bar);
    draw();
    // Two boxes with ten triangles each.
    EXPECT_EQ(_feedback.count(Kind::POLYGON), 20);
    const SbBox3f box = dgDrawnBox(_feedback, _scene, kSize);
    EXPECT_TRUE(dgNear(box.getMin(), SbVec3f(-2.5f, 1, 4.5f)));
    // The default height gives 1.5 x 2 = 3 above the floor at 1, so both tops are at 4. Distance 5
    // puts the rows at z 5, reaching from 4.5 to 5.5.
    EXPECT_TRUE(dgNear(box.getMax(), SbVec3f(2.5f, 4, 5.5f)));
    // Red and blue are both 0 in the default green, so any use of the table's colour would show.
    for (const SbColor& c : _feedback.colors(Kind::POLYGON)) EXPECT_EQ(c[0] + c[2], 0.0f);
}

TEST_F(DgBrancolBarTest, AtComplexityOneARowAt100IsDrawnAsQuadsButPickedAsALine)
{
    chart(brancolTable({0}, {100}, {2}), brancolBar());
    complexity(1.0f);
    draw();
    EXPECT_EQ(_feedback.count(Kind::POLYGON), 4);
    EXPECT_EQ(_feedback.count(Kind::LINE), 0);
    // The row stands on y 1 with height 2, so y 2 at z -90 is its middle.
    DgTestPick pick(_scene.root(), SbViewportRegion(kSize, kSize), SbVec3f(0, 2, -90));
    ASSERT_EQ(pick.count(), 1);
    // The tail is a line set although quads were drawn: the pick compares 100 with thresholds that
    // the complexity has not raised.
    EXPECT_EQ(dgFullTail(pick.path(0))->getTypeId(), SoLineSet::getClassTypeId());
}

TEST_F(DgBrancolBarTest, WithoutALevelOfDetailNodeNothingIsDrawnButRowsPickAndBound)
{
    chart(brancolTable({-2, 2}, {0, 0}, {-3, 2}), brancolBar(), false);
    draw();
    EXPECT_TRUE(_feedback.primitives().empty());
    struct Case {
        SbVec3f at;
        SbBox3f bounds;
    };
    // Row 0's floor is its own y, 1; the negative height's box is ordered.
    for (const Case& c : {Case{{-2, 0, 10}, SbBox3f(-2.5f, -2, 9.5f, -1.5f, 1, 10.5f)},
                          Case{{2, 2, 10}, SbBox3f(1.5f, 1, 9.5f, 2.5f, 3, 10.5f)}}) {
        // Both points lie inside their row's box: y 0 between -2 and 1, and y 2 between 1 and 3.
        // The second row's own y of 5 plays no part.
        DgTestPick pick(_scene.root(), SbViewportRegion(kSize, kSize), c.at);
        ASSERT_EQ(pick.count(), 1);
        // The pick ends at a cube, so without the level-of-detail node the rows are picked as full
        // boxes.
        EXPECT_EQ(dgFullTail(pick.path(0))->getTypeId(), DgCube::getClassTypeId());
        SoPath* path = pick.path(0)->copy();
        path->ref();
        SoGetBoundingBoxAction bbox(SbViewportRegion(kSize, kSize));
        bbox.apply(path);
        path->unref();
        EXPECT_EQ(bbox.getBoundingBox(), c.bounds);
    }
}

TEST_F(DgBrancolBarTest, LeavesTheGLModesAndLetsTheNextShapeShowItsColour)
{
    witnessBefore();
    DgBrancolBar* bar = brancolBar();
    bar->zeroStyle = DgBrancolBar::OUTLINE;
    // The four rows give a solid box, an outlined square, an outlined middle figure and a line, so
    // filled and line drawing alternate before the second witness is drawn.
    chart(brancolTable({-3, -1, 1, 3}, {10, 10, 50, 80}, {1, 0, 0, 1}), bar);
    witnessAfter();
    draw();
    const auto colours = witnessColours();
    EXPECT_EQ(colours.first, 0xFF00FFu);
    // The shape after the chart must show the same colour as the one before it, so no mode or
    // colour of the glyph carries over.
    EXPECT_EQ(colours.second, 0xFF00FFu);
}

TEST_F(DgBrancolBarTest, MaxBoxScalesTheHeightRangeFromZero)
{
    struct Case {
        std::vector<float> heights;
        bool column;
        float low, high;
    };
    // The range is stretched to include 0 and then scaled by 2: 2 to 5 gives 0 to 10, and -3 to -1
    // gives -6 to 0. Without a column the default 1.5 gives 3 and the stored 7 is ignored.
    const Case cases[] = {{{2, 5, 3}, true, 0, 10}, {{-3, -1}, true, -6, 0}, {{7}, false, 0, 3}};
    DgBrancolBar* bar = new DgBrancolBar;
    bar->ref();
    bar->defaultHeight = 1.5f;
    bar->vScale = 2.0f;
    bar->offset.setValue(1, 2, 3);
    for (const Case& c : cases) {
        DvTable* table = brancolTable(std::vector<float>(c.heights.size(), 0.0f),
                                      std::vector<float>(c.heights.size(), 1.0f), c.heights);
        table->ref();
        // The index with all bits set means that there is no height column.
        bar->heights = c.column ? 3 : 0xffffffffu;
        // The offset (1, 2, 3) moves the box as a whole: x and z reach 0.5 to each side of 1 and
        // 3, and y starts from 2.
        EXPECT_EQ(bar->maxBox(table), SbBox3f(0.5f, 2 + c.low, 2.5f, 1.5f, 2 + c.high, 3.5f)) << c.heights[0];
        table->unref();
    }
    bar->unref();
}

}  // namespace
