// Scene paths to data paths and back, through a small group node that
// stands for one data path entry (a table, or a row of the table above).
#include <gtest/gtest.h>

#include <Inventor/SoPath.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/lists/SoPathList.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSeparator.h>

#include "lib/dv/misc/DvName.h"
#include "lib/dv/misc/DvPath.h"
#include "lib/dv/tables/DvTableRowPathEntry.h"
#include "tests/lib/dg/misc/DgMiscTestInit.h"
#include "tests/lib/dg/support/DgTestTables.h"

// Coin's node macros define a field-data accessor that test-local node
// classes never call.
#pragma GCC diagnostic ignored "-Wunused-function"

namespace {

// A group standing for one entry; it counts its visits.
class DgPathProbe : public SoGroup {
    SO_NODE_HEADER(DgPathProbe);

public:
    static void initClass()
    {
        if (getClassTypeId() != SoType::badType()) return;
        SO_NODE_INIT_CLASS(DgPathProbe, SoGroup, "Group");
        DgSoPathToDvPathAction::addMethod(getClassTypeId(), soPathToDvPathCB);
        DgDvPathToSoPathAction::addMethod(getClassTypeId(), dvPathToSoPathCB);
    }
    DgPathProbe() { SO_NODE_CONSTRUCTOR(DgPathProbe); }
    void setEntry(DvPathEntry* entry)
    {
        entry->ref();
        if (_entry) _entry->unref();
        _entry = entry;
    }
    static int visits;

protected:
    ~DgPathProbe() override
    {
        if (_entry) _entry->unref();
    }

private:
    static void soPathToDvPathCB(SoAction* a, SoNode* n)
    {
        visits++;
        static_cast<DgSoPathToDvPathAction*>(a)->addToPath(static_cast<DgPathProbe*>(n)->_entry);
        static_cast<SoGroup*>(n)->SoGroup::doAction(a);
    }
    static void dvPathToSoPathCB(SoAction* a, SoNode* n)
    {
        visits++;
        auto* action = static_cast<DgDvPathToSoPathAction*>(a);
        DvPathEntry* wanted = action->getDvPath()->getEntry(action->getCurIndex());
        if (wanted == static_cast<DgPathProbe*>(n)->_entry && action->incIndexCheck()) {
            action->setTerminated(TRUE);
            return;
        }
        static_cast<SoGroup*>(n)->SoGroup::doAction(a);
    }

    DvPathEntry* _entry = nullptr;
};
SO_NODE_SOURCE(DgPathProbe);
int DgPathProbe::visits = 0;

class DgPathActionsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dgMiscTestInit();
        DgPathProbe::initClass();
    }
    void SetUp() override
    {
        _table = dgTestDataTable({{"a", 1.0}, {"b", 2.0}});
        _row = new DvTableRowPathEntry(1);
        _root = new SoSeparator;
        _root->ref();
        _root->addChild(new SoCube);
        SoGroup* plain = new SoGroup;
        _tableNode = new DgPathProbe;
        _tableNode->setEntry(_table);
        _rowNode = new DgPathProbe;
        _rowNode->setEntry(_row);
        _tableNode->addChild(new SoCube);
        _tableNode->addChild(_rowNode);
        _rowNode->addChild(new SoCube);
        plain->addChild(_tableNode);
        _root->addChild(plain);
        DgPathProbe::visits = 0;
    }
    void TearDown() override { _root->unref(); }

    // A path from the root to node (found by search).
    SoPath* pathTo(SoNode* node)
    {
        SoSearchAction search;
        search.setNode(node);
        search.apply(_root);
        SoPath* path = search.getPath()->copy();
        path->ref();
        return path;
    }

    DvTable* _table = nullptr;
    DvTableRowPathEntry* _row = nullptr;
    SoSeparator* _root = nullptr;
    DgPathProbe* _tableNode = nullptr;
    DgPathProbe* _rowNode = nullptr;
};

TEST_F(DgPathActionsTest, SceneToDataCollectsEntriesHeadToTail)
{
    SoPath* path = pathTo(_rowNode->getChild(0));
    DgSoPathToDvPathAction action;
    action.apply(path);
    DvPath* dv = action.getDvPath();
    ASSERT_NE(dv, nullptr);
    ASSERT_EQ(dv->getLength(), 2u);
    EXPECT_EQ(dv->getEntry(0), _table);
    EXPECT_EQ(dv->getEntry(1), _row);
    path->unref();

    // Through toolkit groups only: an empty path, not null.
    SoPath* plainPath = pathTo(_root->getChild(0));
    action.apply(plainPath);
    ASSERT_NE(action.getDvPath(), nullptr);
    EXPECT_EQ(action.getDvPath()->getLength(), 0u);
    plainPath->unref();

    // Applied to a node or a path list: null, and no node method runs.
    DgPathProbe::visits = 0;
    action.apply(_root);
    EXPECT_EQ(action.getDvPath(), nullptr);
    SoPathList list;
    list.append(pathTo(_rowNode));
    list[0]->unref();
    action.apply(list);
    EXPECT_EQ(action.getDvPath(), nullptr);
    EXPECT_EQ(DgPathProbe::visits, 0);
}

TEST_F(DgPathActionsTest, DataToSceneFindsTheMatchingNodes)
{
    DvPath* dv = new DvPath;
    dv->addEntry(_table);
    dv->addEntry(_row);
    DgDvPathToSoPathAction action;
    action.setDvPath(dv);
    action.apply(_root);
    SoPath* first = action.getSoPath();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getTail(), _rowNode);
    EXPECT_EQ(first->getHead(), _root);
    EXPECT_EQ(first->getLength(), 4);
    first->ref();
    action.apply(_root);
    SoPath* second = action.getSoPath();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(*second == *first);
    EXPECT_EQ(first->getRefCount(), 1);  // the action let go of it
    first->unref();

    // A new data path drops the result at once.
    DvPath* one = new DvPath;
    one->addEntry(_table);
    action.setDvPath(one);
    EXPECT_EQ(action.getSoPath(), nullptr);
    action.apply(_root);
    ASSERT_NE(action.getSoPath(), nullptr);
    EXPECT_EQ(action.getSoPath()->getTail(), _tableNode);
    EXPECT_EQ(action.getCurIndex(), 1u);

    // Nothing to match: empty path, no path, or an entry no node stands for.
    action.setDvPath(new DvPath);
    action.apply(_root);
    EXPECT_EQ(action.getSoPath(), nullptr);
    action.setDvPath(nullptr);
    action.apply(_root);
    EXPECT_EQ(action.getSoPath(), nullptr);
    DvPath* other = new DvPath;
    other->addEntry(dgTestDataTable({{"c", 1.0}}));
    action.setDvPath(other);
    action.apply(_root);
    EXPECT_EQ(action.getSoPath(), nullptr);
}

TEST_F(DgPathActionsTest, CallsOutsideATraversalStop)
{
    DgSoPathToDvPathAction toData;
    EXPECT_DEATH(toData.addToPath(_row), "_dvPath");
    DgDvPathToSoPathAction toScene;
    EXPECT_DEATH(toScene.incIndexCheck(), "_dvPath");
}

}  // namespace
