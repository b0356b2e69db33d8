// The glyph, chart, shape, level-of-detail and table classes in scene
// files: set-up instances written and read back with equal fields (the
// fields holding tables, rows or glyphs print nothing), a hand-written
// file drawn and bounded where expected, and a VRML export that writes
// nothing for them.
#include "tests/lib/dg/nodes/DgGlyphTestUtil.h"

#include <Inventor/actions/SoGetBoundingBoxAction.h>

#include <fstream>
#include <sstream>

#include "lib/dg/misc/DgWriteVrmlAction.h"
#include "lib/dg/nodes/DgBeamBar.h"
#include "lib/dg/nodes/DgCube.h"
#include "lib/dg/nodes/DgLOD.h"
#include "lib/dg/nodes/DgSphere.h"
#include "lib/dg/nodes/DgTableSummary.h"
#include "lib/dv/tables/DvTableRow.h"
#include "tests/lib/dg/support/DgTestSceneText.h"
#include "tests/lib/dg/support/DgTestVrml.h"

namespace {

// Side in pixels of the square render. The hand-written file's camera is 10 units high, so 100 /
// 10 gives 10 pixels a unit, and the pixel checks below hold only while both numbers stay as they
// are.
constexpr int kSize = 100;

// Adds nothing to DgChartTest, whose suite set-up readies the offscreen display and then the node
// classes before a test makes or reads a node; without a display the tests are skipped.
class DgChartSceneFileTest : public DgChartTest {};

// Takes each node through a round trip: written to text, read into a new root, then compared field
// by field with the node it came from. A new field on one of these classes is best given a value
// here too.
TEST_F(DgChartSceneFileTest, SetUpInstancesReadBackWithEqualFields)
{
    // The table and the row on the stack are made before the nodes that refer to them and outlast
    // the loop that releases those nodes.
    DvTable* table = dgChartTestTable({{0, 0, 0, 1, {1, 0, 0}}});
    table->ref();
    DvTableRow row(table, 0);

    DgCubeBar* cubeBar = dgChartTestCubeBar(2.5f);
    cubeBar->offset.setValue(1, 2, 3);
    cubeBar->visThreshold = 4.0f;
    // Index 2 sets the third threshold alone, so the written field mixes values set here with ones
    // that were not.
    cubeBar->LODThresholds.set1Value(2, 90.0f);
    DgBeamBar* beam = new DgBeamBar;
    beam->colors = "color";
    beam->heights = "size";
    beam->defaultHeight = 2.0f;
    beam->scale = 0.5f;
    beam->nullDisplayColumn = "x";
    beam->base = 0.25f;
    beam->offset.setValue(0, 1, 0);
    DgScatterChart* chart = new DgScatterChart;
    // The chart shares the cube glyph that is also written by itself, as the cell below shares the
    // beam glyph. Both glyphs come first in the loop and are unreferenced there, so the holder's
    // field has to keep them alive until the holder's own turn.
    chart->bars.setValue(cubeBar);
    chart->nullPosition.setValue(1, 1, 1);
    chart->showNullPosition = TRUE;
    chart->tableIndex = 2;
    chart->xPosition = 0;
    chart->zPosition = 2;
    chart->positionFactor.setValue(2, 3, 4);
    chart->positionOffset.setValue(-1, -2, -3);
    DgCube* cube = new DgCube;
    cube->width = 2.0f;
    // A negative height is kept as it is, sign included; the next test shows what it does to the
    // shape.
    cube->height = -2.0f;
    cube->depth = 0.5f;
    cube->position.setValue(0, 1, 0);
    DgSphere* sphere = new DgSphere;
    sphere->radius = 3.0f;
    sphere->position.setValue(1, 2, 3);
    DgTable* tableNode = new DgTable;
    tableNode->tables.setValue(table);
    DgTableSummary* summary = new DgTableSummary;
    summary->tableSummary.setValue(&row);
    DgCell* cell = new DgCell;
    cell->bars.setValue(beam);

    for (SoNode* node : std::vector<SoNode*>{cubeBar, beam, chart, cube, sphere, new DgLOD, tableNode, summary, cell}) {
        // A new node starts with a count of zero, so it is held before an action is applied to it
        // and freed by the matching unref at the end of the pass.
        node->ref();
        const std::string text = dgTestWriteScene(node);
        SoSeparator* back = dgTestReadScene(text);
        ASSERT_NE(back, nullptr) << text;
        back->ref();
        // The reader returns a separator around the file's nodes; exactly one child must be there
        // before child 0 is compared.
        ASSERT_EQ(back->getNumChildren(), 1) << text;
        // An empty string means no field differs; otherwise the text names the difference and the
        // written scene is printed with it.
        EXPECT_EQ(dgTestFieldDifference(node, back->getChild(0)), "") << text;
        back->unref();
        node->unref();
    }
    table->unref();
}

TEST_F(DgChartSceneFileTest, AHandWrittenFileDrawsAndBoundsItsShapes)
{
    // BASE_COLOR turns lighting off, so pixels can be compared with exact colours. The translation
    // follows the cube and moves the sphere alone. With height -2 from y 1 the cube reaches down
    // to y -1, so position marks one end of its height and not its centre.
    const char* text =
        "#Inventor V2.1 ascii\n"
        "Separator {\n"
        "  OrthographicCamera { position 0 0 10 height 10 }\n"
        "  LightModel { model BASE_COLOR }\n"
        "  DgLOD {}\n"
        "  BaseColor { rgb 1 0 0 }\n"
        "  DgCube { height -2 position 0 1 0 }\n"
        "  Translation { translation 3 0 0 }\n"
        "  BaseColor { rgb 0 0 1 }\n"
        "  DgSphere { radius 0.5 }\n"
        "}\n";
    SoSeparator* root = dgTestReadScene(text);
    ASSERT_NE(root, nullptr);
    root->ref();
    DgTestImage image;
    ASSERT_TRUE(DgTestOffscreen::render(root, kSize, kSize, image));
    // 10 pixels a unit, the origin at the centre.
    EXPECT_EQ(image.at(50, 50 - 8), 0xFF0000u);  // inside the cube, below its position
    EXPECT_EQ(image.at(50, 50 + 8), 0xFF0000u);
    EXPECT_EQ(image.at(50, 50 + 12), 0u);        // above its top
    EXPECT_EQ(image.at(80, 50), 0x0000FFu);      // the sphere at x 3
    SoGetBoundingBoxAction bbox(SbViewportRegion(kSize, kSize));
    bbox.apply(root);
    const SbBox3f box = bbox.getBoundingBox();
    // The cube gives x -0.5 to 0.5 and y -1 to 1; the sphere of radius 0.5 at x 3 carries the
    // maximum x to 3.5. Both reach 0.5 either way in z.
    EXPECT_TRUE(dgNear(box.getMin(), SbVec3f(-0.5f, -1.0f, -0.5f)));
    EXPECT_TRUE(dgNear(box.getMax(), SbVec3f(3.5f, 1.0f, 0.5f)));
    root->unref();
}

// Puts both glyphs under a chart with two rows, and a cube and a sphere beside it, so that an
// empty export cannot come from an empty scene.
TEST_F(DgChartSceneFileTest, TheVrmlExportWritesNothingForTheseClasses)
{
    DvTable* table = dgChartTestTable({{0, 0, 0, 1, {1, 0, 0}}, {2, 0, 0, 1, {0, 1, 0}}});
    table->ref();
    DgBeamBar* beam = new DgBeamBar;
    beam->colors = "color";
    DgTestChart set = dgTestChart(table, {dgChartTestCubeBar(), beam}, 0, 1, 2);
    DgTestScene scene(10.0f);
    scene.add(set.group);
    scene.add(new DgCube);
    scene.add(new DgSphere);
    const std::string path = ::testing::TempDir() + "dg_chart_vrml_test.wrl";
    {
        // The inner block ends the action first and then the stream, which flushes and closes the
        // file before it is read back below.
        std::ofstream out(path);
        DgWriteVrmlAction vrml(out);
        vrml.apply(scene.root());
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "");
    std::vector<DgTestVrmlInstance> instances;
    std::string error;
    // Empty text is valid input to the parser: it succeeds and yields no instances.
    EXPECT_TRUE(dgTestParseVrml(text.str(), instances, error)) << error;
    EXPECT_TRUE(instances.empty());
    std::remove(path.c_str());
    table->unref();
}

TEST_F(DgChartSceneFileTest, VrmlParseBackResolvesPrototypesAndFragments)
{
    // What a glyph's export looks like: prototypes declared outside the
    // file, one of them named by a fragment, instances nested in a field.
    const std::string text =
        "EXTERNPROTO Pie [\n\texposedField SFVec3f height\n\texposedField MFNode slices\n] "
        "\"protos/pies/PieProto.wrl#Pie\"\n\n"
        "EXTERNPROTO Slice [\n\texposedField SFFloat prob\n\texposedField SFColor color\n] "
        "\"protos/pies/SliceProto.wrl#Slice\"\n\n"
        "Transform {\n  translation 1 2 3\n  children Pie {\n    height 1 2 1\n"
        "    slices [ Slice { prob 0.25 color 1 0 0 } Slice { prob 0.75 color 0 1 0 } ]\n  }\n}\n";
    std::vector<DgTestVrmlInstance> instances;
    std::string error;
    ASSERT_TRUE(dgTestParseVrml(text, instances, error)) << error;
    // One Pie and two Slices; Transform is a built-in node and does not count. The instances stand
    // in file order, a parent before those nested in its fields, and their values are kept as
    // text.
    ASSERT_EQ(instances.size(), 3u);
    EXPECT_EQ(instances[0].proto, "Pie");
    EXPECT_EQ(instances[0].fields["height"], "1 2 1");
    EXPECT_EQ(instances[1].proto, "Slice");
    EXPECT_EQ(instances[1].fields["prob"], "0.25");
    EXPECT_EQ(instances[2].fields["color"], "0 1 0");
    // Without an EXTERNPROTO for it, Pie is an unknown name and the parse fails.
    EXPECT_FALSE(dgTestParseVrml("Transform { children [ Pie {} ] }", instances, error));
}

}  // namespace
