// The stroke-font text glyphs under a scatter chart: labels on row 0's
// floor (or, for the glyph with offset columns, at each row shifted by
// the columns' cube roots), stroke text near, frames farther, nothing
// beyond or on the near threshold, sorted rows stopping the loop, cut
// labels ending in the cut mark, justification and the largest box.
#include "tests/lib/dg/nodes/DgTextTestTables.h"

#include "lib/dg/nodes/DgTextBar3.h"

namespace {

using Kind = DgTestFeedbackPrimitive;

DgTextBar* textBar(float size = 9.0f, int justification = 0)
{
    DgTextBar* bar = new DgTextBar;
    bar->strings = 4;
    bar->size = size;
    bar->justification = justification;
    return bar;
}

class DgTextBarTest : public DgGlyphSceneTest {
protected:
    // Labels up to about 90 font units wide, distances up to 200 (the
    // camera looks down -z from z 10).
    void SetUp() override
    {
        DgGlyphSceneTest::SetUp();
        _scene.camera()->height = 200.0f;
        _scene.camera()->farDistance = 500.0f;
    }
    // The segments drawn at depth z (world).
    std::vector<std::pair<SbVec3f, SbVec3f>> segmentsAt(float z) const
    {
        std::vector<std::pair<SbVec3f, SbVec3f>> found;
        for (const auto& s : segments())
            if (std::fabs(s.first[2] - z) < 0.25f) found.push_back(s);
        return found;
    }
    // Their box.
    SbBox3f boxAt(float z) const
    {
        SbBox3f box;
        for (const auto& s : segmentsAt(z)) {
            box.extendBy(s.first);
            box.extendBy(s.second);
        }
        return box;
    }
    // Shows rows instead of the chart's table.
    void show(const std::vector<DgTestLabel>& rows) { _set.tableNode->tables.setValue(dgTextTestTable(rows)); }
};

TEST_F(DgTextBarTest, StrokeTextNearFramesFartherNothingBeyondOrOnTheNearThreshold)
{
    DgTextBar* bar = textBar();
    const float thresholds[] = {30, 100};
    bar->LODThreshold.setValues(0, 2, thresholds);
    // Row 0 sets the floor at y 5 for all; the camera distance is 10 - z.
    chart(dgTextTestTable({{{-60, 5, -10}, "."}, {{-20, 50, -40}, ".."}, {{20, 5, -110}, "."}, {{60, 5, -20}, "."}}),
          bar);
    draw(Kind::LINE);
    EXPECT_EQ(segmentsAt(-10).size(), 1u);  // distance 20: the dot
    EXPECT_TRUE(hasSegment(SbVec3f(-59, 7, -10), SbVec3f(-58, 7, -10)));
    // Distance 50: the frame of two characters, on the floor.
    EXPECT_EQ(segmentsAt(-40).size(), 4u);
    EXPECT_TRUE(hasSegment(SbVec3f(-20, 6, -40), SbVec3f(-8, 6, -40)));
    EXPECT_TRUE(hasSegment(SbVec3f(-8, 6, -40), SbVec3f(-8, 11, -40)));
    EXPECT_TRUE(hasSegment(SbVec3f(-8, 11, -40), SbVec3f(-20, 11, -40)));
    EXPECT_TRUE(hasSegment(SbVec3f(-20, 11, -40), SbVec3f(-20, 6, -40)));
    EXPECT_TRUE(segmentsAt(-110).empty());  // distance 120: beyond
    EXPECT_TRUE(segmentsAt(-20).empty());   // distance 30: on the near threshold
    EXPECT_EQ(_feedback.count(Kind::LINE), 5);
}

TEST_F(DgTextBarTest, OneThresholdSortedRowsStopTheLoop)
{
    // The default threshold [80]: 79 stroke text, 80 and 81 nothing.
    chart(dgTextTestTable({{{-40, 0, -69}, "."}, {{0, 0, -70}, "."}, {{40, 0, -71}, "."}}), textBar());
    draw(Kind::LINE);
    EXPECT_EQ(_feedback.count(Kind::LINE), 1);
    EXPECT_EQ(segmentsAt(-69).size(), 1u);

    // Rows said to be sorted: the first beyond the threshold ends the loop.
    show({{{-40, 0, 0}, "."}, {{0, 0, -100}, "."}, {{40, 0, -10}, "."}});
    draw(Kind::LINE);
    EXPECT_EQ(_feedback.count(Kind::LINE), 2);
    sortChart();
    draw(Kind::LINE);
    EXPECT_EQ(_feedback.count(Kind::LINE), 1);
    EXPECT_EQ(segmentsAt(0).size(), 1u);
    // ...and when the first row is beyond, nothing is drawn.
    show({{{0, 0, -100}, "."}, {{40, 0, -10}, "."}});
    draw(Kind::LINE);
    EXPECT_TRUE(_feedback.primitives().empty());
}

TEST_F(DgTextBarTest, LongLabelsAreCutToTheirFirstCharactersAndTheMark)
{
    struct Case {
        float maxWidth;
        int segments[3];  // a 14-dot, a 10-dot and an empty label
        float frameEnd;   // where the 14-dot label's frame would end
    };
    // Size 9 and maxWidth 60: 10 characters fit; the mark is three dashes.
    const Case cases[] = {{60, {9 + 3, 10, 0}, 60}, {0, {3, 3, 0}, 0}, {-1, {14, 10, 0}, 84}};
    DgTextBar* bar = textBar();
    chart(dgTextTestTable({{{0, 0, 0}, std::string(14, '.')}, {{0, 0, -10}, std::string(10, '.')},
                           {{0, 0, -20}, ""}}),
          bar);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxWidth);
        bar->maxWidth = c.maxWidth;
        bar->LODThreshold.setValue(80);
        draw(Kind::LINE);
        EXPECT_EQ(int(segmentsAt(0).size()), c.segments[0]);
        EXPECT_EQ(int(segmentsAt(-10).size()), c.segments[1]);
        EXPECT_EQ(int(segmentsAt(-20).size()), c.segments[2]);
        // Placed as a label of the cut length: its frame ends there.
        const float frames[] = {5, 100};
        bar->LODThreshold.setValues(0, 2, frames);
        draw(Kind::LINE);
        EXPECT_TRUE(hasSegment(SbVec3f(c.frameEnd, 1, 0), SbVec3f(c.frameEnd, 6, 0))) << c.frameEnd;
    }
}

