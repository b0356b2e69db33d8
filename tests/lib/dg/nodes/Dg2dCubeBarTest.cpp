// The floor box glyph under a scatter chart: unit boxes on row 0's floor,
// whole near, a front face at middle distance and a line far away, bands
// kept at equal distances, counter-clockwise faces of negative heights,
// picks as a box or a line, ordered row bounds and the largest box.
#include "tests/lib/dg/nodes/DgGlyphSceneTest.h"

#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/nodes/SoLineSet.h>

#include "lib/dg/misc/DgBarChartDetail.h"
#include "lib/dg/misc/DgFullPath.h"
#include "lib/dg/nodes/Dg2dCubeBar.h"
#include "lib/dg/nodes/DgCube.h"

namespace {

using Kind = DgTestFeedbackPrimitive;

// One row: x, y, camera distance (the camera looks down -z from z 10),
// height and colour.
struct FloorRow {
    float x, y, dist, height;
    std::array<float, 3> color;
};

// Columns x, y, z, height (3) and color (4).
DvTable* floorTable(const std::vector<FloorRow>& rows)
{
    std::vector<float> x, y, z, h;
    std::vector<std::array<float, 3>> c;
    for (const FloorRow& r : rows) {
        x.push_back(r.x);
        y.push_back(r.y);
        // The distance becomes a world z: 10 gives z 0, 50 gives z -40 and 80 gives z -70. The
        // picking and face tests below rely on these values for their expected boxes.
        z.push_back(10.0f - r.dist);
        h.push_back(r.height);
        c.push_back(r.color);
    }
    return dgTestTable({dgTestFloats("x", x), dgTestFloats("y", y), dgTestFloats("z", z), dgTestFloats("height", h),
                        dgTestColors("color", c)});
}

// The field values are column indices in the order floorTable() lays its columns, so the two must
// change together. The node comes back without a reference: put it under a chart or ref() it
// before use.
Dg2dCubeBar* floorBar()
{
    Dg2dCubeBar* bar = new Dg2dCubeBar;
    bar->heights = 3;
    bar->colors = 4;
    return bar;
}

// What a row of the walk is drawn as.
enum class Drawn { BOX, FACE, LINE };

class Dg2dCubeBarTest : public DgGlyphSceneTest {
protected:
    // The farthest distance of the tests stays inside the view.
    void SetUp() override
    {
        DgGlyphSceneTest::SetUp();
        _scene.camera()->farDistance = 300.0f;
    }
};

// The thresholds in force here are 30 and 70. A row exactly on one repeats the band of the row
// before it: 30 is a box after the box at 10 but a face after the face at 50, and 70 is a face
// after a face but a line after a line. The order of the cases is therefore part of the test.
TEST_F(Dg2dCubeBarTest, RowsWalkTheBandsFromRowToRowOnRowZerosFloor)
{
    // Far to near first, then distances equal to a threshold, which keep
    // the band of the row before.
    struct Case {
        float dist;
        Drawn drawn;
    };
    const Case cases[] = {{80, Drawn::LINE}, {50, Drawn::FACE}, {10, Drawn::BOX}, {30, Drawn::BOX}, {50, Drawn::FACE},
                          {30, Drawn::FACE}, {70, Drawn::FACE}, {80, Drawn::LINE}, {70, Drawn::LINE}};
    std::vector<FloorRow> rows;
    std::vector<float> xs;
    for (size_t i = 0; i < std::size(cases); i++) {
        // Steps of 1.1 from -4.4 to 4.4 leave a gap of 0.1 between boxes one unit wide, so no two
        // rows overlap along x, the coordinate byRow() is given.
        xs.push_back(-4.4f + 1.1f * float(i));
        // Rows 2 to 8 have a y of their own that must not count. With row 0 at 1 and an offset of
        // 0.5 the floor is 1.5, so row 8, at y 8 with height 2.5, still runs from 1.5 to 4.
        rows.push_back({xs.back(), i == 0 ? 1.0f : float(i), cases[i].dist, 0.5f + 0.25f * float(i), {1, 0, 0}});
    }
    Dg2dCubeBar* bar = floorBar();
    bar->offset.setValue(0, 0.5f, 0);
    chart(floorTable(rows), bar);
    draw();
    const std::vector<DgRowDrawn> drawn = byRow(xs);
    for (size_t i = 0; i < std::size(cases); i++) {
        SCOPED_TRACE(i);
        // Indexed by the value of Drawn, so the entries must follow the enumerators' order. Each
        // face is fed back as two triangles, hence 10 for five faces.
        const int polygons[] = {10, 2, 0};  // five faces, one face, none
        EXPECT_EQ(drawn[i].polygons, polygons[int(cases[i].drawn)]);
        EXPECT_EQ(drawn[i].lines, cases[i].drawn == Drawn::LINE ? 1 : 0);
        EXPECT_NEAR(drawn[i].box.getMin()[1], 1.5f, 1e-3);
        EXPECT_NEAR(drawn[i].box.getMax()[1], 1.5f + rows[i].height, 1e-3);
    }
    // The far row first: its line comes before any quad.
    ASSERT_FALSE(_feedback.primitives().empty());
    EXPECT_EQ(_feedback.primitives().front().kind, Kind::LINE);
}

// A single threshold ends the near band and starts the far one, leaving no middle band: with 40,
// the row at 30 is a box and the one at 50 a line. With 20, 40 and 45, the row at 30 lies past the
// first value but not the second and becomes a face, while 50 is past them all.
TEST_F(Dg2dCubeBarTest, OneThresholdServesBothAndNoneMakesEveryRowNear)
{
    struct Case {
        std::vector<float> thresholds;
        Drawn drawn[3];  // rows at 30, 50 and 500
    };
    const Case cases[] = {{{40}, {Drawn::BOX, Drawn::LINE, Drawn::LINE}},
                          {{}, {Drawn::BOX, Drawn::BOX, Drawn::BOX}},
                          {{20, 40, 45}, {Drawn::FACE, Drawn::LINE, Drawn::LINE}}};
    Dg2dCubeBar* bar = floorBar();
    // Row 2 stands 500 away, past the 300 set in SetUp(), and would be clipped before feedback
    // could record it.
    _scene.camera()->farDistance = 600.0f;
    chart(floorTable({{-3, 0, 30, 1, {1, 0, 0}}, {0, 0, 50, 1, {1, 0, 0}}, {3, 0, 500, 1, {1, 0, 0}}}), bar);
    for (const Case& c : cases) {
        bar->LODThresholds.setValues(0, int(c.thresholds.size()), c.thresholds.data());
        // setValues() makes room for more values but does not drop old ones. Without setNum() the
        // empty case would still see the 40 of the case before.
        bar->LODThresholds.setNum(int(c.thresholds.size()));
        draw();
        const std::vector<DgRowDrawn> drawn = byRow({-3, 0, 3});
        for (int i = 0; i < 3; i++) {
            SCOPED_TRACE(std::to_string(c.thresholds.size()) + " thresholds, row " + std::to_string(i));
            EXPECT_EQ(drawn[i].lines, c.drawn[i] == Drawn::LINE ? 1 : 0);
            EXPECT_EQ(drawn[i].polygons, c.drawn[i] == Drawn::BOX ? 10 : c.drawn[i] == Drawn::FACE ? 2 : 0);
        }
    }
}

TEST_F(Dg2dCubeBarTest, FrontFacesAreCounterClockwiseFromPlusZWhicheverWayTheHeightPoints)
{
    // Both rows stand in the middle band, so each is one face. The second runs down from the
    // floor, where the vertex order used for a positive height would turn clockwise.
    chart(floorTable({{-2, 0, 50, 2, {1, 0, 0}}, {2, 0, 50, -2, {0, 1, 0}}}), floorBar());
    draw();
    ASSERT_EQ(_feedback.count(Kind::POLYGON), 4);
    for (const DgTestFeedbackPrimitive& p : _feedback.primitives()) {
        ASSERT_EQ(p.vertices.size(), 3u);
        const SbVec3f& a = p.vertices[0].window;
        const SbVec3f& b = p.vertices[1].window;
        const SbVec3f& c = p.vertices[2].window;
        // Twice the signed area of the triangle, positive when it turns counter-clockwise with
        // window y pointing up: (0,0), (1,0), (0,1) gives 1 * 1 - 0 * 0 = 1.
        const float area = (b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1]);
        EXPECT_GT(area, 0.0f);
    }
    const std::vector<DgRowDrawn> drawn = byRow({-2, 2});
    // The face is flat and lies on the near side of the unit box: the row's z of -40 plus 0.5. Its
    // y runs from -2 up to the floor at 0.
    EXPECT_TRUE(dgNear(drawn[1].box.getMin(), SbVec3f(1.5f, -2, -39.5f)));
    EXPECT_TRUE(dgNear(drawn[1].box.getMax(), SbVec3f(2.5f, 0, -39.5f)));
}

