// createTexture and getFBConfig against a real GLX context on the Xvfb
// fixture.
#include <gtest/gtest.h>

#include "gfxutil/texlume/texlume.h"
#include "tests/gfxutil/GlTestWindow.h"

#include <GL/gl.h>

#include <string>
#include <vector>

namespace {

struct LevelSize {
    int width, height;
};

// Size of one level of the bound texture. A level that was never defined reads as 0 x 0, which the
// tests use to find where a chain ends.
LevelSize levelSize(int level)
{
    LevelSize s = {0, 0};
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &s.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &s.height);
    return s;
}

GLint boundTexture()
{
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    return bound;
}

GLint texParameter(GLenum pname)
{
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, pname, &value);
    return value;
}

} // namespace

// Each test starts in a fresh context with GL's default state and nothing bound. TearDown fails a
// test that leaves a GL error behind, so the tests need not check after each call.
class TexlumeTexture : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(_window.ok()); }
    void TearDown() override { EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)); }
    GlTestWindow _window;
};

TEST_F(TexlumeTexture, MipmapFlagDefinesTenLevelsDownToOneByOne)
{
    int name = 0;
    createTexture(&name, 640, 480, GL_RGB, 1);
    ASSERT_NE(name, 0);
    EXPECT_EQ(boundTexture(), name);
    EXPECT_EQ(texParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(texParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    // Each side is halved and rounded down but stays at least 1: 480 goes through 15, 7 and 3 to 1
    // at level 8 and stays there, while 640 reaches 1 only at level 9.
    const LevelSize want[10] = {{640, 480}, {320, 240}, {160, 120}, {80, 60}, {40, 30},
                                {20, 15},   {10, 7},    {5, 3},     {2, 1},   {1, 1}};
    for (int level = 0; level < 10; ++level) {
        const LevelSize got = levelSize(level);
        EXPECT_EQ(got.width, want[level].width) << "level " << level;
        EXPECT_EQ(got.height, want[level].height) << "level " << level;
    }
    // Width 0 shows that no eleventh level was defined.
    EXPECT_EQ(levelSize(10).width, 0);
    GLint internal = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internal);
    EXPECT_EQ(internal, GL_RGB);
    GLuint texture = static_cast<GLuint>(name);
    glDeleteTextures(1, &texture);
}

TEST_F(TexlumeTexture, WithoutMipmapsOnlyLevelZeroLinear)
{
    int name = 0;
    createTexture(&name, 32, 16, GL_RGBA, 0);
    ASSERT_NE(name, 0);
    // A minifying filter without mipmaps is needed here: with only level 0 defined, a mipmap
    // filter would make the texture incomplete.
    EXPECT_EQ(texParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(levelSize(0).width, 32);
    EXPECT_EQ(levelSize(0).height, 16);
    EXPECT_EQ(levelSize(1).width, 0);
    GLint internal = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internal);
    EXPECT_EQ(internal, GL_RGBA);
    GLuint texture = static_cast<GLuint>(name);
    glDeleteTextures(1, &texture);
}

// Odd-width 3-byte rows are tight (15 bytes): the texture reads back all
// zero, and the caller's pixel store state is what it was.
TEST_F(TexlumeTexture, TightThreeByteRowsAreZeroAndUnpackStateIsKept)
{
    // Settings that would spoil an upload of tight rows: with a row length of 100 and alignment 8,
    // GL would step 304 bytes from row to row instead of 15, and would start three rows in.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 100);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 3);
    int name = 0;
    createTexture(&name, 5, 7, GL_RGB, 0);
    ASSERT_NE(name, 0);
    GLint alignment = 0, rowLength = 0, skipRows = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
    glGetIntegerv(GL_UNPACK_SKIP_ROWS, &skipRows);
    EXPECT_EQ(alignment, 8);
    EXPECT_EQ(rowLength, 100);
    EXPECT_EQ(skipRows, 3);
    // Back to GL's defaults, after the kept values have been read.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);

    // The 0xee fill proves that the zeros compared below were written by glGetTexImage.
    std::vector<unsigned char> texels(5 * 7 * 3, 0xee);
    // The default alignment of 4 would pad each 15-byte row to 16 and write past the 105 bytes of
    // the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    EXPECT_EQ(texels, std::vector<unsigned char>(texels.size(), 0));
    GLuint texture = static_cast<GLuint>(name);
    glDeleteTextures(1, &texture);
}

// A side over 512 leaves the chain short of 1 x 1 after ten levels; the
// texture must still sample (an incomplete one would draw black).
TEST_F(TexlumeTexture, WideMipmappedTextureIsCompleteAndDraws)
{
    int name = 0;
    createTexture(&name, 2048, 4, GL_RGBA, 1);
    ASSERT_NE(name, 0);
    // Nine halvings take 2048 to 4, so the chain would need levels 10 and 11 to reach 1 x 1. A
    // maximum level of 9 lets GL count the texture as complete without them.
    EXPECT_EQ(levelSize(9).width, 4);
    EXPECT_EQ(levelSize(9).height, 1);
    EXPECT_EQ(texParameter(GL_TEXTURE_MAX_LEVEL), 9);
    int w = 2048, h = 4;
    for (int level = 0; level < 10; ++level) {
        // All ten levels are filled with opaque red, so the result does not depend on which levels
        // the filter picks for this size.
        const std::vector<unsigned char> red(static_cast<size_t>(w) * h * 4, 0);
        std::vector<unsigned char> pixels = red;
        for (size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = 255;
            pixels[i + 3] = 255;
        }
        glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE,
                        pixels.data());
        // Has to follow the halving used for the levels themselves: an upload larger than its
        // level is a GL error, which TearDown would report.
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }
    // With a blue background, a quad that was not drawn reads blue and an incomplete texture does
    // not read red; both fail the check on the red value.
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBegin(GL_QUADS);
    // The matrices are still the identity, so corners at -1 and 1 fill the viewport, and the pixel
    // read at (32, 32) lies well inside the quad.
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    unsigned char rgba[4];
    _window.readPixel(32, 32, rgba);
    EXPECT_EQ(rgba[0], 255);
    EXPECT_EQ(rgba[2], 0);
    GLuint texture = static_cast<GLuint>(name);
    glDeleteTextures(1, &texture);
}

