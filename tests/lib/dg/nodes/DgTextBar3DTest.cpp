// The text glyphs with a 3-D text band under a scatter chart: 3-D text
// nearest (checked by band and string through the text node, not by the
// font's pixels), stroke text and frames farther, the cut marks "..." and
// "+", no 3-D text without a font size, every label as 3-D text without a
// level-of-detail node.
#include "tests/lib/dg/nodes/DgTextTestTables.h"

#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoText3.h>

#include "lib/dg/nodes/DgNewTextBar.h"
#include "lib/dg/nodes/DgTextBar3D.h"

namespace {

using Kind = DgTestFeedbackPrimitive;

DgTextBar3D* textBar3D(float size = 9.0f)
{
    DgTextBar3D* bar = new DgTextBar3D;
    bar->strings = 4;
    bar->size = size;
    bar->justification = 0;
    return bar;
}

DgNewTextBar* newTextBar(float size = 9.0f)
{
    DgNewTextBar* bar = new DgNewTextBar;
    bar->strings = "label";
    bar->size = size;
    bar->justification = 0;
    return bar;
}

class DgTextBar3DTest : public DgGlyphSceneTest {
protected:
    void SetUp() override
    {
        DgGlyphSceneTest::SetUp();
        _scene.camera()->height = 200.0f;
        _scene.camera()->farDistance = 500.0f;
    }
    // The glyph's 3-D text node: the last string it drew.
    SoText3* text() const
    {
        SoChildList* children = _glyph->getChildren();
        return static_cast<SoText3*>((*children)[children->getLength() - 1]);
    }
    // What was drawn at depth z (world): polygons and line segments.
    DgRowDrawn drawnAt(float z) const
    {
        DgRowDrawn row;
        for (const DgTestFeedbackPrimitive& p : _feedback.primitives()) {
            SbBox3f box;
            for (const DgTestFeedbackVertex& v : p.vertices) box.extendBy(_scene.worldOf(v.window, kSize, kSize));
            if (std::fabs(box.getCenter()[2] - z) > 0.5f) continue;
            row.polygons += p.kind == Kind::POLYGON;
            row.lines += p.kind == Kind::LINE;
            row.box.extendBy(box);
        }
        return row;
    }
    void show(const std::vector<DgTestLabel>& rows) { _set.tableNode->tables.setValue(dgTextTestTable(rows)); }
};

enum class Band { NOTHING, TEXT3D, STROKE, FRAME };

// Checks the drawing of a label of dots: 3-D text as polygons, stroke
// text as one segment a dot, a frame as four segments.
void expectBand(const DgRowDrawn& row, Band band, int dots)
{
    EXPECT_EQ(row.polygons > 0, band == Band::TEXT3D);
    const int lines[] = {0, 0, dots, 4};
    EXPECT_EQ(row.lines, lines[int(band)]);
}

TEST_F(DgTextBar3DTest, FloorLabelsInFourBands)
{
    struct Case {
        float dist;
        Band band;
    };
    // [20, 50, 100]: 3-D text to 20, stroke text to 50, frames to 100.
    const Case cases[] = {{10, Band::TEXT3D}, {20, Band::TEXT3D}, {30, Band::STROKE}, {70, Band::FRAME},
                          {120, Band::NOTHING}};
    DgTextBar3D* bar = textBar3D();
    const float thresholds[] = {20, 50, 100};
    bar->LODThreshold.setValues(0, 3, thresholds);
    std::vector<DgTestLabel> rows;
    for (const Case& c : cases) rows.push_back({{0, 0, 10 - c.dist}, ".."});
    chart(dgTextTestTable(rows), bar);
    draw();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dist);
        expectBand(drawnAt(10 - c.dist), c.band, 2);
    }
    EXPECT_EQ(std::string(text()->string[0].getString()), "..");

    // Sorted rows whose nearest is in the frame band still get frames.
    show({{{0, 0, -60}, ".."}, {{0, 0, -80}, ".."}});
    sortChart();
    draw();
    EXPECT_EQ(_feedback.count(Kind::LINE), 8);
}

