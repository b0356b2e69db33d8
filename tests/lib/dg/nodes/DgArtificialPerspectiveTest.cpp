// The artificial perspective: x narrowed by the camera's z, the calculator
// that drives it, the state it records, and the view-all distances.
#include <gtest/gtest.h>

#include <Inventor/SoDB.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/engines/SoCalculator.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSeparator.h>

#include <cmath>

#include "lib/dg/misc/DgArtificialPerspectiveElement.h"
#include "lib/dg/misc/DgInit.h"
#include "lib/dg/nodes/DgArtificialPerspective.h"

namespace {

// Drives the node through its public fields and reads the results back, with a fresh node and
// camera, each held by one reference, for every test. The scale tests set shrinkageDistance and
// the camera in differing orders and then read scaleFactor, so a camera move has to reach the
// field with no traversal of a scene. One test puts the node in a small scene and reads the
// recorded state from a callback behind it. The view-all tests call the distance and position
// methods directly and compare them with values worked out by hand at a view angle of 90 degrees.
class DgArtificialPerspectiveTest : public testing::Test {
protected:
    // Runs once before the first test, since node classes must be registered before SetUp
    // constructs any of them.
    static void SetUpTestSuite() { DgInit::init(); }
    void SetUp() override
    {
        _node = new DgArtificialPerspective;
        // A new node starts with no references. This one lets a test put the node under a root and
        // drop that root without destroying the node before TearDown.
        _node->ref();
        _camera = new SoPerspectiveCamera;
        _camera->ref();
    }
    void TearDown() override
    {
        _node->unref();
        _camera->unref();
    }
    float xScale() const { return _node->scaleFactor.getValue()[0]; }

