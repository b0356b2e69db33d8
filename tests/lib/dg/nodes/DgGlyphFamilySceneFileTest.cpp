// The floor box, anchor, arc, diamond, disc, line, grid, hierarchy box,
// link, sphere and text glyphs in scene files: set-up instances written
// and read back with equal fields, a hand-written file charting a table,
// and a VRML export that writes nothing for them.
#include "tests/lib/dg/nodes/DgTextTestTables.h"

#include <fstream>
#include <sstream>

#include "lib/dg/misc/DgWriteVrmlAction.h"
#include "lib/dg/nodes/Dg2dCubeBar.h"
#include "lib/dg/nodes/DgAnchorBar.h"
#include "lib/dg/nodes/DgArcBar.h"
#include "lib/dg/nodes/DgBrancolBar.h"
#include "lib/dg/nodes/DgDiamondBar.h"
#include "lib/dg/nodes/DgDiscBar.h"
#include "lib/dg/nodes/DgFixedGridBar.h"
#include "lib/dg/nodes/DgLineBar.h"
#include "lib/dg/nodes/DgLinkBar.h"
#include "lib/dg/nodes/DgNewTextBar.h"
#include "lib/dg/nodes/DgSphereBar.h"
#include "lib/dg/nodes/DgTextBar3.h"
#include "lib/dg/nodes/DgTextBar3D.h"
#include "tests/lib/dg/support/DgTestSceneText.h"
#include "tests/lib/dg/support/DgTestVrml.h"

