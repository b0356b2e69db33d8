// The immediate-mode drawing tools, through GL feedback: the simple cube's
// faces, shades and ordered extents, and the stroke font's tabled strokes,
// pen advances and justification.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoSeparator.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "lib/dg/misc/DgInit.h"
#include "lib/dg/misc/DgQuilletFont.h"
#include "lib/dg/misc/DgSimpleCube.h"
#include "tests/lib/dg/support/DgTestFeedback.h"
#include "tests/lib/dg/support/DgTestScene.h"

namespace {

// Runs immediate-mode drawing code inside a rendered scene and checks the primitives GL feeds
// back, instead of pixels. A test hands a function to render(), which stores it and renders the
// scene; a callback node between the feedback's opening and closing nodes calls it. The captured
// vertices are in window coordinates, and world() turns them back into scene units for comparison.
// One derived fixture draws cubes, the other text, for which it also reads the modelview matrix to
// see how far the pen moved.
constexpr int kSize = 200;
using Kind = DgTestFeedbackPrimitive;

// Draws whatever the test gives, inside a feedback capture, in a scene of
// height 40 (5 pixels a unit) centred on the origin.
class DgDrawingToolsTest : public testing::Test {
protected:
    // Runs once for each derived suite, so both init calls are repeated when the cube and font
    // suites share a process.
    static void SetUpTestSuite()
    {
        _haveEgl = DgTestOffscreen::init();
        DgInit::init();
    }
    void SetUp() override
    {
        if (!_haveEgl) GTEST_SKIP() << "no EGL surfaceless display";
        SoCallback* draw = new SoCallback;
        draw->setCallback(
            [](void* data, SoAction* action) {
                // A callback node is called for other actions as well, and those have no GL state
                // to draw into. The node keeps the address of _draw, so render() can swap the
                // function without touching the scene.
                if (action->isOfType(SoGLRenderAction::getClassTypeId())) (*static_cast<std::function<void()>*>(data))();
            },
            &_draw);
        // Child order matters: feedback has to be opened before the draw node is traversed and
        // closed after it.
        _scene.add(_feedback.open());
        _scene.add(draw);
        _scene.add(_feedback.close());
    }
    void render(std::function<void()> draw)
    {
        _draw = std::move(draw);
        DgTestImage image;
        // A failed assertion leaves only this helper; the calling test goes on with whatever was
        // captured.
        ASSERT_TRUE(_scene.render(kSize, kSize, image));
    }
    SbVec3f world(const DgTestFeedbackVertex& v) const { return _scene.worldOf(v.window, kSize, kSize); }

    static inline bool _haveEgl = false;
    DgTestScene _scene{40.0f, SbVec3f(0.0f, 0.0f, 10.0f)};
    DgTestFeedback _feedback;
    std::function<void()> _draw;
};

// ---- simple cube ----

class DgSimpleCubeTest : public DgDrawingToolsTest {
protected:
    void SetUp() override
    {
        DgDrawingToolsTest::SetUp();
        // The skip in the base SetUp() returns from that function only, so this one must check for
        // itself before it goes on.
        if (IsSkipped()) return;
        // Seen from above the front so that no face is edge-on.
        _scene.camera()->position.setValue(6, 8, 10);
        // The direction is worked out from the camera's current position, so the position has to
        // be set first.
        _scene.camera()->pointAt(SbVec3f(0, 0, 0));
        _cube._color = _color;
    }
    void drawCube()
    {
        render([this] {
            // The cube's GLRender() runs between glBegin and glEnd, so the caller supplies the
            // primitive type.
            glBegin(GL_QUADS);
            _cube.GLRender();
            glEnd();
        });
    }
    // Every drawn vertex, rounded to thousandths, sorted.
    std::vector<std::vector<int>> vertices() const
    {
        // Whole numbers in sorted order let two drawings be compared exactly, whatever order their
        // vertices came in and despite small float errors.
        std::vector<std::vector<int>> all;
        for (const DgTestFeedbackPrimitive& p : _feedback.primitives())
            for (const DgTestFeedbackVertex& v : p.vertices) {
                const SbVec3f w = world(v);
                all.push_back({int(std::lround(w[0] * 1000)), int(std::lround(w[1] * 1000)),
                               int(std::lround(w[2] * 1000))});
            }
        std::sort(all.begin(), all.end());
        return all;
    }