TEST_F(DgTextBarTest, JustificationPlacesTheLabelAboutTheRow)
{
    struct Case {
        int justification;
        float left;  // the first dot's start: 12 units left for 4 centred characters
    };
    DgTextBar* bar = textBar();
    chart(dgTextTestTable({{{0, 0, 0}, "...."}}), bar);
    for (const Case& c : {Case{0, 1}, Case{1, -11}, Case{2, -23}, Case{7, 1}}) {
        bar->justification = c.justification;
        draw(Kind::LINE);
        EXPECT_NEAR(boxAt(0).getMin()[0], c.left, 1e-3) << c.justification;
    }
}

TEST_F(DgTextBarTest, TurnedAboutXTheLabelStandsOnTheFloorAtTheRow)
{
    DgTextBar* bar = textBar();
    bar->LODThreshold.setValue(1000);
    bar->rotation = float(M_PI / 2);
    bar->offset.setValue(1, 2, 3);
    chart(dgTextTestTable({{{10, 4, -5}, "."}}), bar);
    _scene.camera()->position.setValue(0, -100, 10);
    _scene.camera()->pointAt(SbVec3f(0, 0, 0));
    draw(Kind::LINE);
    // The dot's stroke (1, 2)-(2, 2) goes up along z from (11, 6, -2).
    EXPECT_TRUE(hasSegment(SbVec3f(12, 6, 0), SbVec3f(13, 6, 0), 1e-2f));
}

