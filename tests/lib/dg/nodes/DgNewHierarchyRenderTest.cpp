// The landscape drawn (levels by visible depth, lines, culling, far flat
// nodes hidden, bounding box), picked (path entries, details, lines), its
// data paths both ways and its coordinate translation.
#include "tests/lib/dg/nodes/DgLandscapeTestUtil.h"

#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/elements/SoModelMatrixElement.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>

#include <algorithm>

#include "lib/dg/misc/DgDvPathToSoPathAction.h"
#include "lib/dg/misc/DgFullPath.h"
#include "lib/dg/misc/DgNewHierarchyDetail.h"
#include "lib/dg/misc/DgSoPathToDvPathAction.h"
#include "lib/dg/nodes/DgDummyNode.h"
#include "lib/dg/nodes/DgHierarchySpotlight.h"
#include "lib/dg/nodes/DgLOD.h"
#include "lib/dg/nodes/DgNewHierarchyPathEntry.h"
#include "lib/dv/misc/DvPath.h"
#include "tests/lib/dg/support/DgTestPick.h"

namespace {

// A landscape is rendered, bounded and picked, and the outcome is judged by counts and positions,
// not by comparing pictures. A callback node used as the graphic notes the model matrix of each
// draw, while feedback nodes on either side of the landscape count its lines and polygons. The
// pick and path tests watch the entries the landscape adds to its child list and when they leave
// it. Scene and landscape share one camera, since the visible depth follows from its z. Field
// changes take effect at the next traversal, so bounds or a render comes before positions are
// read.
constexpr int kSize = 200;

// Where the counting template was drawn (world x and z), one per graphic.
struct Drawn {
    std::vector<SbVec2f> at;
    static void callback(void* data, SoAction* action)
    {
        // A callback node is called for whatever action reaches it, so without this test the
        // bounding box traversals would be counted as draws.
        if (!action->isOfType(SoGLRenderAction::getClassTypeId())) return;
        const SbMatrix& m = SoModelMatrixElement::get(action->getState());
        // Inventor multiplies row vectors from the left, so the translation is in row 3. The
        // layout spreads over x and z, which is why y is left out.
        static_cast<Drawn*>(data)->at.push_back(SbVec2f(m[3][0], m[3][2]));
    }
};

class DgLandscapeRenderTest : public DgLandscapeTest {
protected:
    void SetUp() override
    {
        DgLandscapeTest::SetUp();
        if (IsSkipped()) return;
        // Seen from above, looking down -y.
        _scene.camera()->position.setValue(0.0f, 50.0f, 0.0f);
        // A camera looks along -z by default; -90 degrees about x turns that to -y, and world -z
        // then points up in the picture.
        _scene.camera()->orientation.setValue(SbRotation(SbVec3f(1, 0, 0), -float(M_PI) / 2));
        _scene.camera()->nearDistance = 1.0f;
        _scene.camera()->farDistance = 100.0f;
        _land->setCamera(_scene.camera());
    }
    // The template becomes a callback node that records where it is drawn.
    void countDraws()
    {
        SoCallback* counter = new SoCallback;
        counter->setCallback(Drawn::callback, &_drawn);
        // A callback node has no extent, so the blocks are empty and the level step comes from the
        // margin alone.
        _land->rootTemplate = counter;
    }
    int render()
    {
        // Cleared so that the list holds the draws of one frame.
        _drawn.at.clear();
        DgTestImage image;
        EXPECT_TRUE(_scene.render(kSize, kSize, image));
        return kSize * kSize - image.count(0x000000);
    }
    SbViewportRegion region() const { return SbViewportRegion(kSize, kSize); }

