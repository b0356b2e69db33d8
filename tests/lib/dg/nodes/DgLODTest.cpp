// The level-of-detail node, headless: camera distances from the model and
// viewing matrices, and screen coordinates in twice the pixel offset from
// the window's centre.
#include "tests/lib/dg/nodes/DgChartTestUtil.h"

#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoTranslation.h>

#include "lib/dg/nodes/DgLOD.h"

namespace {

// Applies a callback action over camera (may be null) and a fresh DgLOD.
struct LODScene {
    SoSeparator* root = new SoSeparator;
    DgLOD* lod = new DgLOD;

    // A null camera leaves the viewing matrix at identity. The level-of-detail node is added last
    // because it sees only the camera and transform traversed before it.
    explicit LODScene(SoNode* camera, SoNode* transform = nullptr)
    {
        root->ref();
        if (camera) root->addChild(camera);
        if (transform) root->addChild(transform);
        root->addChild(lod);
    }
    ~LODScene() { root->unref(); }
    // Must run before any distance or screen query, since the node takes its matrices and window
    // size from the traversal.
    void apply(short width = 200, short height = 100)
    {
        SoCallbackAction action(SbViewportRegion(width, height));
        action.apply(root);
    }
    float dist(float x, float y, float z)
    {
        float out = 0.0f;
        lod->cameraZDist(&x, &y, &z, &out, 1);
        return out;
    }
};

class DgLODTest : public testing::Test {
protected:
    static void SetUpTestSuite() { DgInit::init(); }
};

TEST_F(DgLODTest, IdentityMatricesGiveMinusZ)
{
    LODScene scene(nullptr);
    scene.apply();
    const float x[] = {1, -4, 0}, y[] = {2, 5, 0}, z[] = {3, -6, 0};
    float out[3];
    // The call returns the caller's output array, and each distance is the negated z, so x and y
    // values such as -4 and 5 have no influence.
    EXPECT_EQ(scene.lod->cameraZDist(x, y, z, out, 3), out);
    EXPECT_FLOAT_EQ(out[0], -3.0f);
    EXPECT_FLOAT_EQ(out[1], 6.0f);
    EXPECT_FLOAT_EQ(out[2], 0.0f);

    const double dx[] = {1}, dy[] = {2}, dz[] = {-7.5};
    double dout[1] = {0};
    EXPECT_EQ(scene.lod->cameraZDist(dx, dy, dz, dout, 1), dout);
    EXPECT_DOUBLE_EQ(dout[0], 7.5);

    // A count of 0 must write nothing, yet still return the output pointer.
    float untouched = 42.0f;
    EXPECT_EQ(scene.lod->cameraZDist(x, y, z, &untouched, 0), &untouched);
    EXPECT_EQ(untouched, 42.0f);
}

TEST_F(DgLODTest, MovingTheCameraForwardLowersEveryDistance)
{
    const SbVec3f points[] = {{0, 0, 0}, {2, -1, 3}, {-4, 5, -2}};
    const SbVec3f eye(3, 4, 12), target(0, 0, 0);
    const SbVec3f forward = [&] {
        SbVec3f v = target - eye;
        v.normalize();
        return v;
    }();
    float before[3];
    for (int moved = 0; moved < 2; moved++) {
        SoPerspectiveCamera* camera = new SoPerspectiveCamera;
        // The eye is 13 units from the target (3, 4, 12), so moving 2.5 forward stops short of it
        // and leaves the viewing direction unchanged. The position must be set before pointAt,
        // which aims from it.
        camera->position = eye + forward * (moved ? 2.5f : 0.0f);
        camera->pointAt(target);
        // A model transform as well: distances follow the whole model-view.
        SoTranslation* shift = new SoTranslation;
        shift->translation.setValue(1, 0, 0);
        LODScene scene(camera, shift);
        scene.apply();
        for (int i = 0; i < 3; i++) {
            const SbVec3f& p = points[i];
            const float d = scene.dist(p[0], p[1], p[2]);
            if (!moved) {
                before[i] = d;
                // The distance along the viewing direction from the eye.
                EXPECT_NEAR(d, (p + SbVec3f(1, 0, 0) - eye).dot(forward), 1e-4);
            } else {
                EXPECT_NEAR(d, before[i] - 2.5f, 1e-4);
            }
        }
    }
}

TEST_F(DgLODTest, ScreenCoordsAreTwiceThePixelOffsetFromTheCentre)
{
    SoOrthographicCamera* camera = new SoOrthographicCamera;
    camera->position.setValue(0, 0, 10);
    camera->height = 10;
    LODScene scene(camera);
    scene.apply(200, 100);  // the view is 20 units wide
    SbVec2f out;
    scene.lod->screenCoords(SbVec3f(0, 0, 0), out);
    EXPECT_NEAR(out[0], 0.0f, 1e-4);
    EXPECT_NEAR(out[1], 0.0f, 1e-4);
    scene.lod->screenCoords(SbVec3f(10, 0, 0), out);
    // The point lies on the right edge, 100 pixels from the centre, which doubles to 200.
    EXPECT_NEAR(out[0], 200.0f, 1e-3);
    EXPECT_NEAR(out[1], 0.0f, 1e-4);
    scene.lod->screenCoords(SbVec3f(0, -5, 0), out);
    // The bottom edge is 50 pixels below the centre, and down is negative.
    EXPECT_NEAR(out[1], -100.0f, 1e-3);
    // One unit is 10 pixels, 20 in these units.
    EXPECT_NEAR(scene.lod->screenHeight(SbVec3f(3, 1, 0), 1.0f), 20.0f, 1e-3);
}

TEST_F(DgLODTest, ScreenHeightSeenEdgeOnIsZero)
{
    SoPerspectiveCamera* camera = new SoPerspectiveCamera;
    camera->position.setValue(0, 10, 0);
    // The camera looks straight down the y axis, along which the height is measured, so both ends
    // of the height project to one point. The up vector is given as -z because the usual y up
    // would be parallel to the view.
    camera->pointAt(SbVec3f(0, 0, 0), SbVec3f(0, 0, -1));
    LODScene scene(camera);
    scene.apply();
    EXPECT_NEAR(scene.lod->screenHeight(SbVec3f(0, 0, 0), 1.0f), 0.0f, 1e-4);
}

}  // namespace
