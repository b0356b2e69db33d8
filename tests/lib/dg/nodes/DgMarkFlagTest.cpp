// Mark flags and location states over a landscape: the flag below the
// saved camera or the located block, hidden, lost, following the scene,
// its width under the perspective; the camera put back by the deepest
// offset left; a read state with the perspective taken out.
#include "tests/lib/dg/nodes/DgLandscapeTestUtil.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>

#include <memory>
#include <string>

#include "lib/dg/misc/DgHierarchyLocationState.h"
#include "lib/dg/nodes/DgArtificialPerspective.h"
#include "lib/dg/nodes/DgHierarchyMarkFlag.h"
#include "lib/dg/nodes/DgMarkFlag.h"
#include "lib/dv/misc/DvPath.h"
#include "tests/lib/dg/support/DgTestPick.h"

namespace {

// Flags are placed over a small landscape and judged by the bounding box they give. The fixture
// puts camera, artificial perspective and landscape under one root in that order, so a bounding
// box action on the root lays the landscape out under that perspective. Tests change the hierarchy
// or a layout field, run bounds on the root again, then ask the flag or its location state; the
// answer depends on that traversal coming first. The last test restores a location state from text
// and needs no flag.
class DgMarkFlagTest : public DgLandscapeTest {
protected:
    void SetUp() override
    {
        DgLandscapeTest::SetUp();
        // A skip inside the base SetUp returns from that function alone, so it has to be asked for
        // here before the members are used.
        if (IsSkipped()) return;
        _camera = new SoPerspectiveCamera;
        _camera->ref();
        _camera->position.setValue(0.0f, 5.0f, 10.0f);
        _perspective = new DgArtificialPerspective;
        _perspective->setCamera(_camera);
        _root = new SoSeparator;
        _root->ref();
        _root->addChild(_camera);
        _root->addChild(_perspective);
        _root->addChild(_land);
        _land->setCamera(_camera);
        _template->margin = 2.0f;
        _land->labelFontSize = 0.0f;
        show({});
        bounds(_root);
    }
    void TearDown() override
    {
        // Both pointers are still null if SetUp returned early on a skip.
        if (_root) _root->unref();
        if (_camera) _camera->unref();
        DgLandscapeTest::TearDown();
    }
    SbBox3f flagBox(SoNode* flag)
    {
        // The action starts at the flag itself, so nothing else under the root, the perspective
        // included, acts on the box.
        SoGetBoundingBoxAction action(SbViewportRegion(100, 100));
        action.apply(flag);
        return action.getBoundingBox();
    }
    // (hierarchy, leaf) as a data path.
    DvPath* leafPath(DvHierarchyTable* leaf)
    {
        // Returned without a reference: the caller takes one before handing the path on and drops
        // it once the state is made.
        DvPath* path = new DvPath(2);
        path->addEntry(_h);
        path->addEntry(leaf);
        return path;
    }