    DgTestScene _scene{20.0f};
    DgTestFeedback _feedback;
    Drawn _drawn;
};

TEST_F(DgLandscapeRenderTest, FractionalDepthDrawsWholeLevelsAndLinesOneFurther)
{
    DgTestHierarchySpec spec;
    spec.levels = 3;  // 1 + 2 + 4 + 8 tables
    show(spec);
    countDraws();
    _land->maxDepth = 1;
    _land->labelFontSize = 0.0f;
    // The two feedback nodes have to enclose the landscape for its primitives to be the ones
    // counted.
    _scene.add(_feedback.open());
    _scene.add(_land);
    _scene.add(_feedback.close());
    bounds();  // level step 1 (empty graphics, margin 1)
    // The camera positions below are worked out for a step of 1, so any other step ends the test
    // here.
    ASSERT_FLOAT_EQ(_land->getLevelStep(), 1.0f);
    struct Case {
        float cameraZ;  // visible depth (-z + 1) / 1 + 1
        size_t graphics;
        int lines;
    };
    // Depth 2.5 draws levels 0 to 2, 1 + 2 + 4 = 7 graphics, with lines down to level 3, 2 + 4 + 8
    // = 14. Depth 3 adds the 8 leaves but no lines, as nothing lies below them. Depth 1 gives 1 +
    // 2 = 3 graphics and 2 + 4 = 6 lines.
    for (const Case& c : {Case{-0.5f, 7, 14}, Case{-1.0f, 15, 14}, Case{1.0f, 3, 6}}) {
        SCOPED_TRACE(c.cameraZ);
        _scene.camera()->position.setValue(0.0f, 50.0f, c.cameraZ);
        render();
        EXPECT_EQ(_drawn.at.size(), c.graphics);
        EXPECT_EQ(_feedback.count(DgTestFeedbackPrimitive::LINE), c.lines);
        // A frame that left notification off would make later field changes go unnoticed.
        EXPECT_TRUE(_land->isNotifyEnabled());
    }
    // At low complexity the whole tree.
    SoComplexity* low = new SoComplexity;
    low->value = 0.1f;
    // The complexity has to come before the landscape, because a property node acts on what is
    // traversed after it.
    _scene.root()->insertChild(low, 2);
    render();
    // The camera still stands at z 1 from the last case, where the visible depth alone gave 3
    // graphics.
    EXPECT_EQ(_drawn.at.size(), 15u);
}

TEST_F(DgLandscapeRenderTest, SubtreesOutsideTheViewAreSkipped)
{
    DgTestHierarchySpec spec;
    spec.branching = 10;
    spec.levels = 2;  // 100 leaves, 200 wide
    show(spec);
    countDraws();
    _land->leafLeafMargin = 2.0f;
    _scene.add(_land);
    render();
    // The 20-unit view over x from -10 to 10 holds about a tenth of the leaves.
    EXPECT_GT(_drawn.at.size(), 5u);
    // Without culling there would be 1 + 10 + 100 = 111 draws. The view takes in about 10 leaves,
    // and the tables above them add a few more.
    EXPECT_LT(_drawn.at.size(), 30u);
    // The outermost leaves lie near 100 on either side, so a subtree drawn by mistake would show
    // here.
    for (const SbVec2f& at : _drawn.at) EXPECT_LT(std::fabs(at[0]), 40.0f) << at[0];
}

TEST_F(DgLandscapeRenderTest, FarFlatNodesHideOnlyWhenJudgedByALevelOfDetail)
{
    SoPerspectiveCamera* camera = new SoPerspectiveCamera;
    camera->position.setValue(0.0f, 0.0f, 40.0f);
    camera->farDistance = 100.0f;
    SoSeparator* root = new SoSeparator;
    // Referenced before the first render, since an action applied to an unreferenced root can
    // delete it.
    root->ref();
    root->addChild(camera);
    SoComplexity* complexity = new SoComplexity;
    root->addChild(complexity);
    DgLOD* lod = new DgLOD;
    root->addChild(lod);
    root->addChild(_land);
    _land->setCamera(camera);
    SoCallback* counter = new SoCallback;
    counter->setCallback(Drawn::callback, &_drawn);
    _template->graph = counter;  // counts the blocks drawn
    struct Case {
        float height, minHeightHide, complexity;
        bool withLOD;
        size_t drawn;
    };
    // A block hides when two things hold: its distance is above minHeightHide, and distance over
    // height is above 25. The fourth case passes the second test by far, 40 / 0.001 = 40000, but
    // stays because 40 is not above 50.
    const Case cases[] = {
        {1.0f, 30.0f, 0.5f, true, 0},   // 40 > 30 and 40 / 1 > 25
        {2.0f, 30.0f, 0.5f, true, 1},   // 40 / 2 = 20
        {0.0f, 30.0f, 0.5f, true, 0},   // counts as 0.001 high
        {0.0f, 50.0f, 0.5f, true, 1},   // near enough
        {1.0f, 30.0f, 0.1f, true, 1},   // low complexity hides nothing
        {1.0f, 30.0f, 0.5f, false, 1},  // nothing judges the distance
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.height) + " " + std::to_string(c.minHeightHide));
        DgTestHierarchySpec one;
        // A single table, so the number drawn is 0 or 1.
        one.levels = 0;
        one.heights = {c.height};
        show(one);
        _land->minHeightHide = c.minHeightHide;
        complexity->value = c.complexity;
        // The scene changes only where the case and the child list disagree, here once, at the
        // last case.
        if (c.withLOD != (root->findChild(lod) >= 0)) {
            if (c.withLOD) root->insertChild(lod, 2);
            else root->removeChild(lod);
        }
        _drawn.at.clear();
        DgTestImage image;
        ASSERT_TRUE(DgTestOffscreen::render(root, kSize, kSize, image));
        EXPECT_EQ(_drawn.at.size(), c.drawn);
    }
    root->unref();
}

