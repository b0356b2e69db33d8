// The display lists of BuildVideoLists and BuildGfxLists: vertex and texture
// coordinates through GL feedback, and the picture they show through pixels.
#include <gtest/gtest.h>

#include "gfxutil/texlume/texlume.h"
#include "tests/gfxutil/GlTestWindow.h"

#include <GL/gl.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

struct TexCoord {
    float s, t;
};

// Window position (in 64 x 64 pixels) -> texture coordinate of every vertex a
// list draws, gathered through feedback mode.
std::map<std::pair<int, int>, TexCoord> feedbackOf(GLuint list, int* polygons)
{
    // A quad takes 2 + 4 * 11 = 46 values, so 1024 leaves ample room. On overflow glRenderMode
    // returns a negative count; the loop is then skipped and the empty map fails the caller's size
    // check.
    std::vector<GLfloat> buffer(1024);
    // The buffer has to be set before feedback mode is entered; GL reports an error the other way
    // round.
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    glCallList(list);
    const int used = glRenderMode(GL_RENDER);
    std::map<std::pair<int, int>, TexCoord> vertices;
    *polygons = 0;
    const int perVertex = 3 + 4 + 4; // window xyz, RGBA, strq
    for (int i = 0; i < used;) {
        const int token = static_cast<int>(buffer[i++]);
        // Other tokens are followed by a different number of values, so reading on after one would
        // take coordinates for tokens.
        if (token != GL_POLYGON_TOKEN) {
            ADD_FAILURE() << "unexpected feedback token " << token;
            break;
        }
        const int count = static_cast<int>(buffer[i++]);
        ++*polygons;
        for (int v = 0; v < count; ++v, i += perVertex) {
            // Rounding gives exact integer keys for the map. Corners shared by several polygons
            // fall on one key, so a driver that splits a quad into triangles still yields four
            // entries; this is why the caller asks for at least one polygon, not exactly one.
            const int x = static_cast<int>(std::lround(buffer[i]));
            const int y = static_cast<int>(std::lround(buffer[i + 1]));
            // Offset 7 skips the three window coordinates and the four colour values; s and t
            // follow.
            vertices[{x, y}] = {buffer[i + 7], buffer[i + 8]};
        }
    }
    return vertices;
}

// Texture coordinates at the window's left (s0), right (s1), bottom (tb) and top (tt) edges. tb
// may be larger than tt: the picture is then mirrored vertically.
struct Rect {
    float s0, s1, tb, tt;
};

// Expected corners of list base + k: window corners and texture coordinates.
std::map<std::pair<int, int>, TexCoord> expectedCorners(const Rect& r, int k)
{
    // Halfway values, worked out in double and narrowed once at the end. For s0 = 0.375 and s1 =
    // 1, sm is 0.6875; for tb = 0.21875 and tt = 1, tm is 0.609375.
    const float sm = static_cast<float>(r.s0 + (double(r.s1) - r.s0) * 0.5);
    const float tm = static_cast<float>(r.tt + (double(r.tb) - r.tt) * 0.5);
    // x, y in window pixels for -1, 0, 1.
    const int lo = 0, mid = 32, hi = 64;
    // List 0 covers the whole window; lists 1 to 4 cover its bottom left, bottom right, top right
    // and top left quarters, and these all meet at (32, 32).
    switch (k) {
    case 0: return {{{lo, lo}, {r.s0, r.tb}}, {{hi, lo}, {r.s1, r.tb}}, {{hi, hi}, {r.s1, r.tt}},
                    {{lo, hi}, {r.s0, r.tt}}};
    case 1: return {{{lo, lo}, {r.s0, r.tb}}, {{mid, lo}, {sm, r.tb}}, {{mid, mid}, {sm, tm}},
                    {{lo, mid}, {r.s0, tm}}};
    case 2: return {{{mid, lo}, {sm, r.tb}}, {{hi, lo}, {r.s1, r.tb}}, {{hi, mid}, {r.s1, tm}},
                    {{mid, mid}, {sm, tm}}};
    case 3: return {{{hi, mid}, {r.s1, tm}}, {{hi, hi}, {r.s1, r.tt}}, {{mid, hi}, {sm, r.tt}},
                    {{mid, mid}, {sm, tm}}};
    default: return {{{mid, hi}, {sm, r.tt}}, {{lo, hi}, {r.s0, r.tt}}, {{lo, mid}, {r.s0, tm}},
                     {{mid, mid}, {sm, tm}}};
    }
}

