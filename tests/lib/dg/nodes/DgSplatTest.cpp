// The splat shapes drawn on their own: opacities of the fan and ring
// kinds (out-of-range values taken as 1 and 0.8 and kept), the rims, the
// texture kind's threshold, texture (one per GL context, read from a
// luminance-alpha image, plain squares without one), their boxes, and no
// pick ever hitting one.
#include <gtest/gtest.h>
#include <png.h>

#include <Inventor/actions/SoGetBoundingBoxAction.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

#include "lib/dg/nodes/DgSplatConstant.h"
#include "lib/dg/nodes/DgSplatGaussian.h"
#include "lib/dg/nodes/DgSplatLinear.h"
#include "lib/dg/nodes/DgSplatTexture.h"
#include "tests/lib/dg/nodes/DgGlyphTestUtil.h"

namespace {

using Kind = DgTestFeedbackPrimitive;

// Writes a size x size one-channel PNG whose bytes are luminance-alpha
// pairs of a blob: white, opaque at the centre, clear at the edges.
bool writeBlobPng(const std::string& path, int size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    std::vector<png_byte> row(static_cast<size_t>(size));
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports a write error by jumping back to this point. The values of png, info and file
    // are set before the jump target and not reassigned later, so the cleanup can still rely on
    // them.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    // The header declares a grey image size pixels wide, but each pair of bytes is one
    // luminance-alpha texel. A size of 64 therefore holds 32 x 64 texels.
    png_set_IHDR(png, info, png_uint_32(size), png_uint_32(size), 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const int texels = size / 2;
    for (int y = 0; y < size; y++) {
        for (int t = 0; t < texels; t++) {
            // Both offsets are taken at texel centres and scaled to the whole image, from -0.5 to
            // 0.5, so the blob is round once the half-width texel grid is stretched over a square.
            const float dx = (t + 0.5f) / texels - 0.5f, dy = (y + 0.5f) / size - 0.5f;
            const float d = 2.0f * std::sqrt(dx * dx + dy * dy);
            row[size_t(2 * t)] = 255;
            // Opacity falls linearly with distance. For size 64 the texel t 16, y 32 has d about
            // 0.035 and gets 246, not quite 255. In the corners d exceeds 1, and the test keeps a
            // negative number from being converted to a byte.
            row[size_t(2 * t + 1)] = png_byte(d >= 1.0f ? 0 : 255 * (1.0f - d));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may only reach the disk on closing, so a failed close counts as a failed
    // write.
    return std::fclose(file) == 0;
}

// Holds one scene and one capture for the tests that draw a single splat; tests that compare
// several splats build their own scene for each, so that captured primitives do not mix.
class DgSplatTest : public DgChartTest {
protected:
    static constexpr int kSize = 100;  // 10 pixels a unit

    //! Puts splat (held by the scene) inside the capture.
    void show(DgSplat* splat, bool capture = true)
    {
        _splat = splat;
        // The capture nodes must enclose the splat in traversal order. Tests that read pixels pass
        // false and get the splat without them.
        if (capture) _scene.add(_feedback.open());
        _scene.add(splat);
        if (capture) _scene.add(_feedback.close());
    }
    void draw()
    {
        DgTestImage image;
        ASSERT_TRUE(_scene.render(kSize, kSize, image));
    }
    //! Opacities of the drawn vertices by their distance from the centre
    //! (world units, rounded to hundredths).
    std::map<int, std::vector<float>> alphasByRadius(const SbVec3f& centre) const
    {
        std::map<int, std::vector<float>> found;
        for (const DgTestFeedbackPrimitive& p : _feedback.primitives())
            for (const DgTestFeedbackVertex& v : p.vertices) {
                const float d = (_scene.worldOf(v.window, kSize, kSize) - centre).length();
                // Rounding to hundredths gives the vertices of one ring the same key despite small
                // window-coordinate errors: 1.0003 units becomes 100. A vertex shared by several
                // polygons is recorded once for each.
                found[int(std::lround(d * 100))].push_back(v.alpha);
            }
        return found;
    }

    DgTestScene _scene{10.0f};
    DgTestFeedback _feedback;
    DgSplat* _splat = nullptr;
};

TEST_F(DgSplatTest, OpacitiesOutOfRangeAreReplacedAndKeptByTheFanAndRingKinds)
{
    // alpha is the opacity set before drawing, drawn the highest one expected among the vertices
    // examined, and kept the value the node must hold after the render.
    struct Case {
        const char* kind;
        std::function<DgSplat*()> make;
        float alpha, drawn, kept;
    };
    const Case cases[] = {
        {"linear", [] { return new DgSplatLinear; }, 1.5f, 1.0f, 1.0f},
        {"linear", [] { return new DgSplatLinear; }, -0.5f, 1.0f, 1.0f},
        {"gaussian", [] { return new DgSplatGaussian; }, -0.2f, 0.8f, 0.8f},
        {"gaussian", [] { return new DgSplatGaussian; }, 1.2f, 0.8f, 0.8f},
        {"gaussian", [] { return new DgSplatGaussian; }, 0.5f, 0.5f, 0.5f},
        {"constant", [] { return new DgSplatConstant; }, 0.3f, 0.3f, 0.3f},
        {"texture", [] { return new DgSplatTexture; }, 0.3f, 0.3f, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.alpha));
        DgTestScene scene(10.0f);
        DgTestFeedback feedback;
        DgSplat* splat = c.make();
        splat->_alpha = c.alpha;
        scene.add(feedback.open());
        scene.add(splat);
        scene.add(feedback.close());
        DgTestImage image;
        ASSERT_TRUE(scene.render(kSize, kSize, image));
        ASSERT_FALSE(feedback.primitives().empty());
        // Starts below the expected opacities, so a capture with no matching vertex fails the
        // comparison instead of passing by chance.
        float centre = -1;
        // In a faded polygon only the vertex at the centre shows the full opacity, so rim vertices
        // are ignored there. Primitives other than polygons, and the texture kind, whose corners
        // lie away from the centre, have all their vertices examined.
        for (const DgTestFeedbackPrimitive& p : feedback.primitives())
            for (const DgTestFeedbackVertex& v : p.vertices)
                if (dgNear(scene.worldOf(v.window, kSize, kSize), SbVec3f(0, 0, 0), 1e-3f) ||
                    p.kind != Kind::POLYGON || std::string(c.kind) == "texture")
                    centre = std::max(centre, v.alpha);
        EXPECT_NEAR(centre, c.drawn, 1e-4);
        EXPECT_FLOAT_EQ(splat->_alpha, c.kept);
    }
}

TEST_F(DgSplatTest, GaussianRingsFadeFromTheCentreAndLinearRimIsClear)
{
    DgSplatGaussian* gaussian = new DgSplatGaussian;
    gaussian->radius = 4;
    // Off the origin, so the rings are shown to lie about the splat's own position.
    gaussian->position.setValue(0.5f, 0, 0);
    show(gaussian);
    draw();
    // Keys are hundredths of a unit. The opacities follow exp(-4 (r / radius)^2): with radius 4, a
    // ring at 2 gives exp(-1), about 0.368, and the rim exp(-4), about 0.018, so the outline is
    // faint but not clear.
    const std::map<int, float> expected = {
        {0, 1.0f}, {100, 0.7788008f}, {200, 0.3678794f}, {300, 0.1053992f}, {400, 0.0183156f}};
    const auto found = alphasByRadius(SbVec3f(0.5f, 0, 0));
    // Equal sizes together with the lookup of each key below rule out both missing and extra
    // rings.
    ASSERT_EQ(found.size(), expected.size());
    for (const auto& ring : found) {
        SCOPED_TRACE(ring.first);
        ASSERT_TRUE(expected.count(ring.first));
        for (float a : ring.second) EXPECT_NEAR(a, expected.at(ring.first), 1e-5);
    }
    EXPECT_EQ(_feedback.count(Kind::POLYGON), 8 + 3 * 16);  // a fan and three strips of octagons

    DgTestScene scene(10.0f);
    DgTestFeedback feedback;
    DgSplatLinear* linear = new DgSplatLinear;
    linear->radius = 2;
    scene.add(feedback.open());
    scene.add(linear);
    scene.add(feedback.close());
    DgTestImage image;
    ASSERT_TRUE(scene.render(kSize, kSize, image));
    ASSERT_EQ(feedback.count(Kind::POLYGON), 6);
    std::vector<SbVec3f> rim;
    for (const DgTestFeedbackPrimitive& p : feedback.primitives())
        for (const DgTestFeedbackVertex& v : p.vertices) {
            const SbVec3f at = scene.worldOf(v.window, kSize, kSize);
            // Skips the wedges' common centre vertex, leaving two rim vertices for each of the six
            // wedges.
            if (at.length() < 1e-3f) continue;
            EXPECT_NEAR(at.length(), 1.8f, 1e-3);  // 0.9 of the radius
            EXPECT_EQ(v.alpha, 0.0f);
            rim.push_back(at);
        }
    // Six wedges, each from one rim point to the next, closing the hexagon.
    ASSERT_EQ(rim.size(), 12u);
    // The end of wedge i must be the start of the next one. For i = 5 this compares rim[11] with
    // rim[0], as 12 % 12 wraps round.
    for (size_t i = 0; i < 6; i++) EXPECT_TRUE(dgNear(rim[2 * i + 1], rim[(2 * i + 2) % 12], 1e-3f)) << i;
}

TEST_F(DgSplatTest, TextureSplatsAtOrBelowTheThresholdDrawNothing)
{
    DgSplatTexture* splat = new DgSplatTexture;
    splat->radius = 2;
    show(splat);
    // Together with the 0.012 below, 0.0118 pins the cut-off to a narrow interval. A negative
    // opacity also draws nothing here, whereas the linear and gaussian kinds replace it.
    for (float alpha : {0.0118f, 0.0f, -1.0f}) {
        splat->_alpha = alpha;
        draw();
        EXPECT_TRUE(_feedback.primitives().empty()) << alpha;
    }
    splat->_alpha = 0.012f;
    draw();
    // The drawn square reaches 2 units each way, so radius is half its side.
    const SbBox3f box = dgDrawnBox(_feedback, _scene, kSize);
    EXPECT_TRUE(dgNear(box.getMin(), SbVec3f(-2, -2, 0)));
    EXPECT_TRUE(dgNear(box.getMax(), SbVec3f(2, 2, 0)));
}

TEST_F(DgSplatTest, TheTextureIsBuiltOncePerGLContextFromALuminanceAlphaImage)
{
    std::string path = ::testing::TempDir() + "dg_splat_blob_XXXXXX.png";
    // The 4 is the length of ".png", which must stay after the unique part. The call rewrites path
    // in place and creates the file, which is closed at once because only its name is needed.
    const int fd = mkstemps(path.data(), 4);
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_TRUE(writeBlobPng(path, 64));
    // The file name is shared by all texture splats, so it is saved here and put back at the end
    // for the tests that follow.
    const std::string before = DgSplatTexture::getTextureFile();
    DgSplatTexture::setTextureFile(path.c_str());
    // Two splats in one scene, so that a build for each node would raise the count by 2 and be
    // told apart from one for each context.
    for (float x : {-2.5f, 2.5f}) {
        DgSplatTexture* splat = new DgSplatTexture;
        splat->radius = 2;
        splat->position.setValue(x, 0, 0);
        _scene.add(splat);
    }
    // The counter is also shared and may already have been raised by earlier tests, so only its
    // increase is checked.
    const unsigned builds = DgSplatTexture::textureBuilds();
    DgTestImage image;
    ASSERT_TRUE(_scene.render(kSize, kSize, image));
    EXPECT_EQ(DgSplatTexture::textureBuilds(), builds + 1);
    // The blob: grey (0.2 of full) and opaque at the centre, clear at the
    // square's edges.
    for (float x : {-2.5f, 2.5f}) {
        const SbVec2s centre = _scene.pixelOf(SbVec3f(x, 0, 0), kSize, kSize);
        // At 1.9 of 2 units the pixel is still inside the square, so its darkness must come from
        // the image's alpha. There d is about 0.95 or more, leaving at most a twentieth of the
        // opacity.
        const SbVec2s edge = _scene.pixelOf(SbVec3f(x, 1.9f, 0), kSize, kSize);
        // 0.2 of 255 is 51. The middle texels are slightly less than opaque, which lowers the
        // result to about 49, within the tolerance.
        EXPECT_NEAR(int(image.at(centre[0], centre[1]) & 0xff), 51, 4);
        EXPECT_LE(image.at(edge[0], edge[1]) & 0xff, 2u);
    }
    ASSERT_TRUE(_scene.render(kSize, kSize, image));  // a new context
    EXPECT_EQ(DgSplatTexture::textureBuilds(), builds + 2);
    // The old name is restored before the temporary file is deleted, so the setting does not end
    // up naming a deleted file.
    DgSplatTexture::setTextureFile(before.c_str());
    std::remove(path.c_str());
}

TEST_F(DgSplatTest, WithoutTheImageFileTextureSplatsArePlainSquares)
{
    const std::string before = DgSplatTexture::getTextureFile();
    DgSplatTexture::setTextureFile("/nonexistent/dg_splat_missing.png");
    DgSplatTexture* splat = new DgSplatTexture;
    splat->radius = 2;
    // Static storage keeps the array valid for as long as the splat may refer to it.
    static const float white[3] = {1, 1, 1};
    splat->_color = white;
    show(splat, false);
    DgTestImage image;
    {
        DgWarningCatcher warnings;
        ASSERT_TRUE(_scene.render(kSize, kSize, image));
        EXPECT_FALSE(warnings.warnings("dg_splat_missing.png").empty());
    }
    // A side of 4 units at 10 pixels a unit gives 40 pixels. Only full white is counted, so any
    // fading towards the edges would make the count fall short.
    EXPECT_EQ(image.count(0xffffff), 40 * 40);
    DgSplatTexture::setTextureFile(before.c_str());
}

TEST_F(DgSplatTest, BoxesSpanTheRadiusAndPicksNeverHit)
{
    const std::vector<std::function<DgSplat*()>> kinds = {
        [] { return new DgSplatConstant; }, [] { return new DgSplatLinear; },
        [] { return new DgSplatGaussian; }, [] { return new DgSplatTexture; }};
    for (const auto& make : kinds) {
        DgTestScene scene(10.0f);
        DgSplat* splat = make();
        splat->position.setValue(1, 2, 3);
        splat->radius = 0.5f;
        scene.add(splat);
        SoGetBoundingBoxAction bbox(SbViewportRegion(kSize, kSize));
        bbox.apply(splat);
        // The box is a cube: the radius extends along z as well, here from 2.5 to 3.5.
        EXPECT_EQ(bbox.getBoundingBox(), SbBox3f(0.5f, 1.5f, 2.5f, 1.5f, 2.5f, 3.5f)) << splat->getTypeId().getName().getString();
        EXPECT_TRUE(dgNear(bbox.getCenter(), SbVec3f(1, 2, 3)));
        // Aimed at the very centre, where a pickable splat would be hit.
        DgTestPick pick(scene.root(), SbViewportRegion(kSize, kSize), SbVec3f(1, 2, 3));
        EXPECT_EQ(pick.count(), 0);
    }
}

}  // namespace