TEST_F(DgLandscapeRenderTest, BoxCentresOnZeroAndReachesOneLevelBelow)
{
    DgTestHierarchySpec spec;
    spec.levels = 3;
    show(spec);
    _template->margin = 2.0f;
    _land->labelFontSize = 0.0f;
    _land->maxDepth = 1;
    _scene.camera()->position.setValue(0.0f, 50.0f, 1.0f);  // visible depth 1 + 2/3 (level step 3)
    SoGetBoundingBoxAction action(region());
    action.apply(_scene.root());
    _scene.add(_land);
    action.apply(_scene.root());
    // Levels 0 and 1 are shown whole at this depth, and the box takes in one level more, level 2
    // at z -6. Level 3 at z -9 stays out.
    const SbBox3f box = action.getBoundingBox();
    // The depth is maxDepth + 1 in the root's plane and falls by one per level step in front of
    // it: 2 - 1/3 for camera z 1 and step 3.
    EXPECT_FLOAT_EQ(_land->getVisibleDepth(), 1.0f + 2.0f / 3.0f);
    EXPECT_NEAR(box.getMin()[0], -box.getMax()[0], 1e-5f);
    // Level 2 at z -6 is the deepest the box reaches (its half depth behind).
    EXPECT_NEAR(box.getMin()[2], -6.0f - 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(box.getMax()[1], 1.0f);
}

class DgLandscapePickTest : public DgLandscapeRenderTest {
protected:
    void SetUp() override
    {
        DgLandscapeRenderTest::SetUp();
        if (IsSkipped()) return;
        show({});  // root and two leaves
        _template->margin = 2.0f;
        _land->labelFontSize = 0.0f;
        _scene.add(_land);
        // The points that top gives come from this layout, so it has to run before a test aims a
        // pick.
        bounds();
    }
    // The top of t's block, where a pick from above hits it.
    SbVec3f top(DvHierarchyTable* t) const
    {
        // The tree ends at level 1, so a cut depth of 1 gives the fully expanded x.
        return SbVec3f(_land->getXpos(t, 1.0f), 1.0f, _land->getZPosition(t->depth()));
    }
    // Path entries join the graphics and the label group in this list, so a new entry shows as one
    // child more.
    int childCount() const { return _land->getChildren()->getLength(); }
};

TEST_F(DgLandscapePickTest, LeafPickMakesAnEntryThatLivesWithThePickedPoint)
{
    const int before = childCount();
    DvHierarchyTable* leaf = _h->getRoot()->child(0);
    // Held by pointer so that the picked point can be destroyed midway: the life of the entry
    // hangs on it.
    auto pick = std::make_unique<DgTestPick>(_scene.root(), region(), top(leaf));
    ASSERT_EQ(pick->count(), 1);
    const std::vector<SoNode*> nodes = pick->nodes(0);
    const auto at = std::find(nodes.begin(), nodes.end(), _land);
    ASSERT_NE(at, nodes.end());
    // The landscape needs two nodes after it before at[1] and at[2] may be read.
    ASSERT_GE(nodes.end() - at, 3);
    // The path runs from the landscape through an entry to the graphic, although the graphic is
    // itself in the landscape's child list.
    ASSERT_EQ(at[1]->getTypeId(), DgNewHierarchyPathEntry::getClassTypeId());
    EXPECT_EQ(at[2], _land->getNodeInfo(leaf)->_graphic);
    // The detail is attached to the landscape, not to the graphic at the end of the path.
    const auto* detail = dynamic_cast<const DgNewHierarchyDetail*>(pick->detail(0, _land));
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getPickType(), DgNewHierarchyDetail::TABLE_PICK);
    EXPECT_EQ(detail->getHierarchyTable(), leaf);
    EXPECT_EQ(childCount(), before + 1);

    // A second pick reuses the entry.
    DgTestPick again(_scene.root(), region(), top(leaf));
    ASSERT_EQ(again.count(), 1);
    // The same node at the same place in both paths, so one entry serves two picked points.
    EXPECT_EQ(again.nodes(0)[size_t(at - nodes.begin()) + 1], at[1]);
    EXPECT_EQ(childCount(), before + 1);
    // Both picks have to let go before the count can fall; either one alone keeps the entry.
    again.release();
    pick.reset();
    // The last entry leaves the list with the last picked point.
    EXPECT_EQ(childCount(), before);

    // A miss changes nothing.
    DgTestPick miss(_scene.root(), region(), SbVec3f(9.0f, 0.0f, 9.0f));
    EXPECT_EQ(miss.count(), 0);
    EXPECT_EQ(childCount(), before);
}

