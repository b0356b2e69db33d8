// The pie and cake glyphs under a scatter chart: rows of radius 0 left out
// of pies (never of cakes), the pie's complexity by camera distance, picks
// in front of the camera (cakes also at distance 0), row boxes standing
// on the row's own y, the largest boxes, and failed column preconditions.
#include "tests/lib/dg/nodes/DgGlyphSceneTest.h"

#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/nodes/SoMaterial.h>

#include "lib/dg/nodes/DgCakeBar.h"
#include "lib/dg/nodes/DgPieBar.h"
#include "tests/lib/dg/nodes/DgPieTestTables.h"

namespace {

using Kind = DgTestFeedbackPrimitive;
// As the glyphs use them, colour 0 goes to the walls and slice k takes colour k + 1, so the tests
// with a single slice count colour 1.
const SbColor kColors[3] = {SbColor(1, 0, 0), SbColor(0, 1, 0), SbColor(0, 0, 1)};

// The names must match the columns of dgPieTestTable. The node comes back without a reference, so
// the caller either hands it to a chart or refs it. The scale multiplies the heights.
DgPieBar* pieBar(float scale = 1.0f)
{
    DgPieBar* bar = new DgPieBar;
    bar->slices = "slices";
    bar->radii = "radius";
    bar->heights = "height";
    bar->labels = "label";
    bar->scale = scale;
    return bar;
}

// A cake has no radius column: its footprint is the same for every row, 2 along x and 1 towards
// negative z.
DgCakeBar* cakeBar(float scale = 1.0f)
{
    DgCakeBar* bar = new DgCakeBar;
    bar->slices = "slices";
    bar->heights = "height";
    bar->scale = scale;
    return bar;
}

class DgPieBarTest : public DgGlyphSceneTest {
protected:
    void SetUp() override
    {
        // The base goes first, as the material is added to its scene. Traversal runs in order, so
        // the material must precede the chart that each test adds later.
        DgGlyphSceneTest::SetUp();
        SoMaterial* material = new SoMaterial;
        material->diffuseColor.setValues(0, 3, kColors);
        _scene.add(material);
    }
    //! Triangles drawn in colour i around each of the rows at xs.
    std::vector<int> trianglesByRow(const std::vector<float>& xs, int i) const
    {
        std::vector<int> counts(xs.size(), 0);
        for (const DgTestFeedbackPrimitive& p : _feedback.primitives()) {
            if (p.kind != Kind::POLYGON || !dgNear(p.vertices[0].color, kColors[i], 1e-3f)) continue;
            // The first vertex alone decides the row, which works while a glyph reaches less far
            // than halfway to its neighbour: pies of radius 0.5 may stand 2 apart.
            const float x = _scene.worldOf(p.vertices[0].window, kSize, kSize)[0];
            // Starts from the first row, so xs must not be empty; on a tie the earlier row wins.
            size_t best = 0;
            for (size_t k = 1; k < xs.size(); k++)
                if (std::fabs(xs[k] - x) < std::fabs(xs[best] - x)) best = k;
            // A polygon of n vertices is a fan of n - 2 triangles, so a quad counts 2.
            counts[best] += int(p.vertices.size()) - 2;
        }
        return counts;
    }
    //! The box of glyph for one row of table, as a path through the
    //! row's cell finds it (no distances: the cell has none).
    static SbBox3f rowBox(DvTable* table, DgBar* glyph, int row)
    {
        DgCell* cell = new DgCell;
        cell->ref();
        // The cell's reference to the glyph ends with the cell, so the caller must hold one of its
        // own or the glyph is deleted here.
        cell->bars.setValue(glyph);
        cell->setupForTraversal(table, table->column(0), table->column(1), table->column(2), nullptr, nullptr, 0);
        cell->setRow(row);
        SoGetBoundingBoxAction bbox(SbViewportRegion(kSize, kSize));
        bbox.apply(cell);
        cell->unref();
        // The action keeps its result, so the box can be read after the cell is gone.
        return bbox.getBoundingBox();
    }
    //! Picks along a ray straight down through (x, 50, z).
    int hitsBelow(float x, float z) const
    {
        SoRayPickAction pick(SbViewportRegion(kSize, kSize));
        pick.setRay(SbVec3f(x, 50, z), SbVec3f(0, -1, 0));
        // Without this only the nearest hit is kept, and a top with a bottom beneath it could not
        // count as 2.
        pick.setPickAll(TRUE);
        pick.apply(_scene.root());
        return pick.getPickedPointList().getLength();
    }
};

TEST_F(DgPieBarTest, PieRowsOfRadiusZeroAreLeftOutCakeRowsNever)
{
    // A row reads x, y, z, radius, height, slices, label. The two rows differ in place and radius
    // only, 0 against 0.5.
    chart(dgPieTestTable({{-3, 0, 0, 0, 1, {1}, "a"}, {3, 0, 0, 0.5f, 1, {1}, "b"}}), pieBar());
    draw();
    EXPECT_EQ(trianglesByRow({-3, 3}, 1)[0], 0);
    EXPECT_GT(trianglesByRow({-3, 3}, 1)[1], 0);
    EXPECT_TRUE(rowBox(_table, _glyph, 0).isEmpty());
    // The corner is the row's place less the radius: 3 - 0.5 = 2.5 in x and 0 - 0.5 in z.
    EXPECT_TRUE(dgNear(rowBox(_table, _glyph, 1).getMin(), SbVec3f(2.5f, 0, -0.5f)));

    DgCakeBar* cake = cakeBar();
    _set.chart->bars.setValue(cake);
    draw();
    EXPECT_GT(trianglesByRow({-3, 3}, 1)[0], 0);
    EXPECT_GT(trianglesByRow({-3, 3}, 1)[1], 0);
    // The radius of 0 plays no part: from x -3 the cake runs 2 to the right and from z 0 it runs 1
    // back.
    EXPECT_EQ(rowBox(_table, cake, 0), SbBox3f(-3, 0, -1, -1, 1, 0));
}

// The rows straddle two steps: going from 30 to 30.5 the count drops from 27 to 13, and from 70 to
// 70.5 from 13 to 5, while 30.5 and 70 give the same. Exactly 30 and 70 still belong to the nearer
// band.
TEST_F(DgPieBarTest, FarPiesAreDrawnWithFewerSegments)
{
    // The camera at z 10: distances 30, 30.5, 70 and 70.5.
    chart(dgPieTestTable({{-3, 0, -20, 0.5f, 1, {1}, "a"},
                          {-1, 0, -20.5f, 0.5f, 1, {1}, "b"},
                          {1, 0, -60, 0.5f, 1, {1}, "c"},
                          {3, 0, -60.5f, 0.5f, 1, {1}, "d"}}),
          pieBar());
    draw();
    // A whole top at complexity 0.5 x 11 x (0.8, 0.4, 0.4, 0.15).
    EXPECT_EQ(trianglesByRow({-3, -1, 1, 3}, 1), std::vector<int>({27, 13, 13, 5}));
}

TEST_F(DgPieBarTest, PiesArePickedInFrontOfTheCameraCakesAlsoAtDistanceZero)
{
    // The camera at z 10: distances -1, 0 and 1.
    const DgPieTestRow rows[] = {{-3, 0, 11, 0.5f, 1, {1}, "a"}, {0, 0, 10, 0.5f, 1, {1}, "b"}, {3, 0, 9, 0.5f, 1, {1}, "c"}};
    chart(dgPieTestTable({rows[0], rows[1], rows[2]}), pieBar());
    EXPECT_EQ(hitsBelow(-3, 11), 0);
    EXPECT_EQ(hitsBelow(0, 10), 0);
    EXPECT_EQ(hitsBelow(3.1f, 9.2f), 2);  // the top and the bottom
    _set.chart->bars.setValue(cakeBar());
    // This ray passes through the first cake's footprint, x -3 to -1 and z 10 to 11, so the 0
    // comes from its distance of -1 and not from a miss.
    EXPECT_EQ(hitsBelow(-2, 10.6f), 0);
    // The row at distance 0, which the pie refused above, gives both its top and its bottom.
    EXPECT_EQ(hitsBelow(1, 9.6f), 2);
    EXPECT_EQ(hitsBelow(4, 8.6f), 2);
}

TEST_F(DgPieBarTest, RowBoxesStandOnTheirOwnY)
{
    DvTable* table = dgPieTestTable({{0, 0, 0, 0.5f, 1, {1}, "a"}, {3, 5, 0, 0.5f, 2, {1}, "b"}});
    // No chart owns this table or these glyphs, so the test holds the references itself.
    table->ref();
    DgPieBar* pie = pieBar(2);
    DgCakeBar* cake = cakeBar(2);
    pie->ref();
    cake->ref();
    // The height of 2 at scale 2 makes 4, standing on y 5 and so ending at 9.
    EXPECT_EQ(rowBox(table, pie, 1), SbBox3f(2.5f, 5, -0.5f, 3.5f, 9, 0.5f));
    EXPECT_EQ(rowBox(table, cake, 1), SbBox3f(3, 5, -1, 5, 9, 0));
    // Without its height column a cake row has no box.
    cake->heights = "nothing";
    EXPECT_TRUE(rowBox(table, cake, 1).isEmpty());
    cake->unref();
    pie->unref();
    table->unref();
}

TEST_F(DgPieBarTest, LargestBoxesFromTheLargestRadiusAndHeight)
{
    DvTable* table = dgPieTestTable({{0, 0, 0, 0.2f, 1, {1}, "a"}, {0, 0, 0, 0.9f, 4, {1}, "b"},
                                     {0, 0, 0, 0.5f, 3, {1}, "c"}});
    table->ref();
    // The largest row stands in the middle, so taking just the first or last one would fail. Its
    // height of 4 at scale 2 gives the top of 8.
    DgPieBar* pie = pieBar(2);
    pie->ref();
    EXPECT_TRUE(dgNear(pie->maxBox(table).getMin(), SbVec3f(-0.9f, 0, -0.9f)));
    EXPECT_TRUE(dgNear(pie->maxBox(table).getMax(), SbVec3f(0.9f, 8, 0.9f)));
    DvTable* lower = dgPieTestTable({{0, 0, 0, 0.2f, 1, {1}, "a"}, {0, 0, 0, 0.9f, 3, {1}, "b"}});
    lower->ref();
    DgCakeBar* cake = cakeBar();
    cake->ref();
    // At scale 1 the largest height of 3 is the top; the radius of 0.9 leaves the footprint at 2
    // by 1.
    EXPECT_EQ(cake->maxBox(lower), SbBox3f(0, 0, -1, 2, 3, 0));
    cake->unref();
    lower->unref();
    pie->unref();
    table->unref();
}

TEST_F(DgPieBarTest, FailedColumnPreconditionsDrawNothingAndWarn)
{
    struct Case {
        const char* field;
        const char* column;
        const char* warning;
    };
    // Each case points one field at a column of the wrong kind or at none, and leaves the others
    // valid.
    const Case cases[] = {{"slices", "radius", "fixed-length float vectors"},
                          {"slices", "label", "fixed-length float vectors"},
                          {"heights", "nothing", "is missing"},
                          {"radii", "slices", "does not hold floats"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.column);
        for (bool cake : {false, true}) {
            // Only the pie has this field, and getField would find nothing on a cake.
            if (cake && std::string(c.field) == "radii") continue;
            // A new scene, capture and table for each case, so nothing drawn earlier can count
            // here.
            DgTestScene scene(10.0f);
            DgTestFeedback feedback;
            DvTable* table = dgPieTestTable({{0, 0, 0, 0.5f, 1, {1}, "a"}});
            table->ref();
            // The two arms have different pointer types, so one is cast to the common base for the
            // other to convert to.
            DgBar* bar = cake ? static_cast<DgBar*>(cakeBar()) : pieBar();
            static_cast<SoSFString*>(bar->getField(c.field))->setValue(c.column);
            DgTestChart set = dgTestChart(table, {bar}, 0, 1, 2);
            // The capture opens before the chart and closes after it, so an empty list means that
            // the chart drew nothing.
            scene.add(feedback.open());
            scene.add(set.group);
            scene.add(feedback.close());
            // Must exist before the rendering, which is when the columns are checked.
            DgWarningCatcher warnings;
            DgTestImage image;
            ASSERT_TRUE(scene.render(kSize, kSize, image));
            EXPECT_TRUE(feedback.primitives().empty());
            EXPECT_FALSE(warnings.warnings(c.warning).empty());
            table->unref();
        }
    }
}

TEST_F(DgPieBarTest, PiesAndCakesLeaveTheGLStateAndTheNextShapesColour)
{
    witnessBefore();
    chart(dgPieTestTable({{-2, 0, 0, 0.5f, 1, {1, 2}, "a"}, {2, 0, 0, 0.5f, 1, {2, 1}, "b"}}), pieBar(), true, false);
    // Added beside the pie at index 0, so both glyphs are drawn in one traversal, between the two
    // witnesses.
    _set.chart->bars.set1Value(1, cakeBar());
    witnessAfter();
    const auto colours = witnessColours();
    EXPECT_EQ(colours.first, 0xFF00FFu);
    // The same colour is expected after the glyphs as before them; a red, green or blue left
    // behind by a slice would show here.
    EXPECT_EQ(colours.second, 0xFF00FFu);
    draw();
}

}  // namespace