TEST_F(DgTextBarTest, MaxBoxHoldsTheWidestLabelByJustification)
{
    DgTextBar* bar = textBar(1.0f, 2);
    bar->ref();
    bar->offset.setValue(1, 2, 3);
    DvTable* table = dgTextTestTable({{{0, 0, 0}, "abcdef"}, {{0, 0, 0}, "ab"}});
    table->ref();
    // Six characters at size 1: 4 wide.
    EXPECT_EQ(bar->maxBox(table), SbBox3f(-5, -3, -4, 1, 3, 4));
    EXPECT_FLOAT_EQ(bar->getMaxTextWidth(table), 4.0f);
    bar->maxWidth = 10.0f;
    EXPECT_FLOAT_EQ(bar->getMaxTextWidth(table), 10.0f);
    bar->justification = 1;
    bar->offset.setValue(0, 0, 0);
    EXPECT_EQ(bar->maxBox(table), SbBox3f(-5, -1, -1, 5, 1, 1));
    bar->strings = 0xffffffffu;
    EXPECT_FLOAT_EQ(bar->getMaxTextWidth(table), 10.0f);
    table->unref();
    bar->unref();
}

TEST_F(DgTextBarTest, LabelsAtTheirOwnRowsShiftedByCubeRootsOfTheOffsetColumns)
{
    DgTextBar3* bar = new DgTextBar3;
    bar->strings = 4;
    bar->size = 9.0f;
    bar->justification = 0;
    bar->XoffsetIndex = 3;
    bar->ZoffsetIndex = 3;
    chart(dgTextTestTable({{{0, 0, 0}, ".", 8}, {{20, 30, -10}, ".", 27}}), bar);
    draw(Kind::LINE);
    EXPECT_EQ(_feedback.count(Kind::LINE), 2);
    EXPECT_TRUE(hasSegment(SbVec3f(3, 2, 2), SbVec3f(4, 2, 2)));
    EXPECT_TRUE(hasSegment(SbVec3f(24, 32, -7), SbVec3f(25, 32, -7)));
    // Centred: moved left by 3 units a drawn character.
    bar->justification = 1;
    draw(Kind::LINE);
    EXPECT_TRUE(hasSegment(SbVec3f(0, 2, 2), SbVec3f(1, 2, 2)));
    // The offset columns' ranges widen the largest box (one-character
    // labels 6 wide).
    EXPECT_EQ(bar->maxBox(_table), SbBox3f(-3 + 8, -9, -9 + 8, 3 + 27, 9, 9 + 27));
    bar->YoffsetIndex = 4;  // text, not floats: nothing is drawn
    draw(Kind::LINE);
    EXPECT_TRUE(_feedback.primitives().empty());
}

TEST_F(DgTextBarTest, WithoutALevelOfDetailNodeNothingIsDrawn)
{
    DgTextBar3* bar3 = new DgTextBar3;
    bar3->strings = 4;
    chart(dgTextTestTable({{{0, 0, 0}, "."}}), textBar(), false);
    _set.chart->bars.set1Value(1, bar3);
    draw(Kind::LINE);
    EXPECT_TRUE(_feedback.primitives().empty());
}

TEST_F(DgTextBarTest, LeavesTheGLModesAndTheNextShapesColour)
{
    _scene.camera()->height = 10.0f;
    witnessBefore();
    DgTextBar* bar = textBar(1.0f);
    bar->color.setValue(0, 1, 0);
    const float thresholds[] = {30, 100};
    bar->LODThreshold.setValues(0, 2, thresholds);
    chart(dgTextTestTable({{{0, 0, 0}, "A1"}, {{0, 2, -40}, "A1"}}), bar);
    witnessAfter();
    draw(Kind::LINE);
    EXPECT_EQ(_feedback.colors(Kind::LINE), std::vector<SbColor>{SbColor(0, 1, 0)});
    const auto colours = witnessColours();
    EXPECT_EQ(colours.first, 0xFF00FFu);
    EXPECT_EQ(colours.second, 0xFF00FFu);
}

TEST_F(DgTextBarTest, AColumnWithoutTextDrawsNothingWithOneWarning)
{
    DgWarningCatcher catcher;
    DgTextBar* bar = textBar();
    bar->strings = 9;  // past the columns
    chart(dgTextTestTable({{{0, 0, 0}, "."}}), bar);
    draw(Kind::LINE);
    EXPECT_TRUE(_feedback.primitives().empty());
    EXPECT_EQ(catcher.warnings("strings").size(), 1u);
}

}  // namespace