TEST_F(DgTextBar3DTest, CutLabelsEndInDotsAndTheTextNodeFollowsTheJustification)
{
    struct Case {
        int justification;
        SoText3::Justification text;
    };
    DgTextBar3D* bar = textBar3D();
    bar->maxWidth = 60.0f;  // 10 characters at size 9
    chart(dgTextTestTable({{{0, 0, 0}, "abcdefghijklmn"}}), bar);
    for (const Case& c : {Case{0, SoText3::LEFT}, Case{1, SoText3::CENTER}, Case{2, SoText3::RIGHT}}) {
        bar->justification = c.justification;
        draw();
        EXPECT_GT(_feedback.count(Kind::POLYGON), 0);
        EXPECT_EQ(std::string(text()->string[0].getString()), "abcdefghi...");
        EXPECT_EQ(text()->justification.getValue(), c.text);
    }
    bar->maxWidth = -1.0f;
    draw();
    EXPECT_EQ(std::string(text()->string[0].getString()), "abcdefghijklmn");
}

TEST_F(DgTextBar3DTest, AtEachRowNearTextStrokesBeyondTheDefaultThreshold)
{
    // [80]: 3-D text below 80, stroke text from there on (no last band).
    DgNewTextBar* bar = newTextBar();
    chart(dgTextTestTable({{{-40, 10, -60}, "."}, {{40, 20, -70}, "."}, {{0, 30, -300}, "."}}), bar);
    draw();
    expectBand(drawnAt(-60), Band::TEXT3D, 1);
    expectBand(drawnAt(-70), Band::STROKE, 1);
    expectBand(drawnAt(-300), Band::STROKE, 1);
    // Each at its own row: the dot of the second at (41, 22) (size 9).
    EXPECT_TRUE(hasSegment(SbVec3f(41, 22, -70), SbVec3f(42, 22, -70)));
    // The 3-D text stands at its row too.
    const SbBox3f near = drawnAt(-60).box;
    EXPECT_GT(near.getMin()[0], -41.0f);
    EXPECT_LT(near.getMax()[0], -30.0f);
    EXPECT_GT(near.getMin()[1], 9.0f);

    // Frames between the second and third thresholds, of the whole text.
    const float thresholds[] = {20, 50, 100};
    bar->LODThreshold.setValues(0, 3, thresholds);
    bar->maxWidth = 7.0f;  // one character at size 9: cut to the mark
    bar->justification = 2;
    show({{{0, 0, -60}, "abcd"}, {{0, 0, -20}, "abcd"}});
    draw();
    // 4 characters of 6 wide, ending at the row: from -24 to 0, y 2 to 6.
    EXPECT_EQ(drawnAt(-60).lines, 4);
    EXPECT_TRUE(hasSegment(SbVec3f(-24, 2, -60), SbVec3f(0, 2, -60)));
    EXPECT_TRUE(hasSegment(SbVec3f(0, 6, -60), SbVec3f(-24, 6, -60)));
    // Stroke text cut to "+": one cross of two strokes, ending at the row.
    EXPECT_EQ(drawnAt(-20).lines, 2);
    EXPECT_LE(drawnAt(-20).box.getMax()[0], 0.0f);
}

TEST_F(DgTextBar3DTest, AnyLengthIsCutAndZeroCharactersLeaveTheMarkAlone)
{
    struct Case {
        float maxWidth;
        int segments;  // of the stroke text: one a dot, two for the mark "+"
    };
    // Size 9: a character is 6 wide. A label of 3,000 dots in the stroke band.
    const Case cases[] = {{2500.0f * 6, 2499 + 2}, {0.5f, 2}, {0.0f, 3000}, {1e30f, 3000}};
    DgNewTextBar* bar = newTextBar();
    _scene.camera()->position.setValue(9000, 0, 10);
    _scene.camera()->height = 20000.0f;
    chart(dgTextTestTable({{{0, 0, -100}, std::string(3000, '.')}}), bar);
    for (const Case& c : cases) {
        bar->maxWidth = c.maxWidth;
        draw(Kind::LINE);
        EXPECT_EQ(_feedback.count(Kind::LINE), c.segments) << c.maxWidth;
    }
}