namespace {

using Kind = DgTestFeedbackPrimitive;

// One instance of every class, each field away from its default.
std::vector<SoNode*> setUpGlyphs()
{
    // Each node starts with a reference count of zero and nothing here refs it, so the caller has
    // to take a reference or hand the node to a parent.
    Dg2dCubeBar* floorBox = new Dg2dCubeBar;
    floorBox->colors = 4;
    floorBox->heights = 3;
    floorBox->offset.setValue(1, 2, 3);
    floorBox->LODThresholds.set1Value(2, 90);
    floorBox->visThreshold = 2;
    floorBox->defaultColor.setValue(1, 0, 0);
    floorBox->defaultHeight = 3;
    DgAnchorBar* anchor = new DgAnchorBar;
    anchor->LODThreshold = 50;
    anchor->color.setValue(0, 1, 0);
    anchor->axis = 2;
    DgArcBar* arc = new DgArcBar;
    arc->tableIndex = 1;
    arc->origins = 0;
    arc->destinations = 1;
    arc->colors = 2;
    arc->originColor.setValue(1, 1, 0);
    arc->destColor.setValue(0, 1, 1);
    DgDiamondBar* diamond = new DgDiamondBar;
    diamond->colors = "color";
    diamond->sizes = "size";
    diamond->scale = 2;
    diamond->offset.setValue(0, 1, 0);
    diamond->renderCaching = TRUE;
    DgDiscBar* disc = new DgDiscBar;
    disc->heights = 3;
    disc->colors = 4;
    disc->radius = 2;
    disc->LODThreshold = 7;
    disc->defaultHeight = 4;
    disc->defaultColor.setValue(0, 0, 1);
    disc->vScale = 3;
    disc->zeroStyle = DgDiscBar::HIDDEN;
    disc->nullStyle = DgDiscBar::SOLID;
    DgLineBar* line = new DgLineBar;
    const char* names[] = {"a", "b"};
    // The multiple-value string field copies the characters into its own storage, so the local
    // array may go out of scope.
    line->coords.setValues(0, 2, names);
    line->scale = 0.5f;
    DgGridBar* grid = new DgGridBar;
    grid->gridSize.setValue(1, 2, 3);
    grid->color.setValue(1, 0, 1);
    DgFixedGridBar* fixed = new DgFixedGridBar;
    fixed->gridSize.setValue(2, 2, 2);
    fixed->xMin = -1;
    fixed->yMin = -2;
    fixed->zMin = -3;
    fixed->xMax = 1;
    fixed->yMax = 2;
    fixed->zMax = 3;
    DgBrancolBar* brancol = new DgBrancolBar;
    brancol->colors = 4;
    brancol->heights = 3;
    brancol->vScale = 2;
    brancol->zeroStyle = DgBrancolBar::OUTLINE;
    brancol->nullStyle = DgBrancolBar::HIDDEN;
    brancol->LODThresholds.setValue(40);
    DgLinkBar* link = new DgLinkBar;
    link->tableIndex = 1;
    link->origins = 0;
    link->destinations = 1;
    link->colors = 2;
    link->defaultColor.setValue(0, 1, 0);
    link->maxLength = 3;
    link->originColor.setValue(1, 0, 0);
    DgSphereBar* sphere = new DgSphereBar;
    sphere->colors = "color";
    sphere->sizes = "size";
    sphere->scale = 0.5f;
    sphere->offset.setValue(1, 1, 1);
    DgTextBar* text = new DgTextBar;
    text->strings = 4;
    text->rotation = 0.5f;
    text->size = 3;
    text->LODThreshold.set1Value(1, 90);
    text->justification = 2;
    text->color.setValue(1, 1, 1);
    text->offset.setValue(0, 0, 1);
    text->maxWidth = 12;
    DgTextBar3* text3 = new DgTextBar3;
    text3->strings = 4;
    text3->XoffsetIndex = 3;
    text3->ZoffsetIndex = 3;
    text3->justification = 0;
    DgTextBar3D* text3D = new DgTextBar3D;
    text3D->strings = 4;
    // The temporary array lives until the end of this statement, which is long enough because
    // setValues copies the three floats.
    text3D->LODThreshold.setValues(0, 3, std::array<float, 3>{5, 10, 15}.data());
    text3D->justification = 0;
    text3D->maxWidth = 0;
    DgNewTextBar* newText = new DgNewTextBar;
    newText->strings = "label";
    newText->size = 2;
    newText->justification = 2;
    newText->color.setValue(0.5f, 0.5f, 0.5f);
    return {floorBox, anchor, arc, diamond, disc, line, grid, fixed, brancol, link, sphere, text, text3, text3D,
            newText};
}

// Adds nothing of its own: the chart, the feedback capture and the segment checks come from the
// base fixtures, which are built afresh for each test.
class DgGlyphFamilySceneFileTest : public DgGlyphSceneTest {};

// Inventor leaves a field out of the file while it holds its default, so a default value would
// compare equal even if it were never written. The values from setUpGlyphs() make the comparison
// depend on real writing and reading.
TEST_F(DgGlyphFamilySceneFileTest, SetUpInstancesReadBackWithEqualFields)
{
    for (SoNode* node : setUpGlyphs()) {
        // Puts the class name into failure messages, since one loop serves all the classes.
        SCOPED_TRACE(node->getTypeId().getName().getString());
        // Keeps the node alive through writing and comparing; the unref at the end of the pass
        // releases it.
        node->ref();
        const std::string text = dgTestWriteScene(node);
        // The reader returns a separator around what the text held, so the node that was written
        // is expected as its single child.
        SoSeparator* back = dgTestReadScene(text);
        ASSERT_NE(back, nullptr) << text;
        back->ref();
        ASSERT_EQ(back->getNumChildren(), 1) << text;
        EXPECT_EQ(back->getChild(0)->getTypeId(), node->getTypeId());
        EXPECT_EQ(dgTestFieldDifference(node, back->getChild(0)), "") << text;
        back->unref();
        node->unref();
    }
}

// Checks that values parsed from text reach the drawing: box faces are counted as polygons, while
// the text and the anchor are looked up as line segments at known world positions.
TEST_F(DgGlyphFamilySceneFileTest, AHandWrittenChartOfTextAndFloorBoxesDraws)
{
    // The glyphs read from a file, put into a chart made in code (a chart's
    // glyphs are never in files).
    const char* text =
        "#Inventor V2.1 ascii\n"
        "Separator {\n"
        "  Dg2dCubeBar { heights 3 defaultColor 1 0 0 LODThresholds [ 100, 200 ] }\n"
        "  DgTextBar3 { strings 4 size 9 justification 0 XoffsetIndex 3 }\n"
        "  DgAnchorBar { axis 0 color 0 1 0 }\n"
        "}\n";
    SoSeparator* glyphs = dgTestReadScene(text);
    ASSERT_NE(glyphs, nullptr);
    glyphs->ref();
    ASSERT_EQ(glyphs->getNumChildren(), 3);
    std::vector<DgBar*> bars;
    // The casts, and the use of bars[0] to bars[2] below, follow the order in the text: floor box,
    // text, anchor. Reordering the text means changing these indices too.
    for (int i = 0; i < 3; i++) bars.push_back(static_cast<DgBar*>(glyphs->getChild(i)));
    EXPECT_EQ(static_cast<DgAnchorBar*>(bars[2])->axis.getValue(), 0);
    // The fixture's view is ten units high, which would put x = 5, an end of a segment checked
    // below, on the edge of the image. Twenty units show -10 to 10.
    _scene.camera()->height = 20.0f;
    // chart() takes a single glyph, so the text and the anchor are added to the same chart's bars
    // afterwards, before anything is drawn.
    chart(dgTextTestTable({{{1, 0, 0}, ".", 8}, {{3, 2, 0}, ".", 1}}), bars[0]);
    _set.chart->bars.set1Value(1, bars[1]);
    _set.chart->bars.set1Value(2, bars[2]);
    draw(Kind::POLYGON);
    // 20 is 2 boxes x 5 faces x 2 polygons a face; the text and the anchors add no polygons to the
    // count.
    EXPECT_EQ(_feedback.count(Kind::POLYGON), 20);            // two boxes, five faces each
    EXPECT_TRUE(hasSegment(SbVec3f(4, 2, 0), SbVec3f(5, 2, 0)));  // the first dot, 2 along x
    // With axis 0 the anchor runs along x: from the second row at x = 3 to x = 1, where the first
    // row lies, with y and z unchanged.
    EXPECT_TRUE(hasSegment(SbVec3f(3, 2, 0), SbVec3f(1, 2, 0)));  // the second row's anchor
    // Gives up the separator's hold on the glyphs; the chart's bars field still refers to them
    // until the scene goes.
    glyphs->unref();
}

// Puts the full set of glyphs into one chart and exports the whole scene, so output from a single
// class would be enough to fail the test.
TEST_F(DgGlyphFamilySceneFileTest, TheVrmlExportWritesNothingForThem)
{
    std::vector<SoNode*> glyphs = setUpGlyphs();
    std::vector<DgBar*> bars;
    // The static cast is unchecked and relies on each class in setUpGlyphs() deriving from DgBar.
    for (SoNode* g : glyphs) bars.push_back(static_cast<DgBar*>(g));
    DvTable* table = dgTextTestTable({{{0, 0, 0}, "a", 1}, {{1, 1, 1}, "b", 2}});
    // This test doesn't go through chart(), so _table stays null and TearDown() releases nothing;
    // the reference is taken and given back here.
    table->ref();
    DgTestChart set = dgTestChart(table, bars, 0, 1, 2);
    // A scene of its own, without the GL probes and feedback nodes that chart() would add around
    // the glyphs.
    DgTestScene scene(10.0f);
    scene.add(set.group);
    const std::string path = ::testing::TempDir() + "dg_glyph_family_vrml_test.wrl";
    {
        // The inner block ends the action first and then the stream, which flushes and closes the
        // file before it is opened for reading.
        std::ofstream out(path);
        DgWriteVrmlAction vrml(out);
        vrml.apply(scene.root());
    }
    std::ifstream in(path);
    std::stringstream written;
    written << in.rdbuf();
    // The comparison covers the whole file, so not even a header may be written.
    EXPECT_EQ(written.str(), "");
    std::remove(path.c_str());
    table->unref();
}

}  // namespace