    float _color[3] = {0.0f, 1.0f, 0.5f};
    DgSimpleCube _cube;
};

TEST_F(DgSimpleCubeTest, FiveFacesOrSixWithTheBottom)
{
    // GL feeds each quad back as two triangles.
    drawCube();
    EXPECT_EQ(_feedback.count(Kind::POLYGON), 10);
    _cube._drawBottom = 1;
    drawCube();
    EXPECT_EQ(_feedback.count(Kind::POLYGON), 12);
}

TEST_F(DgSimpleCubeTest, ExtentsFromTheReferencePointAndOffsets)
{
    _cube._x = 1.0f;
    _cube._z = -1.0f;
    _cube._y = 2.0f;
    _cube._width = 2.0f;
    _cube._depth = 3.0f;
    _cube._xOffset = 0.5f;
    _cube._zOffset = 1.0f;
    _cube._height = 4.0f;
    drawCube();
    SbBox3f box;
    for (const DgTestFeedbackPrimitive& p : _feedback.primitives())
        for (const DgTestFeedbackVertex& v : p.vertices) box.extendBy(world(v));
    // In x the box starts at 1 - 0.5 = 0.5 and ends 2 further on, at 2.5. In z it starts at -1 - 1
    // = -2 and ends 3 further on, at 1. In y no offset applies: 2 to 2 + 4 = 6.
    EXPECT_LT((box.getMin() - SbVec3f(0.5f, 2.0f, -2.0f)).length(), 1e-3f);
    EXPECT_LT((box.getMax() - SbVec3f(2.5f, 6.0f, 1.0f)).length(), 1e-3f);
}

TEST_F(DgSimpleCubeTest, ANegativeHeightDrawsTheBoxBelow)
{
    _cube._drawBottom = 1;
    // From y = 1 a height of -2 reaches down to -1, the same span as a height of 2 from y = -1
    // below.
    _cube._y = 1.0f;
    _cube._height = -2.0f;
    drawCube();
    const auto downward = vertices();
    _cube._y = -1.0f;
    _cube._height = 2.0f;
    drawCube();
    EXPECT_EQ(vertices(), downward);
}

TEST_F(DgSimpleCubeTest, ThreeShades)
{
    _cube._drawBottom = 1;
    drawCube();
    std::vector<SbColor> colors = _feedback.colors(Kind::POLYGON);
    // Six faces share three colours. Against the cube colour (0, 1, 0.5) the factors are 1, 0.7
    // and 0.49, so the middle shade has green 0.7 and blue 0.35. Green serves as the sort key
    // because red is 0 in all of them.
    ASSERT_EQ(colors.size(), 3u);
    std::sort(colors.begin(), colors.end(), [](const SbColor& a, const SbColor& b) { return a[1] < b[1]; });
    EXPECT_NEAR(colors[0][1], 0.49f, 1e-3);
    EXPECT_NEAR(colors[0][2], 0.245f, 1e-3);
    EXPECT_NEAR(colors[1][1], 0.7f, 1e-3);
    EXPECT_NEAR(colors[1][2], 0.35f, 1e-3);
    EXPECT_NEAR(colors[2][1], 1.0f, 1e-3);
}

// ---- stroke font ----

using Segment = std::pair<std::pair<int, int>, std::pair<int, int>>;

class DgQuilletFontTest : public DgDrawingToolsTest {
protected:
    // Writes text (pushing and popping the matrix around it); the
    // segments come back in font units, each with its ends in order.
    std::set<Segment> write(const std::string& text, DgQuilletFont::justification j = DgQuilletFont::LEFT)
    {
        // Capturing by reference is fine because the function runs before render() returns.
        render([&] {
            GLfloat before[16];
            glGetFloatv(GL_MODELVIEW_MATRIX, before);
            glPushMatrix();
            DgQuilletFont::write(text.c_str(), j);
            // The pen's move is left in the modelview matrix, so it must be read before
            // glPopMatrix discards it.
            glGetFloatv(GL_MODELVIEW_MATRIX, _after);
            glPopMatrix();
            // Camera transforms have no scale here: the difference of the
            // translation columns is the pen's move in font units.
            _moved = SbVec2f(_after[12] - before[12], _after[13] - before[13]);
        });
        std::set<Segment> segments;
        for (const DgTestFeedbackPrimitive& p : _feedback.primitives()) {
            EXPECT_EQ(p.kind, Kind::LINE);
            // The check above does not stop the test, so this keeps the lines below from indexing
            // missing vertices.
            if (p.vertices.size() != 2) continue;
            const SbVec3f a = world(p.vertices[0]), b = world(p.vertices[1]);
            std::pair<int, int> ea(int(std::lround(a[0])), int(std::lround(a[1])));
            std::pair<int, int> eb(int(std::lround(b[0])), int(std::lround(b[1])));
            // With the smaller end first, a stroke compares equal whichever way it was drawn. The
            // set also drops the drawing order and any repeats.
            segments.insert(ea < eb ? Segment(ea, eb) : Segment(eb, ea));
        }
        return segments;
    }
    static std::set<Segment> shifted(const std::set<Segment>& in, int dx, int dy)
    {
        std::set<Segment> out;
        for (const Segment& s : in)
            out.insert({{s.first.first + dx, s.first.second + dy}, {s.second.first + dx, s.second.second + dy}});
        return out;
    }