// The table holds heights of 5 and colours of red and green throughout, so tops at 2 and pure blue
// show that unset fields leave the columns unread. The rows at 10 and 50 give a box and a face,
// both made of polygons, and the second draw must pick up the new column fields on the same table.
TEST_F(Dg2dCubeBarTest, DefaultsWithoutColumnsAndRowColoursOtherwise)
{
    Dg2dCubeBar* bar = new Dg2dCubeBar;
    bar->defaultHeight = 2.0f;
    bar->defaultColor.setValue(0, 0, 1);
    chart(floorTable({{-2, 0, 10, 5, {1, 0, 0}}, {2, 0, 50, 5, {0, 1, 0}}}), bar);
    draw();
    std::vector<DgRowDrawn> drawn = byRow({-2, 2});
    for (const DgRowDrawn& row : drawn) EXPECT_NEAR(row.box.getMax()[1], 2.0f, 1e-3);
    for (const SbColor& c : _feedback.colors(Kind::POLYGON)) {
        EXPECT_EQ(c[0], 0.0f);
        EXPECT_EQ(c[1], 0.0f);
        EXPECT_GT(c[2], 0.4f);  // the box's three shades of blue
    }
    bar->heights = 3;
    bar->colors = 4;
    draw();
    drawn = byRow({-2, 2});
    for (const DgRowDrawn& row : drawn) EXPECT_NEAR(row.box.getMax()[1], 5.0f, 1e-3);
    // The middle row's face takes its colour as it is.
    const std::vector<SbColor> colors = _feedback.colors(Kind::POLYGON);
    // Row 0's box is red, so an exact green can only come from the face, and only if no shading
    // was applied to it.
    EXPECT_NE(std::find(colors.begin(), colors.end(), SbColor(0, 1, 0)), colors.end());
}