TEST_F(TexlumeTexture, UnusableSizesMakeNoTextureAndSaySo)
{
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    const struct {
        unsigned width;
        // Covers zero, negative and one past the driver's limit, for a width that is unsigned and
        // a height that is signed. 0x80000000 is a width that would turn negative as a 32-bit int.
        int height;
    } cases[] = {{0, 16}, {16, 0}, {16, -4}, {static_cast<unsigned>(maxSide) + 1, 1},
                 {1, maxSide + 1}, {0x80000000u, 1}};
    for (const auto& c : cases) {
        // A value other than 0, so that the check below sees createTexture write the 0 itself.
        int name = 12345;
        testing::internal::CaptureStderr();
        createTexture(&name, c.width, c.height, GL_RGB, 1);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(name, 0) << c.width << " x " << c.height;
        EXPECT_NE(err.find("createTexture: unusable size"), std::string::npos) << err;
        EXPECT_EQ(boundTexture(), 0);
    }
    testing::internal::CaptureStderr();
    createTexture(nullptr, 4, 4, GL_RGB, 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no place for the texture name"),
              std::string::npos);
}

TEST_F(TexlumeTexture, RealFBConfigAtDepthTwentyFourIsEightBitsWithPbuffers)
{
    Display* dpy = _window.display();
    testing::internal::CaptureStderr();
    GLXFBConfig config = getFBConfig(dpy, 24);
    // The whole output is compared, so a successful search may print nothing beyond this line.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "USING DEPTH 24\n");
    ASSERT_NE(config, nullptr);
    int value = 0;
    for (int attribute : {GLX_RED_SIZE, GLX_GREEN_SIZE, GLX_BLUE_SIZE, GLX_ALPHA_SIZE}) {
        glXGetFBConfigAttrib(dpy, config, attribute, &value);
        EXPECT_EQ(value, 8) << attribute;
    }
    // Drawable and render types are bit masks in which other bits may be set too, hence the test
    // of single bits.
    glXGetFBConfigAttrib(dpy, config, GLX_DRAWABLE_TYPE, &value);
    EXPECT_TRUE(value & GLX_PBUFFER_BIT);
    glXGetFBConfigAttrib(dpy, config, GLX_RENDER_TYPE, &value);
    EXPECT_TRUE(value & GLX_RGBA_BIT);

    // It really renders: a pbuffer from it takes a context.
    const int pbufferAttributes[] = {GLX_PBUFFER_WIDTH, 8, GLX_PBUFFER_HEIGHT, 8, None};
    GLXPbuffer pbuffer = glXCreatePbuffer(dpy, config, pbufferAttributes);
    EXPECT_NE(pbuffer, 0u);
    glXDestroyPbuffer(dpy, pbuffer);
}

TEST_F(TexlumeTexture, RealFBConfigWithoutExactMatchIsNone)
{
    // The 24-bit server offers no 5/5/5/1 configuration.
    testing::internal::CaptureStderr();
    GLXFBConfig config = getFBConfig(_window.display(), 16);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(config, nullptr);
    // rfind with position 0 can match only at the start, so this checks a prefix and lets further
    // messages follow.
    EXPECT_EQ(err.rfind("USING DEPTH 16\n", 0), 0u) << err;

    // A null display is answered with a message and a null configuration.
    testing::internal::CaptureStderr();
    EXPECT_EQ(getFBConfig(nullptr, 24), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no display"), std::string::npos);
}