    GLfloat _after[16];
    SbVec2f _moved;
};

// Orders the two ends as write() does, so that expected and captured segments can be equal.
Segment seg(int x0, int y0, int x1, int y1)
{
    std::pair<int, int> a(x0, y0), b(x1, y1);
    return a < b ? Segment(a, b) : Segment(b, a);
}

TEST_F(DgQuilletFontTest, TabledCharacters)
{
    struct Case {
        std::string text;
        std::set<Segment> strokes;
        SbVec2f advance;
    };
    const Case cases[] = {
        {".", {seg(1, 2, 2, 2)}, {6, 0}},
        {"1", {seg(1, 2, 3, 2), seg(2, 2, 2, 8), seg(2, 8, 1, 7)}, {6, 0}},
        {"A",
         {seg(0, 2, 0, 7), seg(0, 7, 1, 8), seg(1, 8, 3, 8), seg(3, 8, 4, 7), seg(4, 7, 4, 2), seg(0, 5, 4, 5)},
         {6, 0}},
        {"K", {seg(0, 2, 0, 8), seg(4, 8, 1, 5), seg(1, 5, 4, 2)}, {8, 0}},
        {"\x7f", {seg(0, 2, 1, 2), seg(2, 2, 3, 2), seg(4, 2, 5, 2)}, {6, 0}},
        {" ", {}, {6, 0}},
        {"\n", {}, {0, -9}},
        {"\t", {}, {0, 0}},
        {"\r", {}, {0, 0}},
    };
    for (const Case& c : cases) {
        // The write has to come first, as it sets the _moved checked next. The code is printed as
        // a number because several of these characters are not printable.
        EXPECT_EQ(write(c.text), c.strokes) << int(c.text[0]);
        EXPECT_EQ(_moved, c.advance) << int(c.text[0]);
    }
}

TEST_F(DgQuilletFontTest, EveryCharacterStaysInItsGridAndAdvances)
{
    // All codes in one render, each in its own cell of 10 x 12 units,
    // 16 to a row: a stroke outside its character's grid lands outside
    // the part of the cell the grid covers.
    _scene.camera()->height = 200.0f;
    // The cells cover 160 x 96 units, so this centres them. With a height of 200 the view runs
    // from -20 to 180 across and -52 to 148 up, at one pixel a unit.
    _scene.camera()->position.setValue(80.0f, 48.0f, 10.0f);
    SbVec2f moved[128];
    render([&moved] {
        // Code 0 is left out because it would end the string and write nothing.
        for (int code = 1; code < 128; code++) {
            const char text[2] = {char(code), 0};
            glPushMatrix();
            // Code 65, for example, goes to column 1 and row 4, with its cell's corner at (10,
            // 48). The push and pop around each character keep one pen move from shifting the next
            // cell.
            glTranslatef(float(code % 16 * 10), float(code / 16 * 12), 0.0f);
            GLfloat before[16], after[16];
            glGetFloatv(GL_MODELVIEW_MATRIX, before);
            DgQuilletFont::write(text, DgQuilletFont::LEFT);
            glGetFloatv(GL_MODELVIEW_MATRIX, after);
            moved[code] = SbVec2f(after[12] - before[12], after[13] - before[13]);
            glPopMatrix();
        }
    });
    int strokes[128] = {0};
    for (const DgTestFeedbackPrimitive& p : _feedback.primitives()) {
        ASSERT_EQ(p.vertices.size(), 2u);
        const SbVec3f a = world(p.vertices[0]), b = world(p.vertices[1]);
        const SbVec3f mid = (a + b) / 2.0f;
        // Half a unit in: a stroke on a cell's left or bottom edge may come
        // back a hair below it.
        const int col = int(std::floor((mid[0] + 0.5f) / 10.0f)), row = int(std::floor((mid[1] + 0.5f) / 12.0f));
        // Undoes the placement above. The bar of the A has its middle at (12, 53), which gives
        // column 1, row 4 and so 4 * 16 + 1 = 65.
        const int code = row * 16 + col;
        ASSERT_TRUE(code > 0 && code < 128) << mid[0] << "," << mid[1];
        strokes[code]++;
        // Both ends are checked, as a middle inside the cell does not rule out an end beyond the 5
        // x 9 grid.
        for (const SbVec3f& end : {a, b}) {
            const float x = end[0] - float(col * 10), y = end[1] - float(row * 12);
            EXPECT_TRUE(x > -0.01f && x < 5.01f && y > -0.01f && y < 9.01f) << code << " at " << x << "," << y;
        }
    }
    for (int code = 1; code < 128; code++) {
        const SbVec2f advance = code == 9 || code == 13 ? SbVec2f(0, 0)
                                : code == 10            ? SbVec2f(0, -9)
                                : code == 'K'           ? SbVec2f(8, 0)
                                                        : SbVec2f(6, 0);
        EXPECT_EQ(moved[code], advance) << code;
        const bool printable = code > 32 && code < 127;
        // Codes 33 to 126 must each draw something. Nothing is asked of the others, since 127, for
        // one, has strokes too.
        EXPECT_TRUE(!printable || strokes[code] > 0) << code;
    }
}

TEST_F(DgQuilletFontTest, ALineFeedMovesDownWithoutReturning)
{
    const std::set<Segment> a = write("A"), b = write("B");
    std::set<Segment> expected = a;
    // The A moves the pen 6 to the right and the line feed 9 down, so the B starts at (6, -9)
    // rather than under the A. Its own advance then makes the total (12, -9).
    for (const Segment& s : shifted(b, 6, -9)) expected.insert(s);
    EXPECT_EQ(write("A\nB"), expected);
    EXPECT_EQ(_moved, SbVec2f(12, -9));
}

TEST_F(DgQuilletFontTest, HighBytesAreSkippedWithoutMoving)
{
    const std::set<Segment> plain = write("AB");
    // The literal is split because B is a hexadecimal digit and would otherwise be read as part of
    // the escape.
    EXPECT_EQ(write("A\xc8" "B"), plain);
    EXPECT_EQ(_moved, SbVec2f(12, 0));
}

TEST_F(DgQuilletFontTest, JustificationShiftsByCharacterCount)
{
    const std::set<Segment> left = write("AB");
    // Two characters at 6 units each are 12 wide. Centring starts 6 to the left, so the pen ends
    // at 12 - 6 = 6; right justification starts 12 to the left and ends back at 0.
    EXPECT_EQ(write("AB", DgQuilletFont::CENTER), shifted(left, -6, 0));
    EXPECT_EQ(_moved, SbVec2f(6, 0));
    EXPECT_EQ(write("AB", DgQuilletFont::RIGHT), shifted(left, -12, 0));
    EXPECT_EQ(_moved, SbVec2f(0, 0));
    // With no characters there is no shift either, so the pen stays where it was.
    EXPECT_TRUE(write("", DgQuilletFont::CENTER).empty());
    EXPECT_EQ(_moved, SbVec2f(0, 0));
}

}  // namespace