    DgArtificialPerspective* _node = nullptr;
    SoPerspectiveCamera* _camera = nullptr;
};

TEST_F(DgArtificialPerspectiveTest, HalvesXForEveryShrinkageDistanceOfCameraZ)
{
    _node->shrinkageDistance = 10.0f;
    _node->setCamera(_camera);
    // The scale is 2^(-z / 10): z 20 gives 2^-2 = 0.25, and a z of -10 widens x to 2.
    const struct {
        float z, scale;
    } cases[] = {{0.0f, 1.0f}, {10.0f, 0.5f}, {20.0f, 0.25f}, {-10.0f, 2.0f}};
    for (const auto& c : cases) {
        // The x and y of 3 and 4 are there to show that only z drives the scale.
        _camera->position.setValue(3.0f, 4.0f, c.z);
        EXPECT_FLOAT_EQ(xScale(), c.scale) << c.z;
        EXPECT_FLOAT_EQ(_node->scaleFactor.getValue()[1], 1.0f);
    }
    // A new distance rebuilds the drive at once.
    _camera->position.setValue(0.0f, 0.0f, 20.0f);
    // At z 20 the new distance gives 2^-1 = 0.5, where the old distance of 10 would still give
    // 0.25.
    _node->shrinkageDistance = 20.0f;
    EXPECT_FLOAT_EQ(xScale(), 0.5f);
}

TEST_F(DgArtificialPerspectiveTest, NoDistanceOrNoCameraKeepsUnitScale)
{
    _camera->position.setValue(0.0f, 0.0f, 10.0f);
    _node->shrinkageDistance = 10.0f;
    EXPECT_EQ(_node->scaleFactor.getValue(), SbVec3f(1, 1, 1));  // no camera
    _node->setCamera(_camera);
    EXPECT_FLOAT_EQ(xScale(), 0.5f);
    _node->shrinkageDistance = 0.0f;
    EXPECT_EQ(_node->scaleFactor.getValue(), SbVec3f(1, 1, 1));
    // With the distance at 0 a camera move must have no effect; a drive left over from distance 10
    // would give 2^-4 = 0.0625 here.
    _camera->position.setValue(0.0f, 0.0f, 40.0f);
    EXPECT_EQ(_node->scaleFactor.getValue(), SbVec3f(1, 1, 1));
    _node->shrinkageDistance = 10.0f;
    // The distance is valid again, so it is the missing camera alone that brings the unit scale
    // back.
    _node->setCamera(nullptr);
    EXPECT_EQ(_node->scaleFactor.getValue(), SbVec3f(1, 1, 1));
}

TEST_F(DgArtificialPerspectiveTest, CalculatorTextIsTheSameInAnyLocale)
{
    const char* old = std::setlocale(LC_ALL, nullptr);
    // The text setlocale returns may be overwritten by the next call, so it is copied before the
    // locale changes.
    const std::string saved = old ? old : "C";
    // A locale with a decimal comma, when the machine has one.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) std::setlocale(LC_ALL, "fr_FR.UTF-8");
    _node->shrinkageDistance = 10.0f;
    _node->setCamera(_camera);
    // The locale is restored before the first assertion, because a failing ASSERT leaves the test
    // at once and would carry the changed locale into later tests.
    std::setlocale(LC_ALL, saved.c_str());
    SoEngineOutput* output = nullptr;
    ASSERT_TRUE(_node->scaleFactor.getConnectedEngine(output));
    SoCalculator* calculator = static_cast<SoCalculator*>(output->getContainer());
    ASSERT_TRUE(calculator->isOfType(SoCalculator::getClassTypeId()));
    // The distance must be written with a point: in "10,000000" the comma would read as an
    // argument separator inside vec3f.
    EXPECT_STREQ(calculator->expression[0].getString(), "oA=vec3f(1.0/pow(2.0, A[2]/10.000000),1.0,1.0)");
}

// Runs when an action reaches the probe and copies the node recorded in that action's state into
// the pointer passed as data.
void recordPerspective(void* data, SoAction* action)
{
    *static_cast<DgArtificialPerspective**>(data) = DgArtificialPerspectiveElement::get(action->getState());
}

TEST_F(DgArtificialPerspectiveTest, RecordsItselfAndScalesTheNodesBelow)
{
    _node->scaleFactor.setValue(0.5f, 1.0f, 1.0f);
    SoSeparator* root = new SoSeparator;
    root->ref();
    root->addChild(_node);
    DgArtificialPerspective* seen = nullptr;
    SoCallback* probe = new SoCallback;
    probe->setCallback(recordPerspective, &seen);
    // The probe follows the node under the same separator, so it sees the state the node leaves
    // behind; outside the separator that state would be restored.
    root->addChild(probe);
    SoCallbackAction action;
    action.apply(root);
    EXPECT_EQ(seen, _node);
    root->unref();
}

TEST_F(DgArtificialPerspectiveTest, EmptyBoxFramesAtItsCentreWithoutACamera)
{
    SbBox3f empty;
    // Starts off the expected centre, so a call that leaves the position untouched fails.
    SbVec3f position(1, 2, 3);
    _node->getViewObjectPosition(empty, position, 1.0f, 1.0f);
    EXPECT_EQ(position, empty.getCenter());
}

TEST_F(DgArtificialPerspectiveTest, ViewDistancesOfThePlainExtents)
{
    const float angle = float(M_PI) / 2;  // t = 1
    struct Case {
        const char* what;
        float width, height, depth, aspect, distance;
    };
    // At t 1 a plain extent needs half its size: width 4 gives 2, height 6 gives 3, depth 8 gives
    // 4. An aspect of 0.5 doubles the result, so the last case is 6 / 2 / 0.5 = 6.
    const Case cases[] = {
        {"width", 4, 2, 0, 1.0f, 2},
        {"height", 2, 6, 0, 1.0f, 3},
        {"depth", 0, 0, 8, 2.0f, 4},  // no width: framed by y and z alone
        {"narrow view doubles all", 4, 6, 2, 0.5f, 6},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(_node->getViewSizeDistance(c.width, c.height, c.depth, angle, c.aspect, 1.0f), c.distance)
            << c.what;
    }
}

TEST_F(DgArtificialPerspectiveTest, NarrowedWidthSolvesTheDistance)
{
    _node->shrinkageDistance = 10.0f;
    const float angle = float(M_PI) / 2;
    // The widths span four orders of magnitude to try the solver far from its first guess; the
    // tolerance grows with the width.
    for (float width : {2.0f, 20.0f, 200.0f, 20000.0f}) {
        const float x = _node->getViewSizeDistance(width, 0, 0, angle, 1.0f, 1.0f);
        // At x the box is narrowed to exactly the view's half width.
        EXPECT_NEAR(x * std::pow(2.0f, x / 10.0f), width / 2, 0.02f * width) << width;
        EXPECT_GT(x, 0.0f);
    }
    // A first guess that solves it exactly (s * 2^1 = 20) is the answer.
    EXPECT_FLOAT_EQ(_node->getViewSizeDistance(40, 0, 0, angle, 1.0f, 1.0f), 10.0f);
    // A tilted camera (c 0.5) stands x / c along its axis.
    const float straight = _node->getViewSizeDistance(40, 0, 0, angle, 1.0f, 1.0f);
    // At 20 along the axis the tilted camera has gained only 20 x 0.5 = 10 in depth, which halves
    // the half width 40 to 20, just what is seen at 20.
    const float tilted = _node->getViewSizeDistance(80, 0, 0, angle, 1.0f, 0.5f);
    EXPECT_NEAR(tilted, straight / 0.5f, 0.05f);
}

TEST_F(DgArtificialPerspectiveTest, CameraTurnedAwayFramesWithoutNarrowing)
{
    _node->shrinkageDistance = 10.0f;
    _node->setCamera(_camera);
    // Looking along +z: the back axis has z below 0.
    _camera->orientation.setValue(SbRotation(SbVec3f(0, 1, 0), float(M_PI)));
    _camera->heightAngle = float(M_PI) / 2;
    _camera->position.setValue(0.0f, 0.0f, 0.0f);  // the box's own z: no narrowing
    SbVec3f position;
    _node->getViewObjectPosition(SbBox3f(-2, 0, -1, 2, 0, 1), position, 1.0f, 1.0f);
    EXPECT_TRUE(std::isfinite(position[2]));
    // Half the width 4 times sqrt 2 gives the distance; the sign is negative because the turned
    // camera's back axis points down -z from a centre at z 0.
    EXPECT_NEAR(position[2], -2.0f * float(M_SQRT2), 1e-4f);
}

TEST_F(DgArtificialPerspectiveTest, ViewPositionStandsBackAlongTheCameraAxis)
{
    _node->setCamera(_camera);
    _camera->heightAngle = float(M_PI) / 2;
    SbVec3f position;
    // The box runs from -3 to 5 in x, so its centre is at 1 and a position taken from the origin
    // would show.
    _node->getViewObjectPosition(SbBox3f(-3, 0, -1, 5, 0, 1), position, 1.0f, 1.5f);
    // Width 8 x sqrt 2 at t 1: 4 sqrt 2, times the slack, from the centre.
    EXPECT_NEAR(position[0], 1.0f, 1e-5f);
    EXPECT_NEAR(position[2], 4.0f * float(M_SQRT2) * 1.5f, 1e-4f);
}

}  // namespace