TEST_F(DgLandscapePickTest, EntryBeforeOthersGivesWayToThePlaceholder)
{
    const int before = childCount();
    DvHierarchyTable* first = _h->getRoot()->child(0);
    DvHierarchyTable* second = _h->getRoot()->child(1);
    auto a = std::make_unique<DgTestPick>(_scene.root(), region(), top(first));
    DgTestPick b(_scene.root(), region(), top(second));
    ASSERT_EQ(childCount(), before + 2);
    a.reset();
    // Taking the first entry out would move the second down one place, away from the index that
    // the path of the second pick was made with. The slot is filled instead, and the count stays.
    EXPECT_EQ(childCount(), before + 2);
    EXPECT_EQ((*_land->getChildren())[before], theDummyChild);
}

TEST_F(DgLandscapePickTest, LinePickNamesTheChild)
{
    DvHierarchyTable* leaf = _h->getRoot()->child(1);
    const SbVec3f from = top(_h->getRoot());
    const SbVec3f to = top(leaf);
    // Halfway along the line, just below the ground.
    const SbVec3f middle((from[0] + to[0]) / 2, -0.02f, (from[2] + to[2]) / 2);
    // Root at (0, 0) and leaf at (1.5, -3) in x and z give (0.75, -1.5). That is in the gap
    // between the root's back edge at z -1 and the leaf's front edge at z -2, so no block is in
    // the way of the line.
    DgTestPick pick(_scene.root(), region(), middle);
    ASSERT_GE(pick.count(), 1);
    const auto* detail = dynamic_cast<const DgNewHierarchyDetail*>(pick.detail(0, _land));
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getPickType(), DgNewHierarchyDetail::LINE_PICK);
    // The lower end names a line without doubt: a table has one parent but may have several
    // children.
    EXPECT_EQ(detail->getHierarchyTable(), leaf);
}

