// The pie and cake shapes: wedges and walls by colour and segment count
// (negative and non-finite values counted as 0), the simple pie's fans
// wound the other way, cake strips by their widths (a cake without values
// shows one top in colour 0), picks only on the bottom and top squares
// with the pie's message, and the boxes.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/nodes/SoMaterial.h>

#include <cmath>
#include <functional>
#include <limits>

#include "lib/dg/nodes/DgCake.h"
#include "lib/dg/nodes/DgPie.h"
#include "lib/dg/nodes/DgSimplePie.h"
#include "tests/lib/dg/nodes/DgGlyphTestUtil.h"
#include "tests/lib/dg/support/DgTestOffscreen.h"

namespace {

using Kind = DgTestFeedbackPrimitive;
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const SbColor kColors[3] = {SbColor(1, 0, 0), SbColor(0, 1, 0), SbColor(0, 0, 1)};

class DgPieTest : public DgChartTest {
protected:
    static constexpr int kSize = 100;

    //! Shows shape under a material of the three colours, captured.
    void show(SoNode* shape)
    {
        SoMaterial* material = new SoMaterial;
        material->diffuseColor.setValues(0, 3, kColors);
        _scene.add(material);
        _scene.add(_feedback.open());
        _scene.add(shape);
        _scene.add(_feedback.close());
    }
    void lookFromAbove()
    {
        _scene.camera()->position.setValue(0, 10, 0);
        _scene.camera()->orientation.setValue(SbVec3f(1, 0, 0), float(-M_PI / 2));
    }
    //! Triangles (a polygon of n vertices counts n - 2) drawn in colour i.
    int triangles(int i) const
    {
        int n = 0;
        for (const DgTestFeedbackPrimitive& p : _feedback.primitives())
            if (p.kind == Kind::POLYGON && dgNear(p.vertices[0].color, kColors[i], 1e-3f)) n += int(p.vertices.size()) - 2;
        return n;
    }
    //! The signs of the window areas of the polygons drawn in colour i.
    std::pair<int, int> windings(int i) const
    {
        std::pair<int, int> signs{0, 0};
        for (const DgTestFeedbackPrimitive& p : _feedback.primitives()) {
            if (p.kind != Kind::POLYGON || !dgNear(p.vertices[0].color, kColors[i], 1e-3f)) continue;
            float area = 0;
            for (size_t k = 0; k < p.vertices.size(); k++) {
                const SbVec3f& a = p.vertices[k].window;
                const SbVec3f& b = p.vertices[(k + 1) % p.vertices.size()].window;
                area += a[0] * b[1] - b[0] * a[1];
            }
            (area > 0 ? signs.first : signs.second)++;
        }
        return signs;
    }
    void draw()
    {
        DgTestImage image;
        ASSERT_TRUE(_scene.render(kSize, kSize, image));
    }

    DgTestScene _scene{4.0f};
    DgTestFeedback _feedback;
};

TEST_F(DgPieTest, WedgesAndWallsByColourAndSegmentCount)
{
    struct Case {
        std::vector<float> slices;
        float height;
        int triangles[3];  // in colours 0, 1, 2 at complexity 0.5
    };
    const Case cases[] = {
        {{1, 1}, 1, {36, 18, 18}},      // two walls of 9 quads, two half discs of 18
        {{0, 2}, 1, {36, 0, 37}},       // the empty wedge left out
        {{1, 1}, 0, {0, 18, 18}},       // only the top
        {{0, 0}, 1, {36 + 37, 0, 0}},   // whole, in colour 0
        {{0, 0}, 0, {36 + 37, 0, 0}},   // a flat wall too
        {{-1, 2}, 1, {36, 0, 37}},      // negative counts as 0
        {{kNaN, 2}, 1, {36, 0, 37}},    // so does a non-finite value
        {{-3, -1}, 1, {36 + 37, 0, 0}},
    };
    DgPie* pie = new DgPie;
    _scene.camera()->position.setValue(3, 4, 5);
    _scene.camera()->pointAt(SbVec3f(0, 0, 0));
    show(pie);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.slices) + " height " + std::to_string(c.height));
        pie->slices.setValues(0, int(c.slices.size()), c.slices.data());
        pie->slices.setNum(int(c.slices.size()));
        pie->height = c.height;
        draw();
        for (int i = 0; i < 3; i++) EXPECT_EQ(triangles(i), c.triangles[i]) << "colour " << i;
    }
}

TEST_F(DgPieTest, TheSimplePieWindsItsFansTheOtherWay)
{
    lookFromAbove();
    DgPie* pie = new DgPie;
    pie->slices.setValues(0, 2, std::vector<float>{1, 1}.data());
    DgSimplePie* simple = new DgSimplePie;
    simple->slices.setValues(0, 2, std::vector<float>{1, 1}.data());
    simple->complexity = 12.0f / 11.0f;  // the same segments as the pie's
    show(pie);
    draw();
    const auto plain = windings(1);
    EXPECT_EQ(plain.first + plain.second, 18);
    _scene.root()->replaceChild(pie, simple);
    draw();
    const auto reversed = windings(1);
    EXPECT_EQ(reversed.first + reversed.second, 18);
    EXPECT_TRUE((plain.first == 18 && reversed.second == 18) || (plain.second == 18 && reversed.first == 18));
}