// Gives each test its own window and context and five consecutive list names from _base. The
// window is a member, so its context is still current while TearDown deletes the lists and reads
// the error that a test may have left.
class TexlumeLists : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_window.ok());
        _base = glGenLists(5);
        ASSERT_NE(_base, 0u);
    }
    void TearDown() override
    {
        glDeleteLists(_base, 5);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    // Equal sizes together with every expected corner found mean that the list draws exactly those
    // corners. A failed ASSERT leaves only this function, so the calling test goes on with its
    // next builder.
    void expectLists(const Rect& rect, const std::string& what)
    {
        for (int k = 0; k < 5; ++k) {
            EXPECT_TRUE(glIsList(_base + k)) << what << " list " << k;
            int polygons = 0;
            const auto got = feedbackOf(_base + k, &polygons);
            const auto want = expectedCorners(rect, k);
            EXPECT_GE(polygons, 1) << what << " list " << k;
            ASSERT_EQ(got.size(), want.size()) << what << " list " << k;
            for (const auto& [corner, tc] : want) {
                const auto it = got.find(corner);
                ASSERT_NE(it, got.end()) << what << " list " << k << " corner " << corner.first
                                         << "," << corner.second;
                EXPECT_FLOAT_EQ(it->second.s, tc.s) << what << " list " << k;
                EXPECT_FLOAT_EQ(it->second.t, tc.t) << what << " list " << k;
            }
        }
    }

    GlTestWindow _window;
    GLuint _base = 0;
};

} // namespace

TEST_F(TexlumeLists, EachBuilderMapsItsRectangleOntoTheViewportAndQuadrants)
{
    const int b = static_cast<int>(_base);
    // Picture 320 x 200 in a 512 x 256 texture.
    EXPECT_EQ(BuildVideoLists(b, 320, 200, 512, 256), 5);
    // The picture lies at the right end of s and the upper end of t: s starts at (512 - 320) / 512
    // = 0.375 and t at (256 - 200) / 256 = 0.21875, and both run to 1.
    expectLists({192.0f / 512, 1, 56.0f / 256, 1}, "video");
    EXPECT_EQ(BuildGfxLists(b, 320, 200, 512, 256, 1), 5);
    // Same part of the texture as the video lists, with t exchanged between bottom and top.
    expectLists({192.0f / 512, 1, 1, 56.0f / 256}, "gfx flag 1");
    EXPECT_EQ(BuildGfxLists(b, 320, 200, 512, 256, 0), 5);
    // With flag 0 the picture starts at the texture's origin: s runs from 0 to 0.625, and t from
    // 0.78125 at the bottom of the window to 0 at the top.
    expectLists({0, 320.0f / 512, 200.0f / 256, 0}, "gfx flag 0");
    // A picture that fills the texture maps all of it.
    EXPECT_EQ(BuildVideoLists(b, 64, 32, 64, 32), 5);
    expectLists({0, 1, 0, 1}, "video whole");
}

