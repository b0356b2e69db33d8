// The sphere shape: three tessellation levels chosen from the projected
// radius (with or without a level-of-detail node above), the exact sphere
// for picking, an ignored radius counting as 1.
#include "tests/lib/dg/nodes/DgChartTestUtil.h"

#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/nodes/SoOrthographicCamera.h>

#include "lib/dg/nodes/DgLOD.h"
#include "lib/dg/nodes/DgSphere.h"
#include "tests/lib/dg/support/DgTestGLProbe.h"
#include "tests/lib/dg/support/DgTestPick.h"

namespace {

// 128 pixels over 8 units: a radius r measures 32 r in screen units
// (twice the pixels), exactly for these binary fractions.
constexpr int kSize = 128;
const float kBlue[3] = {0.0f, 0.0f, 1.0f};

using Kind = DgTestFeedbackPrimitive;

// The scene owns the sphere and _sphere only borrows it. Tests set its fields, render through
// trianglesDrawn(), then read the primitives left in _feedback.
class DgSphereTest : public DgChartTest {
protected:
    void SetUp() override
    {
        DgChartTest::SetUp();
        // A skip in the base SetUp returns from that function only, so it has to be checked here
        // before the scene is built.
        if (IsSkipped()) return;
        _sphere = new DgSphere;
        _sphere->_color = kBlue;
        // Traversal order matters: only what is drawn between open and close is captured, here the
        // sphere alone.
        _scene.add(_feedback.open());
        _scene.add(_sphere);
        _scene.add(_feedback.close());
    }
    // Renders a new frame and counts its polygons. Some tests drop the count and call it just to
    // fill _feedback.
    int trianglesDrawn()
    {
        DgTestImage image;
        EXPECT_TRUE(_scene.render(kSize, kSize, image));
        return _feedback.count(Kind::POLYGON);
    }