TEST_F(DgLandscapePickTest, DataPathsConvertBothWaysAndEntriesOutliveTheLandscape)
{
    DvHierarchyTable* leaf = _h->getRoot()->child(1);
    struct Case {
        bool withTable;
    };
    SoPath* toEntry = nullptr;
    // A hierarchy alone leads to the landscape itself; with a table added the scene path goes on
    // to an entry below it.
    for (const Case& c : {Case{false}, Case{true}}) {
        DvPath* data = new DvPath(2);
        data->addEntry(_h);
        if (c.withTable) data->addEntry(leaf);
        DgDvPathToSoPathAction toScene;
        toScene.setDvPath(data);
        toScene.apply(_scene.root());
        SoPath* found = toScene.getSoPath();
        ASSERT_NE(found, nullptr) << c.withTable;
        SoNode* tail = dgFullTail(found);
        if (c.withTable) {
            ASSERT_EQ(tail->getTypeId(), DgNewHierarchyPathEntry::getClassTypeId());
            toEntry = found;
            // The action holds the path and goes out of scope at the end of this pass, so the test
            // needs a reference of its own.
            toEntry->ref();
        } else {
            EXPECT_EQ(tail, _land);
        }
        // And back.
        DgSoPathToDvPathAction toData;
        toData.apply(found);
        ASSERT_NE(toData.getDvPath(), nullptr);
        ASSERT_EQ(toData.getDvPath()->getLength(), c.withTable ? 2u : 1u);
        EXPECT_EQ(toData.getDvPath()->getEntry(0), _h);
        if (c.withTable) {
            EXPECT_EQ(toData.getDvPath()->getEntry(1), leaf);
        }
    }
    ASSERT_NE(toEntry, nullptr);
    DgNewHierarchyPathEntry* entry =
        static_cast<DgNewHierarchyPathEntry*>(dgFullTail(toEntry));
    EXPECT_EQ(entry->getOwner(), _land);
    _land->leafLeafMargin = 3.0f;  // a regeneration lets the entry go
    bounds();
    // Losing its owner marks an entry as let go, while its table stays readable for whoever still
    // holds the path.
    EXPECT_EQ(entry->getOwner(), nullptr);
    EXPECT_EQ(entry->table.getValue(), leaf);
    EXPECT_EQ(dgFullTail(toEntry), entry);  // the path still ends at it
    // The path may have been the last holder, so the entry must not be used after this; the
    // pointer is set anew below.
    toEntry->unref();

    // A path headed at a new entry keeps it through the landscape's deletion.
    DvPath* data = new DvPath(2);
    data->addEntry(_h);
    data->addEntry(leaf);
    DgDvPathToSoPathAction toScene;
    toScene.setDvPath(data);
    toScene.apply(_scene.root());
    ASSERT_NE(toScene.getSoPath(), nullptr);
    entry = static_cast<DgNewHierarchyPathEntry*>(dgFullTail(toScene.getSoPath()));
    // This path starts at the entry and does not contain the landscape, so it keeps the entry
    // alive without keeping the landscape.
    SoPath* held = new SoPath(entry);
    held->ref();
    toScene.setDvPath(nullptr);  // lets the result go
    // Leaving the scene drops the scene's reference, so the unref below can be the last. Until
    // then the entry still has its owner.
    _scene.root()->removeChild(_land);
    EXPECT_EQ(entry->getOwner(), _land);
    _land->unref();
    // The pointer is dead now, and the fixture's TearDown still runs after this test.
    _land = nullptr;
    EXPECT_EQ(entry->getOwner(), nullptr);
    EXPECT_EQ(entry->table.getValue(), leaf);
    held->unref();
}

TEST_F(DgLandscapeRenderTest, TranslationKeepsPointsOnTheirNodes)
{
    DgTestHierarchySpec spec;
    spec.levels = 2;
    show(spec);
    _template->margin = 2.0f;
    _land->labelFontSize = 0.0f;
    _land->maxDepth = 1;
    bounds();
    const float step = _land->getLevelStep();
    const SbVec3f near(0, 0, -2.0f * step), far(0, 0, 0.5f * step);
    // getTreeDepth takes the camera's z with its sign turned. Half a step in front of the root
    // gives 2 - 0.5 = 1.5; two steps behind it gives 2 + 2 = 4, held to 2, the deepest level.
    const float dNear = _land->getTreeDepth(2.0f * step), dFar = _land->getTreeDepth(-0.5f * step);
    ASSERT_NE(dNear, dFar);
    // Equal camera z changes nothing.
    const SbVec3f p(1.25f, 0.5f, -step);
    // The cameras differ in x and y alone, which the visible depth does not use, so the point
    // comes back exactly.
    EXPECT_EQ(_land->translateCoordinates(p, far, SbVec3f(9, 9, far[2]), nullptr), p);
    // A node's x goes to its new x.
    DvHierarchyTable* node = _h->getRoot()->child(1);
    // A z of -step is the row of level 1, where this node stands, so the point lies on its block.
    const SbVec3f at(_land->getXpos(node, dFar), 0.0f, -step);
    const SbVec3f moved = _land->translateCoordinates(at, far, near, nullptr);
    EXPECT_NEAR(moved[0], _land->getXpos(node, dNear), 1e-4f);
    EXPECT_EQ(moved[2], at[2]);
    // With every level always shown only the perspective ratio applies.
    _land->maxDepth = 0;
    // Both cameras now see the same layout, so no node has a new x to carry the point to.
    bounds();
    EXPECT_EQ(_land->translateCoordinates(p, far, near, nullptr), p);  // no perspective: ratio 1
}

}  // namespace