    SoPerspectiveCamera* _camera = nullptr;
    DgArtificialPerspective* _perspective = nullptr;
    SoSeparator* _root = nullptr;
};

TEST_F(DgMarkFlagTest, WithoutAPathTheFlagStandsBelowTheSavedCamera)
{
    SoSeparator* scene = new SoSeparator;
    scene->ref();
    _camera->position.setValue(3.0f, 5.0f, 7.0f);
    DgLocationState state(nullptr, scene, _camera);
    DgMarkFlag* flag = new DgMarkFlag(&state, _h, scene);
    flag->ref();
    SbBox3f box = flagBox(flag);
    // Default geometry: a 5-unit pole and a 1 x 1 flag whose free edge is 1 back.
    EXPECT_TRUE(dgNear(box.getMin(), SbVec3f(3.0f, 0.0f, 6.0f)));
    EXPECT_TRUE(dgNear(box.getMax(), SbVec3f(4.0f, 5.0f, 7.0f)));
    // The flag point is the foot of the pole, at the camera's x and z with its height of 5
    // replaced by 0.
    EXPECT_TRUE(dgNear(flag->getFlagPoint(), SbVec3f(3.0f, 0.0f, 7.0f)));

    flag->hideFlag = TRUE;
    EXPECT_TRUE(flagBox(flag).isEmpty());
    EXPECT_FALSE(flag->isVisible());
    flag->unref();
    scene->unref();
}

TEST_F(DgMarkFlagTest, NoInstanceByName)
{
    EXPECT_FALSE(DgMarkFlag::getClassTypeId().canCreateInstance());
    EXPECT_FALSE(DgHierarchyMarkFlag::getClassTypeId().canCreateInstance());
    const char text[] = "#Inventor V2.1 ascii\nDgMarkFlag { poleHeight 3 }\n";
    SoInput in;
    // sizeof counts the terminating zero, so one is taken off.
    in.setBuffer(text, sizeof text - 1);
    SoNode* node = nullptr;
    EXPECT_FALSE(SoDB::read(&in, node) && node);
}

TEST_F(DgMarkFlagTest, HierarchyFlagStandsAtItsBlockAndFollowsTheScene)
{
    DvHierarchyTable* leaf = _h->getRoot()->child(1);
    DvPath* path = leafPath(leaf);
    path->ref();
    DgHierarchyLocationState state(path, _land, _camera);
    path->unref();
    DgHierarchyMarkFlag* flag = new DgHierarchyMarkFlag(&state, _land);
    flag->ref();
    // A block's x depends on the visible depth, so the expected value is taken at the depth the
    // landscape has now.
    const float x = _land->getXpos(leaf, _land->getVisibleDepth());
    SbBox3f box = flagBox(flag);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_NEAR(box.getMin()[0], x, 1e-4f);
    EXPECT_NEAR(box.getMax()[2], _land->getZPosition(1), 1e-4f);

    // A wider layout moves the block, and the flag with it.
    _land->leafLeafMargin = 5.0f;
    bounds(_root);
    const float moved = _land->getXpos(leaf, _land->getVisibleDepth());
    // If the block had not moved, a flag that stayed put would pass the next check too.
    ASSERT_NE(moved, x);
    EXPECT_NEAR(flagBox(flag).getMin()[0], moved, 1e-4f);

    // The located node is gone: no flag, no fallback to its parent.
    DgTestHierarchySpec narrow;
    // With one child per table the new tree has no child 1, which the saved location names.
    narrow.branching = 1;
    show(narrow);
    bounds(_root);
    EXPECT_TRUE(flagBox(flag).isEmpty());
    EXPECT_FALSE(flag->isVisible());
    flag->unref();
}

TEST_F(DgMarkFlagTest, FlagKeepsItsWidthUnderThePerspective)
{
    _perspective->shrinkageDistance = 10.0f;
    bounds(_root);  // the layout finds the perspective
    DgHierarchyLocationState state(nullptr, _land, _camera);
    DgHierarchyMarkFlag* flag = new DgHierarchyMarkFlag(&state, _land);
    flag->ref();
    const SbBox3f box = flagBox(flag);
    // Camera at z 10: drawn 2 wide, narrowed back to 1 by the perspective.
    EXPECT_FLOAT_EQ(box.getMax()[0] - box.getMin()[0], 2.0f);
    flag->unref();
}

TEST_F(DgMarkFlagTest, LostEntriesPlaceTheCameraByTheDeepestOffsetLeft)
{
    DvHierarchyTable* leaf = _h->getRoot()->child(1);
    DvPath* path = leafPath(leaf);
    path->ref();
    DgHierarchyLocationState state(path, _land, _camera);
    path->unref();
    bool valid = false;
    const SbVec3f offset0 = state.getOffset(0, valid);
    ASSERT_TRUE(valid);
    // Shows that the leaf had a valid offset of its own, so the use of offset 0 below comes from
    // losing the leaf.
    state.getOffset(1, valid);
    ASSERT_TRUE(valid);

    DgTestHierarchySpec narrow;
    narrow.branching = 1;
    show(narrow);
    const SbBox3f now = bounds(_root);
    // Both are results: the part of the path that still exists, here the hierarchy alone, and the
    // number of entries dropped, here 1 of 2.
    DvPath* live = nullptr;
    int lost = 0;
    SbVec3f position;
    SbRotation orientation;
    ASSERT_TRUE(state.getPositionInfo(_h, _land, live, lost, position, orientation, _land));
    ASSERT_NE(live, nullptr);
    live->ref();
    EXPECT_EQ(live->getLength(), 1u);
    EXPECT_EQ(lost, 1);
    live->unref();
    SoGetBoundingBoxAction action(SbViewportRegion(100, 100));
    action.apply(_land);
    // Offsets count from the centre of a box, so offset 0 is added to the centre of the landscape
    // as it is now, not as it was when saved.
    EXPECT_TRUE(dgNear(position, offset0 + action.getBoundingBox().getCenter()));
    (void)now;
}

TEST_F(DgMarkFlagTest, ReadingUnderThePerspectiveHalvesX)
{
    _perspective->shrinkageDistance = 10.0f;
    std::string text =
        "location(path(2, Hierarchy, HierarchyTable(\"\", \"1\")), position(8,1,10), orientation(0,0,1,0), "
        "offsets(none, offset(4,2,3)))";
    char* cursor = &text[0];
    std::unique_ptr<DgHierarchyLocationState> state(DgHierarchyLocationState::restoreFromApString(cursor, _perspective));
    ASSERT_NE(state, nullptr);
    // At camera z 10 and a shrinkage distance of 10 the perspective halves x, 8 to 4; y and z come
    // back as written.
    EXPECT_EQ(state->getPosition(), SbVec3f(4, 1, 10));
    bool valid = false;
    // Entry 0 has no offset in the text. Entry 1 is halved in x by the same ratio, 4 to 2.
    EXPECT_EQ(state->getOffset(1, valid), SbVec3f(2, 2, 3));
    EXPECT_TRUE(valid);
}

}  // namespace