TEST_F(DgPieTest, CakeStripsAreAsWideAsTheirValues)
{
    lookFromAbove();
    _scene.camera()->height = 4.0f;  // 25 pixels a unit
    DgCake* cake = new DgCake;
    cake->position.setValue(-1, 0, 0.5f);
    show(cake);
    _scene.root()->removeChild(_feedback.open());
    _scene.root()->removeChild(_feedback.close());
    struct Case {
        std::vector<float> slices;
        int pixels[3];  // of colours 0, 1, 2 seen from above
    };
    const Case cases[] = {
        {{0.25f, 0.75f}, {0, 12 * 25, 38 * 25}},  // 0.5 and 1.5 of the length 2
        {{}, {50 * 25, 0, 0}},                    // no values: one top in colour 0
        {{0.5f}, {0, 25 * 25, 0}},                // half the top left open
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.slices));
        cake->slices.setValues(0, int(c.slices.size()), c.slices.data());
        cake->slices.setNum(int(c.slices.size()));
        DgTestImage image;
        ASSERT_TRUE(_scene.render(kSize, kSize, image));
        const uint32_t packed[3] = {0xff0000, 0x00ff00, 0x0000ff};
        for (int i = 0; i < 3; i++) EXPECT_NEAR(image.count(packed[i]), c.pixels[i], 30) << "colour " << i;
    }
}

TEST_F(DgPieTest, PicksHitOnlyTheSquaresAndThePieTellsEveryPick)
{
    DgPie* pie = new DgPie;
    show(pie);
    // Seen from the side a ray crosses the wall and misses.
    ::testing::internal::CaptureStdout();
    {
        DgTestPick side(_scene.root(), SbViewportRegion(kSize, kSize), SbVec3f(0, 0.5f, 0), true);
        EXPECT_EQ(side.count(), 0);
    }
    lookFromAbove();
    {
        // Outside the disc but inside its square: the top and the bottom.
        DgTestPick above(_scene.root(), SbViewportRegion(kSize, kSize), SbVec3f(0.35f, 1, 0.35f), true);
        ASSERT_EQ(above.count(), 2);
        EXPECT_NEAR(above.point(0)->getPoint()[1], 1, 1e-4);
        EXPECT_NEAR(above.point(1)->getPoint()[1], 0, 1e-4);
    }
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "in pie prim \nin pie prim \n");

    DgSimplePie* simple = new DgSimplePie;
    simple->position.setValue(1, 1, 0);
    DgCake* cake = new DgCake;
    cake->position.setValue(-2, 0, 0);
    _scene.add(simple);
    _scene.add(cake);
    ::testing::internal::CaptureStdout();
    for (const SbVec3f& at : {SbVec3f(1.35f, 2, 0.35f), SbVec3f(-0.1f, 1, -0.9f)}) {
        DgTestPick above(_scene.root(), SbViewportRegion(kSize, kSize), at, true);
        ASSERT_EQ(above.count(), 2) << at[0];
        EXPECT_NEAR(above.point(0)->getPoint()[1], at[1], 1e-4);
    }
    // Each pick of the scene goes past the pie once.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "in pie prim \nin pie prim \n");
}

TEST_F(DgPieTest, BoxesAndCentres)
{
    struct Case {
        std::function<SoNode*()> make;
        SbBox3f box;
        SbVec3f centre;
    };
    const Case cases[] = {
        {[] {
             DgPie* pie = new DgPie;
             pie->height = 3;
             return pie;
         },
         SbBox3f(-0.4f, 0, -0.4f, 0.4f, 3, 0.4f), SbVec3f(0, 1.5f, 0)},
        {[] {
             DgSimplePie* pie = new DgSimplePie;
             pie->position.setValue(1, 2, 3);
             pie->radius = 1;
             return pie;
         },
         SbBox3f(0, 2, 2, 2, 3, 4), SbVec3f(1, 2, 3)},
        {[] {
             DgCake* cake = new DgCake;
             cake->position.setValue(1, 2, 3);
             return cake;
         },
         SbBox3f(1, 2, 2, 3, 3, 3), SbVec3f(2, 2, 2.5f)},
    };
    for (const Case& c : cases) {
        SoNode* node = c.make();
        node->ref();
        SoGetBoundingBoxAction bbox(SbViewportRegion(kSize, kSize));
        bbox.apply(node);
        EXPECT_TRUE(dgNear(bbox.getBoundingBox().getMin(), c.box.getMin())) << node->getTypeId().getName().getString();
        EXPECT_TRUE(dgNear(bbox.getBoundingBox().getMax(), c.box.getMax()));
        EXPECT_TRUE(dgNear(bbox.getCenter(), c.centre));
        node->unref();
    }
}

// The distance of (d, 0, 0) and (0, 0, d) after the current GL matrices,
// at most 1.
TEST(DgPieDist, MeasuresThePointsThroughTheGLMatricesUpToOne)
{
    if (!DgTestOffscreen::init()) GTEST_SKIP() << "no EGL surfaceless display";
    DgTestGLContext context(16, 16);
    ASSERT_TRUE(context.isValid());
    struct Case {
        const char* what;
        float scale;  // of the model-view matrix
        float d;
        float dist;
    } cases[] = {
        {"identity", 1.0f, 0.5f, 0.70710677f},
        {"identity, far apart", 1.0f, 2.0f, 1.0f},
        {"scaled by 0.1", 0.1f, 2.0f, 0.28284273f},
        {"at the origin", 1.0f, 0.0f, 0.0f},
    };
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    for (const Case& c : cases) {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glScalef(c.scale, c.scale, c.scale);
        EXPECT_NEAR(DgPie::getDist(c.d), c.dist, 1e-6f) << c.what;
    }
    // The projection counts too: a perspective division by w = 2 halves it.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    const float halve[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2};
    glLoadMatrixf(halve);
    EXPECT_NEAR(DgPie::getDist(1.0f), 0.70710677f, 1e-6f);
}

}  // namespace