namespace {

// A one-node landscape labelled "abc", seen from dist along z under a
// level of detail; what the label drew comes back through GL feedback.
class DgLandscapeLabelTest : public DgLandscapeTest {
protected:
    void SetUp() override
    {
        DgLandscapeTest::SetUp();
        if (IsSkipped()) return;
        DgTestHierarchySpec one;
        one.levels = 0;
        show(one);
        _h->setRootLabel("abc");
        // The camera goes no further than 50, well under this limit.
        _land->minHeightHide = 1000.0f;  // nothing hides here
        _camera = new SoPerspectiveCamera;
        _camera->farDistance = 200.0f;
        _root = new SoSeparator;
        _root->ref();
        _root->addChild(_camera);
        _root->addChild(new DgLOD);
        _root->addChild(_feedback.open());
        _root->addChild(_land);
        _root->addChild(_feedback.close());
        _land->setCamera(_camera);
    }
    void TearDown() override
    {
        // The camera has no reference of its own here and goes with the root.
        if (_root) _root->unref();
        DgLandscapeTest::TearDown();
    }
    // Lines and polygons drawn with the camera dist in front of the node.
    std::pair<int, int> drawnAt(float dist)
    {
        _camera->position.setValue(0.0f, 0.0f, dist);
        DgTestImage image;
        EXPECT_TRUE(DgTestOffscreen::render(_root, 100, 100, image));
        return {_feedback.count(DgTestFeedbackPrimitive::LINE), _feedback.count(DgTestFeedbackPrimitive::POLYGON)};
    }

    SoPerspectiveCamera* _camera = nullptr;
    SoSeparator* _root = nullptr;
    DgTestFeedback _feedback;
};

TEST_F(DgLandscapeLabelTest, DistanceBandsChooseTextStrokesOrNothing)
{
    _land->labelLODThreshold = 1.0f;  // far for every case: the block alone
    // What is drawn without a label is the base line: text adds polygons to it, strokes add lines.
    const int blockPolygons = drawnAt(50.0f).second;
    ASSERT_GT(blockPolygons, 0);
    struct Case {
        std::vector<float> thresholds;
        float dist;
        const char* expected;  // "text", "strokes" or "none"
    };
    // One limit means text up to it and nothing beyond. Two limits mean text up to the first,
    // strokes up to the second, then nothing, as 5, 20 and 50 show against 10 and 40.
    const Case cases[] = {
        {{15}, 10, "text"}, {{15}, 20, "none"}, {{10, 40}, 5, "text"},
        {{10, 40}, 20, "strokes"}, {{10, 40}, 50, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.thresholds.size()) + " limits at " + std::to_string(c.dist));
        _land->labelLODThreshold.setValues(0, int(c.thresholds.size()), c.thresholds.data());
        // setValues can lengthen the field but does not shorten it, so the count is set as well; a
        // second limit left over would bring strokes into a case with one.
        _land->labelLODThreshold.setNum(int(c.thresholds.size()));
        const auto [lines, polygons] = drawnAt(c.dist);
        // Lines are asked for first, since they alone tell strokes; polygons count as text only
        // above the block's own number.
        const std::string kind = lines > 0 ? "strokes" : polygons > blockPolygons ? "text" : "none";
        EXPECT_EQ(kind, c.expected) << lines << " lines, " << polygons << " polygons";
    }
}