TEST_F(Dg2dCubeBarTest, PicksAsABoxOrAsALineAndBoundsTheRowInOrder)
{
    // Rows at distances 10 and 80 (beyond the far threshold 70).
    chart(floorTable({{-2, 1, 10, -2, {1, 0, 0}}, {2, 7, 80, 3, {0, 1, 0}}}), floorBar());
    struct Case {
        SbVec3f at;
        int row;
        SoType tail;
        SbBox3f bounds;
    };
    // The floor is row 0's y of 1, so its height of -2 spans y -1 to 1, and row 1 spans 1 to 4 in
    // spite of its own y of 7. The line row still has the bounds of a whole unit box around z -70.
    const Case cases[] = {
        {{-2, 0, 0}, 0, DgCube::getClassTypeId(), SbBox3f(-2.5f, -1, -0.5f, -1.5f, 1, 0.5f)},
        {{2, 2.5f, -70}, 1, SoLineSet::getClassTypeId(), SbBox3f(1.5f, 1, -70.5f, 2.5f, 4, -69.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        DgTestPick pick(_scene.root(), SbViewportRegion(kSize, kSize), c.at);
        ASSERT_EQ(pick.count(), 1);
        ASSERT_NE(pick.chartDetail(0, _set.chart), nullptr);
        EXPECT_EQ(pick.chartDetail(0, _set.chart)->getRow(), c.row);
        EXPECT_EQ(dgFullTail(pick.path(0))->getTypeId(), c.tail);
        SoPath* path = pick.path(0)->copy();
        // The copy starts without a reference, and an action that refs and unrefs it while being
        // applied would delete it.
        path->ref();
        SoGetBoundingBoxAction bbox(SbViewportRegion(kSize, kSize));
        bbox.apply(path);
        path->unref();
        // An exact comparison works because each bound is a multiple of a half. It also fails if
        // the negative height leaves the y bounds swapped.
        EXPECT_EQ(bbox.getBoundingBox(), c.bounds);
        EXPECT_TRUE(dgNear(bbox.getCenter(), c.bounds.getCenter()));
    }
}

TEST_F(Dg2dCubeBarTest, LeavesTheGLModesAndLetsTheNextShapeShowItsColour)
{
    witnessBefore();
    // One row in each band makes the box, face and line drawing all run between the two witnesses.
    // None of the row colours is the witnesses' magenta, so a leaked colour would show.
    chart(floorTable({{-2, 0, 10, 1, {1, 1, 0}}, {0, 0, 50, 1, {0, 1, 1}}, {2, 0, 80, 1, {1, 0, 0}}}), floorBar());
    witnessAfter();
    draw();
    EXPECT_EQ(_feedback.count(Kind::LINE), 1);
    const auto colours = witnessColours();
    EXPECT_EQ(colours.first, 0xFF00FFu);
    EXPECT_EQ(colours.second, 0xFF00FFu);
}

TEST_F(Dg2dCubeBarTest, MaxBoxRunsFromZeroToTheFarthestHeight)
{
    struct Case {
        std::vector<float> heights;
        bool column;
        float low, high;
    };
    // Zero always takes part, so heights of -3 and -1 give -3 to 0, not -3 to -1. The null height
    // is passed over, and without a column the default of 1.5 replaces the 7 in the table.
    const Case cases[] = {{{2, 5, 3}, true, 0, 5}, {{-3, -1}, true, -3, 0}, {{-2, kDgTestNullFloat, 4}, true, -2, 4},
                          {{7}, false, 0, 1.5f}};
    Dg2dCubeBar* bar = new Dg2dCubeBar;
    // No scene holds this node or the tables below, so the test must keep its own references to
    // them while maxBox() runs.
    bar->ref();
    bar->defaultHeight = 1.5f;
    bar->offset.setValue(1, 2, 3);
    for (const Case& c : cases) {
        std::vector<FloorRow> rows;
        for (float h : c.heights) rows.push_back({0, 0, 10, h, {1, 0, 0}});
        DvTable* table = floorTable(rows);
        table->ref();
        bar->heights = c.column ? 3 : 0xffffffffu;
        // The offset (1, 2, 3) moves the whole box: x and z reach half a unit either side of 1 and
        // 3, and heights up to 5 give y 2 to 7.
        EXPECT_EQ(bar->maxBox(table), SbBox3f(0.5f, 2 + c.low, 2.5f, 1.5f, 2 + c.high, 3.5f)) << c.heights[0];
        table->unref();
    }
    bar->unref();
}

// Two draws with the same bad field must warn once, and a different bad field must warn again, so
// three draws give two warnings. The heights field is made good before colors is broken, so that
// each warning has one cause.
TEST_F(Dg2dCubeBarTest, ABadColumnChartsNothingWithOneWarning)
{
    DgWarningCatcher catcher;
    Dg2dCubeBar* bar = floorBar();
    bar->heights = 4;  // the colour column
    chart(floorTable({{0, 0, 10, 1, {1, 0, 0}}}), bar);
    draw();
    draw();
    EXPECT_TRUE(_feedback.primitives().empty());
    bar->heights = 3;
    bar->colors = 9;  // past the columns
    draw();
    EXPECT_TRUE(_feedback.primitives().empty());
    const std::vector<std::string> warnings = catcher.warnings("Dg2dCubeBar");
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("heights"), std::string::npos);
    EXPECT_NE(warnings[1].find("colors"), std::string::npos);
}

}  // namespace
