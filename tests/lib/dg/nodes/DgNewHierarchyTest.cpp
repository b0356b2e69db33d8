// The landscape's lifecycle (what a change makes pending, callbacks, the
// notification switch), generation (graphics, labels, widths) and layout
// (level step, widths and centres per cut depth, blending, depth limits,
// automatic shrinkage).
#include "tests/lib/dg/nodes/DgLandscapeTestUtil.h"

#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/sensors/SoNodeSensor.h>

#include <cstring>
#include <string>

#include "lib/dg/nodes/DgArtificialPerspective.h"
#include "lib/dv/hierarchy/DvHierarchyTable.h"

namespace {

// Bounding box actions drive a landscape through generation and layout, and the tests check the
// numbers that come out. A changed field only makes work pending; the next bounds call does it and
// reports its stages to a callback. The function here appends each reason to the vector given as
// user data, so a test can see what was redone and in what order. The layout tests use blocks of 2
// by 2 without room for labels, so widths and positions can be worked out by hand.
void record(void* data, DgNewHierarchy::CallbackRecord* r)
{
    static_cast<std::vector<int>*>(data)->push_back(r->reason);
}

void countNotice(void* data, SoSensor*)
{
    ++*static_cast<int*>(data);
}

// A block of 2 x 2 and no labels' room: every node 2 wide and 2 deep.
void plainBlocks(DgNewHierarchy* land, DgGraphBase* graphic)
{
    graphic->margin = 2.0f;
    land->labelFontSize = 0.0f;
}

TEST_F(DgLandscapeTest, FirstActionGeneratesOnceAndChangesMakeTheRightWorkPending)
{
    show({});
    std::vector<int> reasons;
    _land->setCallback(record, &reasons);
    bounds();
    // Reasons 0 and 1 enclose a generation, with the layout's 2 and 3 inside it. A change that
    // needs a layout alone gives 2 and 3 without them, as in the first cases below.
    EXPECT_EQ(reasons, (std::vector<int>{0, 2, 3, 1}));
    reasons.clear();
    bounds();
    // Nothing changed since the last pass, so neither stage may run again.
    EXPECT_TRUE(reasons.empty());
    EXPECT_TRUE(_land->isNotifyEnabled());

    struct Case {
        const char* what;
        void (*change)(DgNewHierarchy*);
        std::vector<int> reasons;
    };
    // The changes pile up on one landscape, so a case is judged by the work it adds to a state
    // already up to date.
    const Case cases[] = {
        {"rootLeafMargin", [](DgNewHierarchy* l) { l->rootLeafMargin = 2.0f; }, {2, 3}},
        {"rootSize", [](DgNewHierarchy* l) { l->rootSize = DgNewHierarchy::ROOT; }, {2, 3}},
        {"leafLeafMargin", [](DgNewHierarchy* l) { l->leafLeafMargin = 2.0f; }, {0, 2, 3, 1}},
        {"labelColumn", [](DgNewHierarchy* l) { l->labelColumn = 0; }, {0, 2, 3, 1}},
        {"labelColor", [](DgNewHierarchy* l) { l->labelColor.setValue(1, 0, 0); }, {}},
        {"minHeightHide", [](DgNewHierarchy* l) { l->minHeightHide = 5.0f; }, {}},
        {"labelLODThreshold", [](DgNewHierarchy* l) { l->labelLODThreshold.setValues(0, 2, std::array<float, 2>{10, 40}.data()); }, {}},
        {"vScale", [](DgNewHierarchy* l) { l->vScale = 2.0f; }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied before the change, so that work started by the change itself would show as well.
        reasons.clear();
        c.change(_land);
        bounds();
        EXPECT_EQ(reasons, c.reasons);
        EXPECT_TRUE(_land->isNotifyEnabled());
    }
    reasons.clear();
    // The new tree has the same shape as the old one, yet it is generated anew.
    show({});  // a new hierarchy
    bounds();
    EXPECT_EQ(reasons, (std::vector<int>{0, 2, 3, 1}));
}

TEST_F(DgLandscapeTest, QuietFieldsAndParts)
{
    show({});
    bounds();
    int notices = 0;
    SoNodeSensor sensor(countNotice, &notices);
    // Priority 0 makes the sensor fire at once, so the count can be read right after a field is
    // set, without running the sensor queue.
    sensor.setPriority(0);
    sensor.attach(_land);
    _land->labelRotation = 0.5f;
    _land->biggestWidth = 99.0f;
    // Neither write may notify. The ordinary field below shows that the sensor does work.
    EXPECT_EQ(notices, 0);
    _land->rootLeafMargin = 1.5f;
    EXPECT_EQ(notices, 1);
    bounds();
    // The layout would not arrive at 99 for this tree, so another value proves that it wrote the
    // field.
    EXPECT_NE(_land->biggestWidth.getValue(), 99.0f);  // the layout wrote it again

    EXPECT_TRUE(_land->hasPart(DgNewHierarchy::PART_2));
    _land->removePart(DgNewHierarchy::PART_2);
    // The parts are bits: 5 is binary 101, so the middle one is gone and its two neighbours are
    // kept.
    EXPECT_EQ(_land->parts.getValue(), 5);
    EXPECT_FALSE(_land->hasPart(DgNewHierarchy::PART_2));
}

TEST_F(DgLandscapeTest, ChildOrderUnderEqualAndBiggest)
{
    DgTestHierarchySpec one;
    one.levels = 0;
    show(one);
    _land->rootSize = DgNewHierarchy::EQUAL;
    bounds();
    SoChildList* children = _land->getChildren();
    // One table gives one graphic, followed by the group that holds the labels.
    ASSERT_EQ(children->getLength(), 2);
    EXPECT_TRUE((*children)[0]->isOfType(DgGraphBase::getClassTypeId()));
    EXPECT_TRUE((*children)[1]->isOfType(SoGroup::getClassTypeId()));

    show({});  // root and two leaves, numbered 0, 1 and root 2
    _land->rootSize = 7;  // outside the three sizes: as BIGGEST
    bounds();
    children = _land->getChildren();
    ASSERT_EQ(children->getLength(), 4);
    // Post-order: both leaves, then the root, then the label group.
    for (unsigned i = 0; i < 3; i++)
        EXPECT_EQ((*children)[int(i)], _land->getNodeInfo(table(i))->_graphic) << i;
    EXPECT_FALSE((*children)[3]->isOfType(DgGraphBase::getClassTypeId()));
}

TEST_F(DgLandscapeTest, KeyLabelsAreCopiedOnlyForNonTextKeys)
{
    for (bool text : {false, true}) {
        SCOPED_TRACE(text ? "string keys" : "integer keys");
        DgTestHierarchySpec spec;
        spec.stringKeys = text;
        show(spec);
        bounds();
        DvHierarchyTable* leaf = table(1);
        const char* label = _land->getNodeInfo(leaf)->_label;
        ASSERT_NE(label, nullptr);
        EXPECT_STREQ(label, text ? "k1" : "1");
        // Text keys are shown as stored; other keys as copies.
        const void* key = leaf->parent()->childKey(1);
        if (text) {
            // The key's address holds a char pointer, so one step through it gives the stored
            // text. Equal pointers mean that no copy was made, and the label lives as long as the
            // key does.
            EXPECT_EQ(label, *static_cast<char* const*>(key));
        } else {
            // An integer has to be written out as text, which needs memory apart from the key.
            EXPECT_NE(static_cast<const void*>(label), key);
        }
        EXPECT_EQ(_land->getNodeInfo(_h->getRoot())->_label, nullptr);  // no root label
    }
}

TEST_F(DgLandscapeTest, MainLabelWidensTheNodeAndMovesItsFront)
{
    DgTestHierarchySpec one;
    one.levels = 0;
    show(one);
    _land->labelFontSize = 3.0f;
    bounds();
    // Copied by value, because the generation below makes new node data and a pointer could not
    // keep the old zmin.
    const DgNewHierarchy::NodeInfo before = *_land->getNodeInfo(_h->getRoot());
    _h->setRootLabel("abcde");
    // The label changes inside the hierarchy, which the field does not notice; touch makes the
    // generation pending.
    _land->hierarchy.touch();
    bounds();
    const DgNewHierarchy::NodeInfo* r = _land->getNodeInfo(_h->getRoot());
    // Five characters at size 3 need a width of at least 10, spread evenly about the node's
    // centre.
    EXPECT_LE(r->xmin, -5.0f);
    EXPECT_GE(r->xmax, 5.0f);
    // The row for the label is 3.6 deep, 1.2 times the font size of 3, and is added on the zmin
    // side.
    EXPECT_NEAR(r->zmin, before.zmin - 3.6f, 1e-5f);
    EXPECT_STREQ(r->_label, "abcde");
}

TEST_F(DgLandscapeTest, LevelsStepBackAndChildrenShareTheParentsWidth)
{
    show({});
    plainBlocks(_land, _template);
    bounds();
    EXPECT_FLOAT_EQ(_land->getLevelStep(), 3.0f);  // depth 2 plus rootLeafMargin 1
    EXPECT_FLOAT_EQ(_land->getZPosition(0), 0.0f);
    EXPECT_FLOAT_EQ(_land->getZPosition(1), -3.0f);
    EXPECT_FLOAT_EQ(_land->getXScale(1), 1.0f);
    DvHierarchyTable* root = _h->getRoot();
    // A leaf of 2 and a gap of 1 take 3, so two leaves make 6, with centres 1.5 to either side of
    // the root.
    EXPECT_FLOAT_EQ(_land->getFullWidth(root->hierarchyIndex(), 1), 6.0f);
    EXPECT_FLOAT_EQ(_land->getXpos(root, 1), 0.0f);
    EXPECT_FLOAT_EQ(_land->getXpos(root->child(0), 1), -1.5f);
    EXPECT_FLOAT_EQ(_land->getXpos(root->child(1), 1), 1.5f);

    // A layout alone lands where the one after generation did.
    _land->rootLeafMargin = 5.0f;
    // The step is 7 in between. Coming back to 1 must give the first numbers again, so nothing of
    // an earlier layout may be left in the widths or positions.
    bounds();
    _land->rootLeafMargin = 1.0f;
    bounds();
    EXPECT_FLOAT_EQ(_land->getLevelStep(), 3.0f);
    EXPECT_FLOAT_EQ(_land->getXpos(root->child(1), 1), 1.5f);
    EXPECT_FLOAT_EQ(_land->getFullWidth(root->hierarchyIndex(), 1), 6.0f);
}

TEST_F(DgLandscapeTest, VisibleDepthClampsAndBlendsBetweenCutDepths)
{
    DgTestHierarchySpec spec;
    spec.levels = 3;  // depth 4
    show(spec);
    plainBlocks(_land, _template);
    _land->maxDepth = 1;
    bounds();
    // A camera far in front sees depth 0, the root alone; one far behind is held to 3, the deepest
    // level of this tree.
    EXPECT_FLOAT_EQ(_land->getTreeDepth(-1000.0f), 0.0f);
    EXPECT_FLOAT_EQ(_land->getTreeDepth(1000.0f), 3.0f);
    // A camera in the root's plane sees maxDepth + 1 levels.
    EXPECT_FLOAT_EQ(_land->getTreeDepth(0.0f), 2.0f);
    DvHierarchyTable* parent = _h->getRoot()->child(1);
    DvHierarchyTable* node = parent->child(1);
    const float atOne = _land->getXpos(parent, 1.0f);
    const float atTwo = _land->getXpos(node, 2.0f);
    EXPECT_NE(atOne, atTwo);
    // At depth 1 the node is still folded into its parent's place and at depth 2 it has its own,
    // so 1.5 gives the mean of the two.
    EXPECT_FLOAT_EQ(_land->getXpos(node, 1.5f), (atOne + atTwo) / 2);
    // Two levels below the visible depth a node stands at its ancestor.
    EXPECT_FLOAT_EQ(_land->getXpos(node->child(1), 0.5f), _land->getXpos(node, 0.5f));
}

TEST_F(DgLandscapeTest, AutomaticShrinkageDistance)
{
    SoSeparator* root = new SoSeparator;
    root->ref();
    DgArtificialPerspective* perspective = new DgArtificialPerspective;
    perspective->autoCalculate = TRUE;
    // The first case has to bring this down to 0, and the second then has to raise it from there,
    // so both results show that the layout wrote the field.
    perspective->shrinkageDistance = 77.0f;
    root->addChild(perspective);
    root->addChild(_land);
    struct Case {
        unsigned branching;
        bool narrowed;
    };
    // A chain of three tables needs no narrowing; 40 children per table make 1600 leaves, which
    // do.
    for (const Case& c : {Case{1, false}, Case{40, true}}) {
        SCOPED_TRACE(c.branching);
        DgTestHierarchySpec spec;
        spec.branching = c.branching;
        spec.levels = 2;
        show(spec);
        // Run from the root, so that the landscape meets the perspective in front of it.
        bounds(root);
        const float s = perspective->shrinkageDistance.getValue();
        if (c.narrowed) {
            EXPECT_GE(s, 5.0f);
            EXPECT_LT(_land->getXScale(2), 1.0f);
        } else {
            EXPECT_EQ(s, 0.0f);
        }
    }
    root->unref();
}

TEST_F(DgLandscapeTest, NothingToShowWarnsAndKeepsNothing)
{
    bounds();  // no hierarchy
    EXPECT_EQ(_land->getChildren(), nullptr);
    show({});
    bounds();
    ASSERT_NE(_land->getChildren(), nullptr);
    EXPECT_GT(_land->getChildren()->getLength(), 0);
    _land->rootTemplate = nullptr;
    EXPECT_TRUE(bounds().isEmpty());
    // Once made, the child list stays and is emptied; it is null only as long as nothing has been
    // generated, as at the start of this test.
    EXPECT_EQ(_land->getChildren()->getLength(), 0);
    // Node data goes with the graphics, so a lookup can give null even for a table of the
    // hierarchy still set.
    EXPECT_EQ(_land->getNodeInfo(_h->getRoot()), nullptr);
}

}  // namespace

namespace {

TEST_F(DgLandscapeTest, ViewAllWithoutALayoutOrCameraChangesNothing)
{
    EXPECT_EQ(_land->getViewAllPosition(1.0f), SbVec3f(0, 0, 0));  // no camera
    SoPerspectiveCamera* camera = new SoPerspectiveCamera;
    // No scene holds the camera in this test, so the test does.
    camera->ref();
    camera->position.setValue(1, 2, 3);
    _land->setCamera(camera);
    show({});
    EXPECT_EQ(_land->getViewAllPosition(1.0f), SbVec3f(1, 2, 3));  // no layout yet
    bounds();
    EXPECT_EQ(_land->getViewAllPosition(1.0f), SbVec3f(1, 2, 3));  // no perspective above
    // The call moves the camera when it finds a view, so the camera is checked as well as the
    // result.
    EXPECT_EQ(camera->position.getValue(), SbVec3f(1, 2, 3));
    _land->setCamera(nullptr);
    camera->unref();
}

TEST_F(DgLandscapeTest, ViewAllFramesTheLandscapeFromItsPerspective)
{
    SoPerspectiveCamera* camera = new SoPerspectiveCamera;
    SoSeparator* root = new SoSeparator;
    root->ref();
    root->addChild(camera);
    DgArtificialPerspective* perspective = new DgArtificialPerspective;
    perspective->setCamera(camera);
    root->addChild(perspective);
    root->addChild(_land);
    _land->setCamera(camera);
    DgTestHierarchySpec spec;
    spec.levels = 2;
    show(spec);
    // The layout has to run from the root: below a perspective the landscape can work out a view,
    // which it could not in the test before.
    bounds(root);
    const SbVec3f at = _land->getViewAllPosition(1.0f);
    // The place is not just returned but also set on the camera.
    EXPECT_EQ(camera->position.getValue(), at);
    // The tree is symmetric about x 0, so the camera stands in the middle.
    EXPECT_FLOAT_EQ(at[0], 0.0f);
    EXPECT_GT(at[2], 0.0f);  // in front of the root
    root->unref();
}

}  // namespace