    DgTestScene _scene{8.0f};
    DgTestFeedback _feedback;
    DgSphere* _sphere = nullptr;
};

TEST_F(DgSphereTest, ProjectedRadiusChoosesTheLevel)
{
    struct Case {
        float screenRadius;
        int triangles;
    };
    // Each threshold belongs to the finer level: 5.9 still gives 8 triangles and 6.0 gives 32,
    // 21.9 still 32 and 22.0 gives 72.
    const Case cases[] = {{5.9f, 8}, {6.0f, 32}, {21.9f, 32}, {22.0f, 72}};
    for (bool withLOD : {true, false}) {
        if (withLOD) _scene.root()->insertChild(new DgLOD, 2);
        for (const Case& c : cases) {
            // Screen radius 6 becomes 6 / 32 = 0.1875 units, which is 3 pixels at 16 per unit,
            // doubled. Both 6 / 32 and 22 / 32 are exact in binary, so the thresholds are hit
            // without rounding.
            _sphere->radius = c.screenRadius / 32.0f;
            EXPECT_EQ(trianglesDrawn(), c.triangles) << c.screenRadius << (withLOD ? " with" : " without");
        }
    }
}

// Radius 2 about (1, -1, 0) spans -1 to 3 in x, -3 to 1 in y and -2 to 2 in z. Scaling has to come
// before moving, or the centre would be scaled too.
TEST_F(DgSphereTest, DrawsAUnitSphereScaledAndMovedInItsColour)
{
    _sphere->radius = 2.0f;
    _sphere->position.setValue(1, -1, 0);
    trianglesDrawn();
    const SbBox3f box = dgDrawnBox(_feedback, _scene, kSize);
    EXPECT_TRUE(dgNear(box.getMin(), SbVec3f(-1, -3, -2), 1e-2f));
    EXPECT_TRUE(dgNear(box.getMax(), SbVec3f(3, 1, 2), 1e-2f));
    const std::vector<SbColor> colors = _feedback.colors(Kind::POLYGON);
    // Many triangles must give one single colour, so any shading across the sphere would fail
    // here.
    ASSERT_EQ(colors.size(), 1u);
    EXPECT_EQ(colors[0], SbColor(0, 0, 1));
}

TEST_F(DgSphereTest, LeavesTheGLModes)
{
    DgTestGLProbe probe;
    SoSeparator* root = _scene.root();
    // The same probe node goes in twice. The first insertion pushes the sphere one place along, so
    // its index is looked up again for the second, which lands right behind it.
    root->insertChild(probe.node(), root->findChild(_sphere));
    root->insertChild(probe.node(), root->findChild(_sphere) + 1);
    trianglesDrawn();
    // Two records, before and after the sphere, must exist before they are indexed.
    ASSERT_EQ(probe.seen().size(), 2u);
    EXPECT_EQ(probe.seen()[0], probe.seen()[1]) << probe.seen()[0].text() << " / " << probe.seen()[1].text();
}

TEST_F(DgSphereTest, BoundsByTheRadiusOrOneWhenIgnored)
{
    SoGetBoundingBoxAction bbox(SbViewportRegion(kSize, kSize));
    bbox.apply(_sphere);
    EXPECT_EQ(bbox.getBoundingBox(), SbBox3f(-1, -1, -1, 1, 1, 1));
    EXPECT_EQ(bbox.getCenter(), SbVec3f(0, 0, 0));
    _sphere->radius = 3.0f;
    // The field still holds 3 but counts as 1 while ignored, so the box shrinks back to the unit
    // sphere.
    _sphere->radius.setIgnored(TRUE);
    bbox.apply(_sphere);
    EXPECT_EQ(bbox.getBoundingBox(), SbBox3f(-1, -1, -1, 1, 1, 1));
    _sphere->radius.setIgnored(FALSE);
    // The box needs the radius's magnitude: with the sign kept, -3 would put the minimum above the
    // maximum.
    _sphere->radius = -3.0f;  // drawn mirrored: the same sphere
    bbox.apply(_sphere);
    EXPECT_EQ(bbox.getBoundingBox(), SbBox3f(-3, -3, -3, 3, 3, 3));
}

TEST_F(DgSphereTest, PickGivesEntryAndExitBetweenThePlanes)
{
    // The eye is at z 10: the entry at z 1 is 9 away, the exit at z -1 is 11.
    struct Case {
        float nearPlane, farPlane;
        std::vector<float> z;
    };
    // A near plane at 9.5 cuts off the entry and leaves the exit; a far plane at 10.5 cuts off the
    // exit and leaves the entry.
    const Case cases[] = {{0.5f, 100.0f, {1.0f, -1.0f}}, {9.5f, 100.0f, {-1.0f}}, {0.5f, 10.5f, {1.0f}}};
    for (const Case& c : cases) {
        _scene.camera()->nearDistance = c.nearPlane;
        _scene.camera()->farDistance = c.farPlane;
        DgTestPick pick(_scene.root(), SbViewportRegion(kSize, kSize), SbVec3f(0, 0, 0), true);
        ASSERT_EQ(pick.count(), int(c.z.size())) << c.nearPlane << " " << c.farPlane;
        for (size_t i = 0; i < c.z.size(); i++) EXPECT_TRUE(dgNear(pick.point(int(i))->getPoint(), SbVec3f(0, 0, c.z[i])));
    }
    // The last case left the far plane at 10.5, so both are reset before the remaining picks.
    _scene.camera()->nearDistance = 0.5f;
    _scene.camera()->farDistance = 100.0f;
    DgTestPick miss(_scene.root(), SbViewportRegion(kSize, kSize), SbVec3f(1.5f, 0, 0), true);
    EXPECT_EQ(miss.count(), 0);
    _sphere->radius.setIgnored(TRUE);
    // Assigning a value does not clear the ignored flag, so the sphere is still picked with radius
    // 1.
    _sphere->radius = 3.0f;
    // Without the final true only the nearest hit is returned. It lies at z 1, where a radius of 3
    // would have given z 3.
    DgTestPick ignored(_scene.root(), SbViewportRegion(kSize, kSize), SbVec3f(0, 0, 0));
    ASSERT_EQ(ignored.count(), 1);
    EXPECT_TRUE(dgNear(ignored.point(0)->getPoint(), SbVec3f(0, 0, 1)));
}

}  // namespace
