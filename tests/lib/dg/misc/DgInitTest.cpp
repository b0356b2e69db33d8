// The start-up registrar: every class of the registration table is
// registered in order under its parent, concrete ones can be made by name
// and abstract ones not, and the library's elements travel in every action
// that meets its nodes.
#include <gtest/gtest.h>

#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "lib/dg/misc/DgBoxHighlightRenderAction.h"
#include "lib/dg/misc/DgWriteVrmlAction.h"
#include "lib/dg/nodes/DgGeography.h"
#include "lib/dg/nodes/DgLocateHighlight.h"
#include "lib/dv/misc/DvPath.h"
#include "lib/dv/tables/DvTableList.h"
#include "tests/lib/dg/misc/DgMiscTestInit.h"
#include "tests/lib/dg/support/DgTestOffscreen.h"
#include "tests/lib/dg/support/DgTestTables.h"

namespace {

// The registration table the library must follow, written out here rather
// than read from the registrar: one row per group of classes, in order.
// Parents are type names (the toolkit's own for its classes); "instance"
// says whether the type can be created by name.
struct TableRow {
    int row;
    std::vector<const char*> classes;
    const char* parent;
    bool instance;
};

const std::vector<TableRow> kTable = {
    {1, {"DgSoPathToDvPathAction", "DgDvPathToSoPathAction"}, "SoAction", false},
    {2, {"DgBoxHighlightRenderAction"}, "SoGLRenderAction", false},
    {3, {"DgWriteVrmlAction"}, "SoCallbackAction", false},
    {4, {"DgBarChartDetail", "DgGraphBaseDetail", "DgNewHierarchyDetail", "DgSpotlightDetail"}, "SoDetail", false},
    {5, {"DgArtificialPerspectiveElement", "DgLayoutElement", "DgLODElement", "DgTableElement",
         "DgTableSummaryElement"}, "SoReplacedElement", true},
    {6, {"DgMFBar"}, "MField", true},
    {7, {"DgSFTable"}, "SField", true},
    {8, {"DgMFTable"}, "MField", true},
    {9, {"DgSFTableRow", "DgSFGraphic", "DgSFHierarchy"}, "SField", true},
    {10, {"DgConvertMFFloatToSFVec3f", "DgConvertSFVec3fToMFFloat", "DgConvertMFFloatToMFVec3f",
          "DgConvertMFVec3fToMFFloat", "DgConvertMFSFTable"}, "FieldConverter", true},
    {11, {"DgBar"}, "Node", false},
    {12, {"Dg2dCubeBar", "DgAnchorBar", "DgArcBar", "DgBeamBar", "DgCubeBar", "DgDiamondBar", "DgDiscBar",
          "DgSplatBar", "DgPieBar", "DgCakeBar", "DgLineBar", "DgGridBar"}, "DgBar", true},
    {13, {"DgFixedGridBar"}, "DgGridBar", true},
    {14, {"DgBrancolBar", "DgLinkBar", "DgSphereBar", "DgTextBar"}, "DgBar", true},
    // The three-offset text glyph derives from the text glyph (the field
    // data follows the C++ parent), not straight from the bar.
    {14, {"DgTextBar3"}, "DgTextBar", true},
    {14, {"DgTextBar3D", "DgNewTextBar"}, "DgBar", true},
    {15, {"DgBarChart"}, "Node", false},
    {16, {"DgScatterChart", "DgGridChart"}, "DgBarChart", true},
    {17, {"Dg2dGridChart"}, "DgBarChart", false},
    {18, {"Dg2dFilledChart"}, "Dg2dGridChart", true},
    {19, {"DgBrancolChart"}, "Dg2dFilledChart", true},
    {20, {"Dg2dSparseChart"}, "Dg2dGridChart", true},
    {21, {"DgLayout"}, "Group", false},
    {22, {"DgAxisLayout"}, "DgLayout", false},
    {23, {"DgRectangularLayout", "DgCylindricalLayout", "DgSphericalLayout"}, "DgAxisLayout", true},
    {24, {"DgShapeSet"}, "Node", false},
    {25, {"DgSimpleShapeSet"}, "DgShapeSet", false},
    {26, {"DgCubeSet"}, "DgSimpleShapeSet", true},
    // A set member made by name (from a scene file) would belong to no set.
    {27, {"DgSetMember"}, "Node", false},
    {28, {"DgMesh"}, "Node", false},
    {29, {"DgAxisMesh"}, "DgMesh", false},
    {30, {"DgRectangularMesh", "DgCylindricalMesh", "DgSphericalMesh"}, "DgAxisMesh", true},
    {32, {"DgSkyGroundKit"}, "BaseKit", true},
    {33, {"DgGraphic"}, "Node", true},
    {34, {"DgGraphBase"}, "DgGraphic", true},
    {35, {"DgFixedGrid"}, "Node", true},
    {36, {"DgArtificialPerspective"}, "Scale", true},
    {37, {"DgCell"}, "Node", true},
    {38, {"DgCube", "DgSphere"}, "Shape", true},
    {39, {"DgSplat"}, "Shape", false},
    {40, {"DgSplatConstant", "DgSplatLinear", "DgSplatGaussian", "DgSplatTexture"}, "DgSplat", true},
    {41, {"DgPie", "DgCake"}, "Shape", true},
    {42, {"DgSimplePie"}, "DgPie", true},
    {43, {"DgGeography"}, "Node", true},
    {44, {"DgNewHierarchy"}, "Node", true},
    {45, {"DgNewHierarchyPathEntry"}, "Group", true},
    {46, {"DgLocateHighlight"}, "Group", true},
    {47, {"DgLOD"}, "Node", true},
    {48, {"DgSpotlight"}, "Group", true},
    {49, {"DgHierarchySpotlight"}, "DgSpotlight", true},
    // Mark flags without a camera to place them by are of no use: only the
    // landscape makes them.
    {50, {"DgMarkFlag"}, "Node", false},
    {51, {"DgHierarchyMarkFlag"}, "DgMarkFlag", false},
    {52, {"DgTable", "DgTableSummary"}, "Node", true},
};
// Row 31: the toolkit's node kits start between the meshes and the kit.
constexpr int kNodeKitRow = 31;

TEST(DgInitTest, RegistersTheTableInOrderUnderEachParent)
{
    DgInit::init();
    DgInit::init();  // a second run changes nothing
    int lastKey = -1;
    int lastRow = 0;
    SoType nodeKits = SoType::fromName("BaseKit");
    ASSERT_NE(nodeKits, SoType::badType());
    for (const TableRow& row : kTable) {
        for (const char* name : row.classes) {
            SCOPED_TRACE(std::string("row ") + std::to_string(row.row) + ": " + name);
            SoType type = SoType::fromName(name);
            // The foundation's own classes are always there; the node
            // classes of the glyph, chart and landscape subsystems join as
            // they are written.
            if (row.row <= 10 || row.row == 43 || row.row == 46) {
                ASSERT_NE(type, SoType::badType());
            }
            if (type == SoType::badType()) continue;
            EXPECT_EQ(type.getParent(), SoType::fromName(row.parent))
                << type.getParent().getName().getString();
            EXPECT_EQ(bool(type.canCreateInstance()), row.instance);
            if (row.instance && type.canCreateInstance() && type.isDerivedFrom(SoNode::getClassTypeId())) {
                SoNode* node = static_cast<SoNode*>(type.createInstance());
                ASSERT_NE(node, nullptr);
                node->ref();
                EXPECT_EQ(node->getTypeId(), type);
                node->unref();
            }
            // In the table's order, row by row and left to right.
            EXPECT_GT(type.getKey(), lastKey);
            if (lastRow < kNodeKitRow && row.row > kNodeKitRow) {
                EXPECT_GT(nodeKits.getKey(), lastKey);
                EXPECT_GT(type.getKey(), nodeKits.getKey());
            }
            lastKey = type.getKey();
            lastRow = row.row;
        }
    }
}

// Sets a table array and summary row; records what the next node sees.
struct ElementProbe {
    const DvTable* tables[1] = {nullptr};
    DvTable* table = nullptr;
    std::set<std::string> seenIn;

