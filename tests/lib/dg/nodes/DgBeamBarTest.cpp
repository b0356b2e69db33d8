// The beam glyph under a scatter chart: beams standing on the rows (up or
// down), the default height without a height column, rows hidden by the
// null-display column, null heights in outline, ordered row boxes, and a
// maximum box that ignores the default height.
#include "tests/lib/dg/nodes/DgGlyphTestUtil.h"

#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>

#include "lib/dg/misc/DgBarChartDetail.h"
#include "lib/dg/nodes/DgBeamBar.h"

namespace {

using Kind = DgTestFeedbackPrimitive;
// Measures the beams in two ways. Drawing captures GL feedback, whose window vertices are turned
// back into world points and gathered into one box per row; picking yields a path through a
// one-row cell, whose bounding box is then taken. The tables come from beamTable, with rows 3
// apart along x, and beam() ties a glyph to their columns by name. A test may change a field of
// the bar after chart() and draw again to compare both states. The null constant marks a missing
// height or a row to hide.
const float kNull = kDgTestNullFloat;

// Rows at x -3, 0, 3 with heights, shown flags and colours.
DvTable* beamTable(const std::vector<float>& heights, const std::vector<float>& shown)
{
    std::vector<float> x;
    std::vector<std::array<float, 3>> colors;
    for (size_t i = 0; i < heights.size(); i++) {
        x.push_back(-3.0f + 3.0f * float(i));
        // Green is i / 2, so the three rows get 0, 0.5 and 1; a fourth would leave the colour
        // range.
        colors.push_back({1.0f, float(i) / 2.0f, 0.0f});
    }
    const std::vector<float> zeros(heights.size(), 0.0f);
    return dgTestTable({dgTestFloats("x", x), dgTestFloats("y", zeros), dgTestFloats("z", zeros),
                        dgTestFloats("height", heights), dgTestFloats("shown", shown), dgTestColors("color", colors)});
}

DgBeamBar* beam(const char* heights = "height", float scale = 1.0f)
{
    DgBeamBar* bar = new DgBeamBar;
    bar->colors = "color";
    // An empty name leaves the bar without a height column, which is how the default height comes
    // into play.
    bar->heights = heights;
    bar->scale = scale;
    return bar;
}

class DgBeamBarTest : public DgGlyphTest {
protected:
    // The drawn box of row r alone (rows lie 3 apart along x).
    SbBox3f rowBox(int r, Kind::Kind kind = Kind::POLYGON)
    {
        SbBox3f box;
        for (const DgTestFeedbackPrimitive& p : _feedback.primitives()) {
            if (p.kind != kind) continue;
            for (const DgTestFeedbackVertex& v : p.vertices) {
                const SbVec3f w = _scene.worldOf(v.window, kSize, kSize);
                // 1.4 is just under half the row spacing of 3, so a vertex can never count for two
                // rows. A row with nothing drawn gives an empty box.
                if (std::fabs(w[0] - (-3.0f + 3.0f * float(r))) < 1.4f) box.extendBy(w);
            }
        }
        return box;
    }
    // The bounding box of the one-row cell a pick at row r's height y made.
    SbBox3f pickedRowBounds(int r, float y, SbVec3f& center)
    {
        DgTestPick pick(_scene.root(), SbViewportRegion(kSize, kSize), SbVec3f(-3.0f + 3.0f * float(r), y, 0));
        EXPECT_EQ(pick.count(), 1);
        // A failed expectation does not stop the helper, so it returns before asking for a point
        // that is not there; center is then left unset.
        if (pick.count() != 1) return SbBox3f();
        SoPath* path = pick.path(0)->copy();
        path->ref();
        SoGetBoundingBoxAction bbox(SbViewportRegion(kSize, kSize));
        // Applied to the path, the action bounds the picked row's cell and not the whole chart.
        bbox.apply(path);
        path->unref();
        center = bbox.getCenter();
        return bbox.getBoundingBox();
    }
};

TEST_F(DgBeamBarTest, BeamsStandOnTheirRowsUpOrDown)
{
    // Seen straight on, a beam of height 0 would be edge-on, and the depth of the others would not
    // show.
    lookObliquely();
    DgBeamBar* bar = beam("height", 2.0f);
    bar->base = 0.5f;
    chart(beamTable({1.5f, -1.0f, 0.0f}, {1, 1, 1}), bar);
    draw();
    struct Case {
        int row;
        float low, high;
    };
    // With scale 2 the height 1.5 reaches 3, -1 hangs from 0 down to -2, and 0 stays flat. The
    // base 0.5 gives 0.25 to each side of the row.
    for (const Case& c : {Case{0, 0, 3}, Case{1, -2, 0}, Case{2, 0, 0}}) {
        const SbBox3f box = rowBox(c.row);
        const float x = -3.0f + 3.0f * float(c.row);
        EXPECT_TRUE(dgNear(box.getMin(), SbVec3f(x - 0.25f, c.low, -0.25f))) << c.row;
        EXPECT_TRUE(dgNear(box.getMax(), SbVec3f(x + 0.25f, c.high, 0.25f))) << c.row;
    }
}

TEST_F(DgBeamBarTest, RowBoxesAreOrderedAndCentred)
{
    // Through the paths of their picks, the rows' cells bound their beam alone.
    DgBeamBar* bar = beam();
    chart(beamTable({2.0f, -2.0f, 0.0f}, {1, 1, 1}), bar);
    SbVec3f center;
    const SbBox3f up = pickedRowBounds(0, 1.0f, center);
    EXPECT_EQ(up, SbBox3f(-3.5f, 0, -0.5f, -2.5f, 2, 0.5f));
    EXPECT_TRUE(dgNear(center, SbVec3f(-3, 1, 0)));
    const SbBox3f down = pickedRowBounds(1, -1.0f, center);
    EXPECT_FALSE(down.isEmpty());
    // The beam runs from 0 down to -2, so its ends must be swapped for the box; with minimum above
    // maximum it would count as empty.
    EXPECT_EQ(down, SbBox3f(-0.5f, -2, -0.5f, 0.5f, 0, 0.5f));
    EXPECT_TRUE(dgNear(center, SbVec3f(0, -1, 0)));
}

TEST_F(DgBeamBarTest, DefaultHeightWithoutAHeightColumn)
{
    lookObliquely();
    DgBeamBar* bar = beam("", 2.0f);
    bar->defaultHeight = 1.25f;
    chart(beamTable({5, 5, 5}, {1, 1, 1}), bar);
    draw();
    // 1.25 x 2 = 2.5 for each row; the 5s in the table must not be used, as no column is named.
    for (int r = 0; r < 3; r++) EXPECT_NEAR(rowBox(r).getMax()[1], 2.5f, 1e-3) << r;
}

TEST_F(DgBeamBarTest, TheNullDisplayColumnHidesRowsFromDrawingAndPicking)
{
    DgBeamBar* bar = beam("");
    bar->nullDisplayColumn = "shown";
    chart(beamTable({1, 1, 1}, {1, kNull, 1}), bar);
    draw();
    EXPECT_TRUE(rowBox(1).isEmpty());
    EXPECT_FALSE(rowBox(0).isEmpty());
    EXPECT_FALSE(rowBox(2).isEmpty());
    // Aims at the middle of where row 1's beam would stand, so a hidden row that could still be
    // picked would be found.
    DgTestPick hidden(_scene.root(), SbViewportRegion(kSize, kSize), SbVec3f(0, 0.5f, 0));
    EXPECT_EQ(hidden.count(), 0);
    DgTestPick shown(_scene.root(), SbViewportRegion(kSize, kSize), SbVec3f(3, 0.5f, 0));
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.chartDetail(0, _set.chart)->getRow(), 2);