TEST_F(DgLandscapeLabelTest, WithoutALevelOfDetailLabelsAreText)
{
    _land->labelLODThreshold = 1.0f;
    const int blockPolygons = drawnAt(50.0f).second;
    _land->labelLODThreshold.setValues(0, 2, std::array<float, 2>{10, 40}.data());
    _root->removeChild(1);  // the level of detail: every distance counts as 0
    // A distance of 30 lies between the limits and would give strokes if it were judged; taken as
    // 0 it is under the first limit.
    const auto [lines, polygons] = drawnAt(30.0f);
    EXPECT_EQ(lines, 0);
    EXPECT_GT(polygons, blockPolygons);
}

}  // namespace

namespace {

// Reads where the spotlight would draw a record.
class SpotlightProbe : public DgHierarchySpotlight {
public:
    using DgHierarchySpotlight::xctr;
};

TEST_F(DgLandscapeRenderTest, HierarchySpotlightBeamFollowsItsBlock)
{
    DgTestHierarchySpec spec;
    spec.levels = 2;
    show(spec);
    _template->margin = 2.0f;
    _land->labelFontSize = 0.0f;
    _land->maxDepth = 1;
    SpotlightProbe* spot = new SpotlightProbe;
    spot->addChild(_land);
    // As a child the landscape is drawn with the spotlight; this field is what ties the beam to
    // its layout.
    spot->hierarchy = _land;
    _scene.add(spot);
    const float step = 3.0f;
    _scene.camera()->position.setValue(0.0f, 50.0f, 0.0f);  // visible depth 2: fully expanded
    bounds(_scene.root());
    ASSERT_FLOAT_EQ(_land->getLevelStep(), step);
    DvHierarchyTable* node = _h->getRoot()->child(1)->child(0);
    DvPath* data = new DvPath(2);
    data->addEntry(_h);
    data->addEntry(node);
    DgDvPathToSoPathAction toScene;
    toScene.setDvPath(data);
    toScene.apply(_scene.root());
    ASSERT_NE(toScene.getSoPath(), nullptr);
    spot->addPath(toScene.getSoPath());
    ASSERT_EQ(spot->getNumPaths(), 1);
    // Camera z 0, 1.5 and 3 give depths 2, 1.5 and 1: the node at its own place, halfway, then at
    // its parent's x. No bounds runs in between, so the beam has to follow the camera alone.
    for (float z : {0.0f, 1.5f, 3.0f}) {
        _scene.camera()->position.setValue(0.0f, 50.0f, z);
        const float d = _land->getTreeDepth(-z);
        EXPECT_NEAR(spot->xctr(spot->getRecord(0), 0), _land->getXpos(node, d), 1e-3f) << z;
    }
}

TEST_F(DgLandscapeRenderTest, PointsBetweenNeighboursMoveProportionally)
{
    DgTestHierarchySpec spec;
    spec.levels = 2;
    show(spec);
    _template->margin = 0.5f;
    _land->labelFontSize = 0.0f;
    _land->leafLeafMargin = 4.0f;
    _land->maxDepth = 1;
    bounds();
    const float step = _land->getLevelStep();
    const SbVec3f a(0, 0, 0.5f * step), b(0, 0, -2.0f * step);
    // The same two depths as in the translation test, 1.5 and 2, at which the neighbours are
    // placed differently.
    const float da = _land->getTreeDepth(-a[2]), db = _land->getTreeDepth(-b[2]);
    DvHierarchyTable* left = _h->getRoot()->child(0);
    DvHierarchyTable* right = _h->getRoot()->child(1);
    const float ol = _land->getXpos(left, da), orr = _land->getXpos(right, da);
    const float fl = _land->getXpos(left, db), fr = _land->getXpos(right, db);
    // Midway between the two, far from both blocks.
    const SbVec3f p((ol + orr) / 2, 0.0f, _land->getZPosition(1) + step);
    // A point on neither block keeps its share of the gap: halfway between the old x values
    // becomes halfway between the new ones.
    const SbVec3f q = _land->translateCoordinates(p, a, b, nullptr);
    EXPECT_NEAR(q[0], (fl + fr) / 2, 1e-4f);
}

}  // namespace
