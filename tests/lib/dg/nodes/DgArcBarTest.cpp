// The arc glyph under a scatter chart with a link table beside the chart's
// table: one cubic curve per link from its origin row to its destination
// row, lifted by a fifth of the z distance, in the link's colour; nothing
// without its fields; links naming no row skipped; its material kept below
// it.
#include "tests/lib/dg/nodes/DgLinkTestTables.h"

#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoOrthographicCamera.h>

#include "lib/dg/nodes/DgArcBar.h"
#include "lib/dg/nodes/DgLOD.h"

namespace {

using Kind = DgTestFeedbackPrimitive;

// Index 1 selects the link table that chartLinks() puts beside the rows, and the other three
// values are columns of that table, not of the rows' table.
DgArcBar* arcBar()
{
    DgArcBar* bar = new DgArcBar;
    bar->tableIndex = 1;
    bar->origins = 0;
    bar->destinations = 1;
    bar->colors = 2;
    return bar;
}

// The rows and the links are separate tables in one table node, and the tests look at what
// feedback recorded for the curves between them.
class DgArcBarTest : public DgGlyphSceneTest {
protected:
    // Charts rows with bar, the links at index 1 of the state; the camera
    // looks down -z from z 40.
    void chartLinks(const std::vector<SbVec3f>& rows, const std::vector<DgTestLink>& links, DgBar* bar)
    {
        _scene.camera()->position.setValue(0, 0, 40);
        chart(dgLinkTestRows(rows), bar);
        _set.tableNode->tables.set1Value(1, dgLinkTestLinks(links));
    }
    // The curve vertices drawn, in world space.
    std::vector<SbVec3f> curvePoints() const
    {
        // The window position of each recorded vertex is taken back to world space, depth
        // included, so curves can be checked along z although the camera looks straight down it.
        // Call draw() first.
        std::vector<SbVec3f> points;
        for (const DgTestFeedbackPrimitive& p : _feedback.primitives())
            for (const DgTestFeedbackVertex& v : p.vertices) points.push_back(_scene.worldOf(v.window, kSize, kSize));
        return points;
    }
};

// Both inner control points stand at y 3, which is 15 / 5 above the origin's y of 0, and at a
// third and two thirds of the way along z.
TEST_F(DgArcBarTest, ACurveRisesAFifthOfItsDepthFromOriginToDestination)
{
    // From (-2, 0, 0) to (2, 1, 15): control points (-2, 0, 0), (-2, 3, 5),
    // (2, 3, 10), (2, 1, 15).
    chartLinks({{-2, 0, 0}, {2, 1, 15}}, {{0, 1, {1, 0, 0}}}, arcBar());
    draw(Kind::LINE);
    const std::vector<SbVec3f> points = curvePoints();
    // A straight segment has too few vertices to pass, so the curve must be divided into several
    // pieces.
    ASSERT_GT(points.size(), 8u);
    // Points that lie on the curve could still cover only part of it, so both ends have to be seen
    // as well.
    bool start = false, end = false;
    for (const SbVec3f& p : points) {
        // Evenly spaced control points make z equal to 15 * t, so each vertex gives its own
        // parameter back. At z 7.5, t is 0.5 and the weights are 1/8, 3/8, 3/8 and 1/8, which
        // gives x 0 and y 2.375.
        const float t = p[2] / 15.0f;  // the control points' z are evenly spaced
        const float s = 1.0f - t;
        const SbVec3f bezier = SbVec3f(-2, 0, 0) * (s * s * s) + SbVec3f(-2, 3, 5) * (3 * s * s * t) +
                               SbVec3f(2, 3, 10) * (3 * s * t * t) + SbVec3f(2, 1, 15) * (t * t * t);
        EXPECT_TRUE(dgNear(p, bezier, 2e-3f));
        start = start || dgNear(p, SbVec3f(-2, 0, 0), 2e-3f);
        end = end || dgNear(p, SbVec3f(2, 1, 15), 2e-3f);
    }
    EXPECT_TRUE(start);
    EXPECT_TRUE(end);
    for (const SbColor& c : _feedback.colors(Kind::LINE)) EXPECT_EQ(c, SbColor(1, 0, 0));
}

TEST_F(DgArcBarTest, EachLinkInItsColourALinkToItselfAtOnePoint)
{
    // With all rows at z 0 there is no lift, so the link from row 2 to itself has its control
    // points in one place. The red and green links cover the same path in opposite directions, and
    // feedback records both because it does not drop hidden lines.
    chartLinks({{-2, 0, 0}, {2, 1, 0}, {0, -2, 0}},
               {{0, 1, {1, 0, 0}}, {2, 2, {0, 0, 1}}, {1, 0, {0, 1, 0}}}, arcBar());
    draw(Kind::LINE);
    bool red = false, green = false, blue = false;
    for (const DgTestFeedbackPrimitive& p : _feedback.primitives()) {
        const SbColor& c = p.vertices[0].color;
        red = red || c == SbColor(1, 0, 0);
        green = green || c == SbColor(0, 1, 0);
        if (c == SbColor(0, 0, 1)) {
            blue = true;
            for (const DgTestFeedbackVertex& v : p.vertices)
                EXPECT_TRUE(dgNear(_scene.worldOf(v.window, kSize, kSize), SbVec3f(0, -2, 0), 2e-3f));
        }
    }
    EXPECT_TRUE(red);
    EXPECT_TRUE(green);
    EXPECT_TRUE(blue);
}

TEST_F(DgArcBarTest, WithoutAnyOfItsFourFieldsNothingIsDrawn)
{
    DgArcBar* bar = arcBar();
    chartLinks({{-2, 0, 0}, {2, 1, 0}}, {{0, 1, {1, 0, 0}}}, bar);
    SoSFUInt32* fields[] = {&bar->tableIndex, &bar->origins, &bar->destinations, &bar->colors};
    // One field at a time is unset and then restored, so each empty drawing has a single cause.
    // The last draw shows that the scene does draw once all four are set.
    for (SoSFUInt32* field : fields) {
        const uint32_t kept = field->getValue();
        *field = 0xffffffffu;
        draw(Kind::LINE);
        EXPECT_TRUE(_feedback.primitives().empty());
        *field = kept;
    }
    draw(Kind::LINE);
    EXPECT_FALSE(_feedback.primitives().empty());
}

TEST_F(DgArcBarTest, LinksNamingNoRowAreSkipped)
{
    // The origin and destination, 0 and 1, name existing rows, so only the null flag can cause
    // this link to be skipped.
    DgTestLink nullOrigin{0, 1, {1, 1, 1}};
    nullOrigin.nullOrigin = true;
    // With two rows, 2 is the first index past the end. The good green link comes last, so the
    // walk has to go on after a bad link, and the white of the others would reveal one drawn by
    // mistake.
    chartLinks({{-2, 0, 0}, {2, 1, 0}},
               {{-1, 1, {1, 1, 1}}, {0, 2, {1, 1, 1}}, {0, 1000000, {1, 1, 1}}, nullOrigin, {1, 0, {0, 1, 0}}},
               arcBar());
    draw(Kind::LINE);
    ASSERT_FALSE(_feedback.primitives().empty());
    for (const SbColor& c : _feedback.colors(Kind::LINE)) EXPECT_EQ(c, SbColor(0, 1, 0));
}

TEST_F(DgArcBarTest, BadLinkTablesDrawNothingWithOneWarningEach)
{
    DgWarningCatcher catcher;
    DgArcBar* bar = arcBar();
    chartLinks({{-2, 0, 0}, {2, 1, 0}}, {{0, 1, {1, 0, 0}}}, bar);
    struct Case {
        SoSFUInt32* field;
        uint32_t value;
        const char* named;
    };
    // The state holds two tables, so index 5 names none, and 9 lies past the link table's columns.
    // The remaining two name columns that exist but hold the wrong type.
    const Case cases[] = {{&bar->tableIndex, 5, "tableIndex"},
                          {&bar->colors, 0, "colors"},   // integers, not colours
                          {&bar->origins, 3, "origins"},  // text
                          {&bar->destinations, 9, "destinations"}};
    for (const Case& c : cases) {
        const uint32_t kept = c.field->getValue();
        *c.field = c.value;
        draw(Kind::LINE);
        // The second draw repeats the failure and must not add a warning.
        draw(Kind::LINE);
        EXPECT_TRUE(_feedback.primitives().empty()) << c.named;
        *c.field = kept;
        // The catcher keeps the warnings of earlier cases too, so they are filtered by the field's
        // name before being counted.
        const std::vector<std::string> warnings = catcher.warnings(c.named);
        ASSERT_EQ(warnings.size(), 1u) << c.named;
        EXPECT_NE(warnings[0].find("DgArcBar"), std::string::npos);
    }
}

TEST_F(DgArcBarTest, LeavesTheGLModesAndTheNextShapesColourAndMaterial)
{
    witnessBefore();
    chartLinks({{-2, 0, 0}, {2, 1, 0}}, {{0, 1, {1, 0, 0}}}, arcBar());
    witnessAfter();
    draw(Kind::LINE);
    const auto colours = witnessColours();
    EXPECT_EQ(colours.first, 0xFF00FFu);
    EXPECT_EQ(colours.second, 0xFF00FFu);

    // A shape after the chart in the same group keeps the material it
    // inherits (the default grey), not the link's red.
    SoSeparator* root = new SoSeparator;
    root->ref();
    SoOrthographicCamera* camera = new SoOrthographicCamera;
    camera->position.setValue(0, 0, 10);
    camera->height = 10;
    root->addChild(camera);
    SoLightModel* light = new SoLightModel;
    // Base colour draws the material without lighting, so the cube's pixel shows the inherited
    // diffuse colour and no light is needed.
    light->model = SoLightModel::BASE_COLOR;
    root->addChild(light);
    root->addChild(new DgLOD);
    DgTable* tables = new DgTable;
    // setValue() leaves the field with a single table, so the links have to be added after it.
    tables->tables.setValue(_table);
    tables->tables.set1Value(1, dgLinkTestLinks({{0, 1, {1, 0, 0}}}));
    root->addChild(tables);
    DgScatterChart* chart = new DgScatterChart;
    chart->xPosition = 0;
    chart->yPosition = 1;
    chart->zPosition = 2;
    chart->bars.setValue(arcBar());
    root->addChild(chart);
    SoTranslation* move = new SoTranslation;
    // The cube then spans 2 to 4 in x and y, clear of the link, which stays within y 0 to 1. The
    // pixel read below therefore shows the cube and not the curve.
    move->translation.setValue(3, 3, 0);
    root->addChild(move);
    root->addChild(new SoCube);
    DgTestImage image;
    ASSERT_TRUE(DgTestOffscreen::render(root, kSize, kSize, image));
    const uint32_t cube = image.at(80, 80);
    // The black background would also pass as grey, so it is ruled out first.
    EXPECT_NE(cube, 0u);
    EXPECT_EQ(cube & 0xFF, (cube >> 16) & 0xFF) << std::hex << cube;  // grey, not red
    root->unref();
}

TEST_F(DgArcBarTest, NoShareOfTheChartsExtent)
{
    DgArcBar* bar = arcBar();
    bar->ref();
    DvTable* rows = dgLinkTestRows({{0, 0, 0}});
    rows->ref();
    // The box must be empty and not a point at zero, which would still count when the chart joins
    // it to other boxes.
    EXPECT_TRUE(bar->maxBox(rows).isEmpty());
    rows->unref();
    bar->unref();
}

}  // namespace