// A 4 x 4 texture of distinct texels, picture 2 x 2: which texel lands in
// each quarter of the window.
TEST_F(TexlumeLists, VideoListsShowTheTopRightPictureUprightGfxListsMirrored)
{
    std::vector<unsigned char> texels(4 * 4 * 3);
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            unsigned char* p = &texels[(row * 4 + col) * 3];
            // Red encodes the column and green the row, so a pixel read back names its texel: (3,
            // 2) is red 130, green 90. The added 10 keeps column 0 and row 0 apart from the black
            // clear colour.
            p[0] = static_cast<unsigned char>(40 * col + 10);
            p[1] = static_cast<unsigned char>(40 * row + 10);
            p[2] = 200;
        }
    }
    int name = 0;
    createTexture(&name, 4, 4, GL_RGB, 0);
    ASSERT_NE(name, 0);
    // Linear filtering would blend neighbouring texels, and the exact comparisons below would
    // fail.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 4, 4, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glEnable(GL_TEXTURE_2D);
    // GL_REPLACE shows the texel itself; the default mode would multiply it by the current colour.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);

    const int b = static_cast<int>(_base);
    struct Case {
        std::string what;
        int flag; // -1: video lists
        GLuint list;
        // Texel (col, row) expected at window quarters bottom-left,
        // bottom-right, top-right, top-left; {-1,-1} is the clear colour.
        int texel[4][2];
    };
    // In a 4 x 4 texture the 2 x 2 picture of the video lists is columns 2 to 3 and rows 2 to 3,
    // with row 2 at the bottom of the window. Flag 1 uses the same texels with row 3 at the
    // bottom; flag 0 uses columns and rows 0 to 1 with row 1 at the bottom.
    const Case cases[] = {
        {"video whole", -1, 0, {{2, 2}, {3, 2}, {3, 3}, {2, 3}}},
        {"gfx flag 1 whole", 1, 0, {{2, 3}, {3, 3}, {3, 2}, {2, 2}}},
        {"gfx flag 0 whole", 0, 0, {{0, 1}, {1, 1}, {1, 0}, {0, 0}}},
        // Quadrant lists draw the matching quarter of the picture into their
        // quarter of the window and nothing else.
        {"video bottom right", -1, 2, {{-1, -1}, {3, 2}, {-1, -1}, {-1, -1}}},
        {"video top left", -1, 4, {{-1, -1}, {-1, -1}, {-1, -1}, {2, 3}}},
        {"gfx flag 1 top right", 1, 3, {{-1, -1}, {-1, -1}, {3, 2}, {-1, -1}}},
        {"gfx flag 0 bottom left", 0, 1, {{0, 1}, {-1, -1}, {-1, -1}, {-1, -1}}},
    };
    // Centres of the four 32-pixel quarters, in the order of Case::texel and well away from the
    // texel borders.
    const int probes[4][2] = {{16, 16}, {48, 16}, {48, 48}, {16, 48}};
    for (const Case& c : cases) {
        // Compiling into the same names replaces the lists of the case before.
        if (c.flag < 0) {
            BuildVideoLists(b, 2, 2, 4, 4);
        } else {
            BuildGfxLists(b, 2, 2, 4, 4, c.flag);
        }
        glClearColor(0, 0, 0, 1);
        // Without a fresh clear, quarters that a quadrant list leaves alone would still show the
        // previous case.
        glClear(GL_COLOR_BUFFER_BIT);
        glCallList(_base + c.list);
        for (int q = 0; q < 4; ++q) {
            unsigned char rgba[4];
            _window.readPixel(probes[q][0], probes[q][1], rgba);
            const int col = c.texel[q][0], row = c.texel[q][1];
            const int wantR = col < 0 ? 0 : 40 * col + 10, wantG = row < 0 ? 0 : 40 * row + 10;
            EXPECT_EQ(rgba[0], wantR) << c.what << " quarter " << q;
            EXPECT_EQ(rgba[1], wantG) << c.what << " quarter " << q;
        }
    }
    glDisable(GL_TEXTURE_2D);
    GLuint texture = static_cast<GLuint>(name);
    glDeleteTextures(1, &texture);
}

TEST_F(TexlumeLists, TextureWithoutAreaCompilesNothingButCountsFive)
{
    // Names that were never generated, so that any list made would show.
    const GLuint unused = _base + 100;
    const int b = static_cast<int>(unused);
    // As in the picture test, flag -1 selects BuildVideoLists. Each builder is tried once with
    // zero width and once with zero height.
    const struct {
        int w, h, flag;
    } cases[] = {{0, 64, -1}, {64, 0, -1}, {0, 64, 1}, {64, 0, 0}};
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        const int count = c.flag < 0 ? BuildVideoLists(b, 32, 32, c.w, c.h)
                                     : BuildGfxLists(b, 32, 32, c.w, c.h, c.flag);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(count, 5);
        EXPECT_NE(err.find("has no area, no lists compiled"), std::string::npos) << err;
        // The message has to name the builder that was called, so that a shared message text can
        // be traced to its caller.
        EXPECT_NE(err.find(c.flag < 0 ? "BuildVideoLists" : "BuildGfxLists"), std::string::npos);
        for (int k = 0; k < 5; ++k) {
            EXPECT_FALSE(glIsList(unused + k));
        }
    }
}