    static void set(void* data, SoAction* action)
    {
        ElementProbe* p = static_cast<ElementProbe*>(data);
        SoNode* node = action->getCurPathTail();
        DgTableElement::set(action->getState(), node, p->tables, 1);
        DgTableSummaryElement::set(action->getState(), node, p->table, 0);
        DgLODElement::set(action->getState(), node, nullptr);
        DgLayoutElement::set(action->getState(), node, nullptr);
    }
    static void read(void* data, SoAction* action)
    {
        ElementProbe* p = static_cast<ElementProbe*>(data);
        const DvTableRow* row = DgTableSummaryElement::get(action->getState());
        if (DgTableElement::get(action->getState(), 0) == p->table && row &&
            row->getTable() == p->table)
            p->seenIn.insert(action->getTypeId().getName().getString());
    }
};

TEST(DgInitTest, EveryActionCarriesTheElementsOverEveryNode)
{
    ASSERT_TRUE(DgTestOffscreen::init());
    DgInit::init();

    ElementProbe probe;
    probe.table = dgTestDataTable({{"a", 1.0}});
    probe.table->ref();
    probe.tables[0] = probe.table;

    SoSeparator* root = new SoSeparator;
    root->ref();
    SoOrthographicCamera* camera = new SoOrthographicCamera;
    camera->position.setValue(0.0f, 0.0f, 10.0f);
    camera->height = 10.0f;
    root->addChild(camera);
    SoCallback* setter = new SoCallback;
    setter->setCallback(ElementProbe::set, &probe);
    root->addChild(setter);
    SoCallback* reader = new SoCallback;
    reader->setCallback(ElementProbe::read, &probe);

    // Every concrete library node, the map with one square region.
    DgLocateHighlight* highlight = new DgLocateHighlight;
    root->addChild(highlight);
    DgGeography* geo = new DgGeography;
    DvTableList* gfx = new DvTableList;
    gfx->addTable(dgTestGfxTable({{"a", dgTestSquare(0.0f, 0.0f, 4.0f), "", {}}}));
    geo->setGfxTableList(gfx);
    geo->setDataKeywordsColumn(0);
    geo->setDataHeightsColumn(1);
    geo->setDataTable(dgTestDataTable({{"a", 1.0}}));
    highlight->addChild(geo);
    highlight->addChild(reader);

    DgTestImage image;
    ASSERT_TRUE(DgTestOffscreen::render(root, 64, 64, image));
    EXPECT_GT(image.count(0x000000, 0), 0);
    EXPECT_LT(image.count(0x000000, 0), 64 * 64);  // the map drew

    SbViewportRegion region(64, 64);
    SoRayPickAction pick(region);
    pick.setPoint(SbVec2s(32, 32));
    pick.apply(root);
    ASSERT_NE(pick.getPickedPoint(), nullptr);
    EXPECT_NE(pick.getPickedPoint()->getPath()->containsNode(geo), FALSE);

    SoGetBoundingBoxAction bbox(region);
    bbox.apply(root);
    EXPECT_FALSE(bbox.getBoundingBox().isEmpty());
    SoCallbackAction callback;
    callback.apply(root);
    DgBoxHighlightRenderAction box(region);
    {
        DgTestGLContext context(64, 64);
        ASSERT_TRUE(context.isValid());
        box.apply(root);
    }
    std::ofstream devnull("/dev/null");
    DgWriteVrmlAction vrml(devnull);
    vrml.apply(root);
    SoPath* path = new SoPath(root);
    path->ref();
    path->append(highlight);
    DgSoPathToDvPathAction toData;
    toData.apply(path);  // plain nodes are passed over silently
    ASSERT_NE(toData.getDvPath(), nullptr);
    EXPECT_EQ(toData.getDvPath()->getLength(), 0u);
    path->unref();

    std::set<std::string> expected = {"SoGLRenderAction", "SoRayPickAction",
                                      "SoGetBoundingBoxAction", "SoCallbackAction",
                                      "DgBoxHighlightRenderAction", "DgWriteVrmlAction"};
    EXPECT_EQ(probe.seenIn, expected);
    root->unref();
    probe.table->unref();
}

}  // namespace
