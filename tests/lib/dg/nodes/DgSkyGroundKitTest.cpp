// The sky and ground backdrop by its pixels: the corner colours across wall
// and floor, what is drawn after it shows in front, depth testing on after
// it, no pick, and its transform part; and the reference geometry as a
// hand-written scene file shows it.
#include "tests/lib/dg/nodes/DgGlyphTestUtil.h"

#include <Inventor/nodes/SoBaseColor.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoDepthBuffer.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoTranslation.h>

#include <cstdlib>

#include "lib/dg/nodes/DgSkyGroundKit.h"
#include "tests/lib/dg/support/DgTestSceneText.h"

namespace {

constexpr int kSize = 100;

// Within a few steps per channel.
testing::AssertionResult near(uint32_t a, uint32_t b)
{
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 24)
            return testing::AssertionFailure() << std::hex << a << " is not " << b;
    return testing::AssertionSuccess();
}

class DgSkyGroundKitTest : public DgChartTest {
protected:
    //! A kit coloured red (wall top), green (sky at the horizon), blue
    //! (ground at the horizon) and white (near floor).
    DgSkyGroundKit* kit()
    {
        DgSkyGroundKit* k = new DgSkyGroundKit;
        SoMaterial* m = static_cast<SoMaterial*>(k->getPart("material", TRUE));
        const float colors[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
        m->diffuseColor.setValues(0, 4, colors);
        return k;
    }
    uint32_t pixelAt(const SbVec3f& p)
    {
        DgTestImage image;
        EXPECT_TRUE(_scene.render(kSize, kSize, image));
        const SbVec2s px = _scene.pixelOf(p, kSize, kSize);
        return image.at(px[0], px[1]);
    }
    //! A unit cube of colour at p.
    static SoSeparator* cube(const SbVec3f& p, const SbColor& colour)
    {
        SoSeparator* s = new SoSeparator;
        SoTranslation* t = new SoTranslation;
        t->translation = p;
        s->addChild(t);
        SoBaseColor* c = new SoBaseColor;
        c->rgb = colour;
        s->addChild(c);
        SoCube* shape = new SoCube;
        shape->width = shape->height = shape->depth = 0.5f;
        s->addChild(shape);
        return s;
    }

    DgTestScene _scene{4.0f, SbVec3f(0, 1, 10)};
};

TEST_F(DgSkyGroundKitTest, TheCornerColoursShadeWallAndFloor)
{
    _scene.add(kit());
    EXPECT_TRUE(near(pixelAt(SbVec3f(0, 1.95f, 0)), 0xF20D00));
    EXPECT_TRUE(near(pixelAt(SbVec3f(0, 0.05f, 0)), 0x0DF200));
    EXPECT_TRUE(near(pixelAt(SbVec3f(0, 1, 0)), 0x808000));
    EXPECT_EQ(pixelAt(SbVec3f(1.5f, 1, 0)), 0u);
    // From above, the floor: blue at the horizon, white at the near edge.
    _scene.camera()->position.setValue(0, 10, 1);
    _scene.camera()->orientation.setValue(SbRotation(SbVec3f(1, 0, 0), -float(M_PI) / 2));
    EXPECT_TRUE(near(pixelAt(SbVec3f(0, 0, 0.05f)), 0x0D0DFF));
    EXPECT_TRUE(near(pixelAt(SbVec3f(0, 0, 1.95f)), 0xF2F2FF));
}

TEST_F(DgSkyGroundKitTest, ItCoversWhatCameBeforeAndWhatComesAfterIsInFront)
{
    _scene.add(cube(SbVec3f(-0.5f, 1, 3), SbColor(1, 1, 0)));  // in front, drawn before
    _scene.add(kit());
    _scene.add(cube(SbVec3f(0.5f, 1, -5), SbColor(0, 1, 1)));  // behind the wall, drawn after
    EXPECT_TRUE(near(pixelAt(SbVec3f(-0.5f, 1, 3)), 0x808000));
    EXPECT_EQ(pixelAt(SbVec3f(0.5f, 1, -5)), 0x00FFFFu);
}

TEST_F(DgSkyGroundKitTest, DepthTestingIsOnAfterItEvenWhenOffBefore)
{
    SoDepthBuffer* off = new SoDepthBuffer;
    off->test = FALSE;
    _scene.add(off);
    _scene.add(kit());
    // Depth tested, the nearer cube hides the farther one drawn after it.
    _scene.add(cube(SbVec3f(0, 1, 2), SbColor(1, 0, 1)));
    _scene.add(cube(SbVec3f(0, 1, -2), SbColor(0, 1, 1)));
    EXPECT_EQ(pixelAt(SbVec3f(0, 1, 2)), 0xFF00FFu);
}

TEST_F(DgSkyGroundKitTest, ItIsNeverPicked)
{
    _scene.add(kit());
    DgTestPick pick(_scene.root(), SbViewportRegion(kSize, kSize), SbVec3f(0, 1, 0), true);
    EXPECT_EQ(pick.count(), 0);
}

TEST_F(DgSkyGroundKitTest, TheTransformPartMovesAndScalesIt)
{
    DgSkyGroundKit* k = kit();
    SoTransform* t = static_cast<SoTransform*>(k->getPart("transform", TRUE));
    t->translation.setValue(1, 0, 0);
    t->scaleFactor.setValue(0.5f, 0.5f, 0.5f);
    _scene.add(k);
    EXPECT_TRUE(near(pixelAt(SbVec3f(1, 0.5f, 0)), 0x808000));
    EXPECT_EQ(pixelAt(SbVec3f(0, 1.5f, 0)), 0u);
    EXPECT_EQ(pixelAt(SbVec3f(0.4f, 0.5f, 0)), 0u);
}

TEST_F(DgSkyGroundKitTest, AHandWrittenSceneShowsTheBackdropGridAndMeshes)
{
    SoSeparator* read = dgTestReadScene(
        "#Inventor V2.1 ascii\n"
        "Separator {\n"
        "  DgSkyGroundKit { baseColor BaseColor { rgb [ 1 0 0, 0 1 0, 0 0 1, 1 1 1 ] } }\n"
        "  BaseColor { rgb 1 1 0 }\n"
        "  DgFixedGrid { cellSize 0.5 0.5 0.5 xMin -1 xMax 1 }\n"
        "  DgRectangularMesh { first -1.5 0.2 0 last 1.5 0.2 0 nIntervals 2 0 1 }\n"
        "  DgCylindricalMesh { first 0 -0.6 0 last 1 -0.6 6.2831855 nIntervals 1 0 24 }\n"
        "  DgSphericalMesh { last 0.5 1.5707964 6.2831855 }\n"
        "}\n");
    ASSERT_NE(read, nullptr);
    _scene.add(read);
    DgTestImage image;
    ASSERT_TRUE(_scene.render(kSize, kSize, image));
    // Lines may fall on either side of a pixel edge.
    auto lineAt = [&](const SbVec3f& p) {
        const SbVec2s px = _scene.pixelOf(p, kSize, kSize);
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++)
                if (image.at(px[0] + dx, px[1] + dy) == 0xFFFF00u) return true;
        return false;
    };
    const SbVec2s wall = _scene.pixelOf(SbVec3f(0.9f, 1.5f, 0), kSize, kSize);
    EXPECT_TRUE(near(image.at(wall[0], wall[1]), 0xBF4000));
    EXPECT_TRUE(lineAt(SbVec3f(0.25f, 0, 0))) << "fixed grid";
    EXPECT_TRUE(lineAt(SbVec3f(-1.25f, 0.2f, 0))) << "rectangular mesh";
    EXPECT_TRUE(lineAt(SbVec3f(0.8f, -0.6f, 0))) << "cylindrical mesh";
    EXPECT_TRUE(lineAt(SbVec3f(0, 0.4f, 0))) << "spherical mesh";
    EXPECT_FALSE(lineAt(SbVec3f(-1.25f, 0.7f, 0)));
}

}  // namespace