TEST_F(DgTextBar3DTest, NoThreeDTextWithoutAFontSize)
{
    SoFont* font = new SoFont;
    font->size = 0.0f;
    _scene.add(font);
    chart(dgTextTestTable({{{0, 0, 0}, "abc"}, {{0, 0, -100}, "."}}), newTextBar());
    draw();
    EXPECT_EQ(_feedback.count(Kind::POLYGON), 0);
    EXPECT_EQ(_feedback.count(Kind::LINE), 1);  // the stroke band still draws
    font->size = 10.0f;
    draw();
    EXPECT_GT(_feedback.count(Kind::POLYGON), 0);
}

TEST_F(DgTextBar3DTest, WithoutALevelOfDetailNodeEveryLabelIs3DText)
{
    for (DgBar* bar : std::vector<DgBar*>{textBar3D(), newTextBar()}) {
        SCOPED_TRACE(bar->getTypeId().getName().getString());
        bar->ref();
        DgTestScene scene(200.0f);
        DgTestChart set = dgTestChart(dgTextTestTable({{{-40, 0, 0}, "ab"}, {{40, 0, -300}, "cd"}}), {bar}, 0, 1, 2,
                                      false);
        scene.add(_feedback.open());
        scene.add(set.group);
        scene.add(_feedback.close());
        DgTestImage image;
        ASSERT_TRUE(scene.render(kSize, kSize, image));
        EXPECT_EQ(_feedback.count(Kind::LINE), 0);
        EXPECT_GT(_feedback.count(Kind::POLYGON), 0);
        SoChildList* children = bar->getChildren();
        EXPECT_EQ(std::string(static_cast<SoText3*>((*children)[children->getLength() - 1])->string[0].getString()),
                  "cd");
        bar->unref();
    }
}

TEST_F(DgTextBar3DTest, MaxBoxHoldsTheWidestLabel)
{
    for (DgBar* bar : std::vector<DgBar*>{textBar3D(1.0f), newTextBar(1.0f)}) {
        bar->ref();
        DvTable* table = dgTextTestTable({{{0, 0, 0}, "abcdef"}});
        table->ref();
        static_cast<SoSFEnum*>(bar->getField("justification"))->setValue(2);
        EXPECT_EQ(bar->maxBox(table), SbBox3f(-4, -1, -1, 0, 1, 1)) << bar->getTypeId().getName().getString();
        table->unref();
        bar->unref();
    }
}

TEST_F(DgTextBar3DTest, LeavesTheGLModesAndTheNextShapesColour)
{
    _scene.camera()->height = 10.0f;
    witnessBefore();
    DgNewTextBar* bar = newTextBar(1.0f);
    bar->color.setValue(0, 1, 0);
    const float thresholds[] = {20, 50, 100};
    bar->LODThreshold.setValues(0, 3, thresholds);
    chart(dgTextTestTable({{{-2, 0, 0}, "A"}, {{0, 0, -20}, "A"}, {{2, 0, -50}, "A"}}), bar);
    DgTextBar3D* floor = textBar3D(1.0f);
    floor->color.setValue(0, 0, 1);
    _set.chart->bars.set1Value(1, floor);
    witnessAfter();
    draw();
    // Each glyph's 3-D text in its own colour.
    const std::vector<SbColor> expected = {SbColor(0, 1, 0), SbColor(0, 0, 1)};
    EXPECT_EQ(_feedback.colors(Kind::POLYGON), expected);
    const auto colours = witnessColours();
    EXPECT_EQ(colours.first, 0xFF00FFu);
    EXPECT_EQ(colours.second, 0xFF00FFu);
}

}  // namespace
