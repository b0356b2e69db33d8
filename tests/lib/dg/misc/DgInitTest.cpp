// The start-up registrar: every node class of its table is registered under
// its parent, concrete ones can be made by name and abstract ones not, and
// the library's elements travel in every action that meets its nodes.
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

TEST(DgInitTest, TableRegistersEveryClassUnderItsParent)
{
    DgInit::init();
    DgInit::init();  // a second run changes nothing
    int n = 0;
    const DgInitNodeClass* table = DgInit::nodeClasses(n);
    ASSERT_GT(n, 0);
    std::set<std::string> seen;
    for (int i = 0; i < n; i++) {
        std::string name = table[i].name;
        if (name == "SoNodeKit") continue;
        SCOPED_TRACE(name);
        EXPECT_TRUE(seen.insert(name).second);
        SoType type = SoType::fromName(name.c_str());
        ASSERT_NE(type, SoType::badType());
        EXPECT_EQ(type.getParent(), SoType::fromName(table[i].parentName));
        EXPECT_EQ(bool(type.canCreateInstance()), table[i].concrete);
        if (table[i].concrete) {
            SoNode* node = static_cast<SoNode*>(type.createInstance());
            ASSERT_NE(node, nullptr);
            node->ref();
            EXPECT_EQ(node->getTypeId(), type);
            node->unref();
        }
    }
    // Classes registered under library classes exist before their children.
    EXPECT_TRUE(SoType::fromName("DgGraphBase").isDerivedFrom(SoType::fromName("DgGraphic")));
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