    // With a height column the null-display column is not consulted.
    bar->heights = "height";
    draw();
    // Row 1 still has its null in "shown", yet it is drawn now because the heights come from a
    // column.
    EXPECT_FALSE(rowBox(1).isEmpty());
}

TEST_F(DgBeamBarTest, ANullHeightIsAnOutlineOfHeightScale)
{
    lookObliquely();
    chart(beamTable({2, kNull, 2}, {1, 1, 1}), beam("height", 3.0f));
    draw();
    // The null row has no filled faces, so its box has to be gathered from lines.
    EXPECT_TRUE(rowBox(1).isEmpty());
    const SbBox3f outline = rowBox(1, Kind::LINE);
    EXPECT_TRUE(dgNear(outline.getMin(), SbVec3f(-0.5f, 0, -0.5f)));
    // The outline is as tall as a height of 1 would be, 1 x 3 = 3, while the known height 2 in the
    // next row reaches 6.
    EXPECT_TRUE(dgNear(outline.getMax(), SbVec3f(0.5f, 3, 0.5f)));
    EXPECT_NEAR(rowBox(2).getMax()[1], 6.0f, 1e-3);
}

TEST_F(DgBeamBarTest, WithoutALevelOfDetailNodeNothingIsDrawnOrPicked)
{
    chart(beamTable({1, 1, 1}, {1, 1, 1}), beam(), false);
    draw();
    EXPECT_TRUE(_feedback.primitives().empty());
    DgTestPick pick(_scene.root(), SbViewportRegion(kSize, kSize), SbVec3f(0, 0.5f, 0));
    EXPECT_EQ(pick.count(), 0);
}

TEST_F(DgBeamBarTest, MaxBoxIgnoresTheDefaultHeight)
{
    DvTable* table = beamTable({1, 4, kNull}, {1, 1, 1});
    // Neither the table nor the bar is put in a scene here, so the test holds its own references.
    table->ref();
    DgBeamBar* bar = beam("height", 0.5f);
    bar->ref();
    bar->base = 2.0f;
    bar->defaultHeight = 7.0f;
    // The largest known height gives 4 x 0.5 = 2 and the null is passed over; the base 2 gives 1
    // to each side.
    EXPECT_EQ(bar->maxBox(table), SbBox3f(-1, 0, -1, 1, 2, 1));
    bar->heights = "";
    // Without a column the height counts as 1, giving 0.5; the default height would have given 7 x
    // 0.5 = 3.5.
    EXPECT_EQ(bar->maxBox(table), SbBox3f(-1, 0, -1, 1, 0.5f, 1));
    bar->unref();
    table->unref();
}

}  // namespace
