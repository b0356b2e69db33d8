// Spotlights: a plain group without paths, the records of the lit objects,
// the origin above the scene, beams, discs and lines by complexity, the
// box, beam picks, and a hierarchy spotlight's beam following its block.
#include "tests/lib/dg/nodes/DgLandscapeTestUtil.h"

#include <Inventor/SoPickedPoint.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTranslation.h>

#include "lib/dg/misc/DgFullPath.h"
#include "lib/dg/misc/DgSpotlightDetail.h"
#include "lib/dg/nodes/DgHierarchySpotlight.h"
#include "lib/dg/nodes/DgSpotlight.h"
#include "tests/lib/dg/support/DgTestPick.h"

namespace {

constexpr int kSize = 200;

// Keeps the spotlight between the capture nodes, so each render leaves its polygons and lines in
// _feedback. Tests add cubes beneath it and then choose which of their paths to light.
class DgSpotlightTest : public DgChartTest {
protected:
    void SetUp() override
    {
        DgChartTest::SetUp();
        // A skip in the base SetUp only returns from that function, so this one must stop by
        // itself before building the scene.
        if (IsSkipped()) return;
        _spot = new DgSpotlight;
        _scene.camera()->pointAt(SbVec3f(0.0f, 0.0f, 0.0f));  // from above the front
        _complexity = new SoComplexity;
        // Complexity affects only what is traversed after it, so the node has to come before the
        // spotlight.
        _scene.add(_complexity);
        _scene.add(_feedback.open());
        _scene.add(_spot);
        _scene.add(_feedback.close());
    }
    // A unit cube standing at (x, 0, 0) below the spotlight, and the path to it.
    SoPath* addCube(float x)
    {
        // The separator keeps this cube's translation from shifting the cubes added later.
        SoSeparator* sep = new SoSeparator;
        SoTranslation* t = new SoTranslation;
        t->translation.setValue(x, 0.5f, 0.0f);
        sep->addChild(t);
        SoCube* cube = new SoCube;
        cube->width = cube->height = cube->depth = 1.0f;
        sep->addChild(cube);
        _spot->addChild(sep);
        // The path runs root, spotlight, separator, cube; the last index is 1 because the
        // translation is child 0. It is returned without a reference, so callers ref it before
        // handing it on and unref it when done.
        SoPath* path = new SoPath(_scene.root());
        path->append(_scene.root()->findChild(_spot));
        path->append(_spot->getNumChildren() - 1);
        path->append(1);
        return path;
    }
    SbBox3f bounds()
    {
        SoGetBoundingBoxAction action(SbViewportRegion(kSize, kSize));
        action.apply(_scene.root());
        return action.getBoundingBox();
    }
    void render()
    {
        // The image is discarded, as the tests using this look only at the captured primitives.
        DgTestImage image;
        EXPECT_TRUE(_scene.render(kSize, kSize, image));
    }

    DgTestScene _scene{20.0f, SbVec3f(0.0f, 12.0f, 16.0f)};
    DgTestFeedback _feedback;
    DgSpotlight* _spot = nullptr;
    SoComplexity* _complexity = nullptr;
};

TEST_F(DgSpotlightTest, WithoutPathsAPlainGroup)
{
    // The cube is lit only once its path is passed to addPath, which this test never does. The box
    // is therefore that of the cube alone, x from 1.5 to 2.5.
    SoPath* path = addCube(2.0f);
    path->ref();
    const SbBox3f box = bounds();
    EXPECT_TRUE(dgNear(box.getMin(), SbVec3f(1.5f, 0.0f, -0.5f)));
    EXPECT_TRUE(dgNear(box.getMax(), SbVec3f(2.5f, 1.0f, 0.5f)));
    render();
    EXPECT_EQ(_feedback.count(DgTestFeedbackPrimitive::LINE), 0);
    // A path ending at the spotlight stores nothing.
    SoPath* toSpot = new SoPath(_scene.root());
    toSpot->ref();
    toSpot->append(_scene.root()->findChild(_spot));
    // Such a path names no object below the spotlight, so there is nothing to light and the count
    // stays at 0.
    _spot->addPath(toSpot);
    EXPECT_EQ(_spot->getNumPaths(), 0);
    toSpot->unref();
    path->unref();
}

TEST_F(DgSpotlightTest, RecordsGrowAndStayAlignedWithPaths)
{
    std::vector<SoPath*> paths;
    for (int i = 0; i < 21; i++) {
        paths.push_back(addCube(float(i)));
        paths.back()->ref();
    }
    // Room for records starts at 10 with the first path and doubles when full, so the 11th path
    // brings 20 and the 21st brings 40. getNumRecords gives this room, not the number of paths.
    const struct {
        int added, capacity;
    } steps[] = {{1, 10}, {10, 10}, {11, 20}, {20, 20}, {21, 40}};
    int added = 0;
    for (const auto& step : steps) {
        while (added < step.added) _spot->addPath(paths[size_t(added++)]);
        EXPECT_EQ(_spot->getNumRecords(), step.capacity) << step.added;
    }
    EXPECT_FLOAT_EQ(_spot->getRecord(3).xCenter, 3.0f);
    // The radius is that of the circle through the corners of the cube's 1 x 1 footprint, half its
    // diagonal, about 0.707.
    EXPECT_NEAR(_spot->getRecord(3).xRadius, 0.5f * 1.4142135f, 1e-5f);
    EXPECT_FLOAT_EQ(_spot->getRecord(3).yMax, 1.0f);
    // Removing path 3 must move the later records down with their paths: index 3 then describes
    // the cube at x 4, and the last index, 19, the one at x 20.
    _spot->deletePath(paths[3]);
    EXPECT_EQ(_spot->getNumPaths(), 20);
    EXPECT_FLOAT_EQ(_spot->getRecord(3).xCenter, 4.0f);
    EXPECT_FLOAT_EQ(_spot->getRecord(19).xCenter, 20.0f);
    for (SoPath* p : paths) p->unref();
}

TEST_F(DgSpotlightTest, OriginAboveTheSceneAndTheBox)
{
    SoSeparator* wide = new SoSeparator;
    SoTranslation* up = new SoTranslation;
    up->translation.setValue(0.0f, 0.5f, 0.0f);
    wide->addChild(up);
    SoCube* floor = new SoCube;
    // The floor spans x from -5 to 5 and y from 0 to 1. The lit cube lies within that range, so
    // the floor alone sets the extent from which the origin is found, though it is not lit itself.
    floor->width = 10.0f;
    floor->height = floor->depth = 1.0f;
    wide->addChild(floor);
    _spot->addChild(wide);
    SoPath* path = addCube(2.0f);
    path->ref();
    _spot->addPath(path);
    SbBox3f box = bounds();
    // x from -5 to 5 and lowest y 0: the origin is (0, 5, 0).
    EXPECT_FLOAT_EQ(box.getMax()[1], 5.0f);
    // With noBBox set the origin no longer enlarges the box, which falls back to the top of the
    // cubes at y 1.
    _spot->noBBox = TRUE;
    box = bounds();
    EXPECT_FLOAT_EQ(box.getMax()[1], 1.0f);
    path->unref();
}

TEST_F(DgSpotlightTest, ComplexityChoosesRectanglesOrBeams)
{
    std::vector<SoPath*> paths = {addCube(-3.0f), addCube(3.0f)};
    render();
    // Counted before any path is added, so the later checks can subtract the cubes' own polygons.
    const int cubesOnly = _feedback.count(DgTestFeedbackPrimitive::POLYGON);
    for (SoPath* p : paths) {
        p->ref();
        _spot->addPath(p);
    }
    _complexity->value = 0.1f;
    render();
    EXPECT_EQ(_feedback.count(DgTestFeedbackPrimitive::LINE), 0);
    // Two top rectangles (however GL splits them).
    EXPECT_GE(_feedback.count(DgTestFeedbackPrimitive::POLYGON), cubesOnly + 2);
    EXPECT_LE(_feedback.count(DgTestFeedbackPrimitive::POLYGON), cubesOnly + 4);
    _complexity->value = 0.2f;
    render();
    // Two edge lines for each of the two beams.
    EXPECT_EQ(_feedback.count(DgTestFeedbackPrimitive::LINE), 4);
    // Two discs of 16 triangles and two beams besides the cubes.
    EXPECT_EQ(_feedback.count(DgTestFeedbackPrimitive::POLYGON), cubesOnly + 2 * 16 + 2);
    for (SoPath* p : paths) p->unref();
}

TEST_F(DgSpotlightTest, BeamPickNamesTheStoredPath)
{
    SoPath* path = addCube(4.0f);
    path->ref();
    // A fixed origin makes the beam's edge computable: its midpoint is about (1.65, 4, 0), clear
    // of the cube, which starts at x 3.5 and ends at y 1. A hit there can only come from the beam.
    _spot->useOrigin = TRUE;
    _spot->origin.setValue(0.0f, 8.0f, 0.0f);
    _spot->addPath(path);
    // Halfway up the beam's left edge, from (4 - 0.707, 0, 0) to the origin.
    const SbVec3f edge((4.0f - 0.70710678f) / 2, 4.0f, 0.0f);
    DgTestPick pick(_scene.root(), SbViewportRegion(kSize, kSize), edge);
    ASSERT_GE(pick.count(), 1);
    // The detail is asked for at the spotlight. The cast gives null if there is none or if it is
    // of another type, which the next check catches.
    const auto* detail = dynamic_cast<const DgSpotlightDetail*>(pick.detail(0, _spot));
    ASSERT_NE(detail, nullptr);
    ASSERT_NE(detail->getPath(), nullptr);
    // The stored path begins at the spotlight instead of the root, so it has 3 nodes (spotlight,
    // separator, cube) where the path passed in had 4.
    EXPECT_EQ(detail->getPath()->getHead(), _spot);
    EXPECT_EQ(dgFullLength(detail->getPath()), 3);
    _complexity->value = 0.1f;  // no beams to pick
    DgTestPick none(_scene.root(), SbViewportRegion(kSize, kSize), edge);
    EXPECT_EQ(none.count(), 0);
    path->unref();
}

}  // namespace
