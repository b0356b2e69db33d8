// The anchor glyph under a scatter chart: lines from each row along one
// axis to the lowest coordinate any row has there, only for rows nearer
// than the threshold, nothing when sorted rows start beyond it, and no
// share of the chart's extent.
#include "tests/lib/dg/nodes/DgGlyphSceneTest.h"

#include "lib/dg/nodes/DgAnchorBar.h"

namespace {

using Kind = DgTestFeedbackPrimitive;

// Rows at (x, y, z).
DvTable* pointTable(const std::vector<SbVec3f>& points)
{
    std::vector<float> x, y, z;
    for (const SbVec3f& p : points) {
        x.push_back(p[0]);
        y.push_back(p[1]);
        z.push_back(p[2]);
    }
    return dgTestTable({dgTestFloats("x", x), dgTestFloats("y", y), dgTestFloats("z", z)});
}

class DgAnchorBarTest : public DgGlyphSceneTest {};

TEST_F(DgAnchorBarTest, LinesRunAlongTheAxisToTheLowestCoordinate)
{
    lookObliquely();
    struct Case {
        int axis;
        SbVec3f ends[3];  // where the lines of the three rows end
    };
    // Rows (-3, 2, 1), (0, 5, -1), (3, 7, 0): lowest x -3, y 2, z -1.
    const Case cases[] = {{1, {{-3, 2, 1}, {0, 2, -1}, {3, 2, 0}}},
                          {2, {{-3, 2, -1}, {0, 5, -1}, {3, 7, -1}}},
                          {0, {{-3, 2, 1}, {-3, 5, -1}, {-3, 7, 0}}},
                          {5, {{-3, 2, 1}, {-3, 5, -1}, {-3, 7, 0}}}};
    const SbVec3f rows[3] = {{-3, 2, 1}, {0, 5, -1}, {3, 7, 0}};
    DgAnchorBar* bar = new DgAnchorBar;
    bar->color.setValue(0, 1, 0);
    _scene.camera()->height = 20.0f;
    chart(pointTable({rows[0], rows[1], rows[2]}), bar);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axis);
        bar->axis = c.axis;
        draw(Kind::LINE);
        int lines = 0;
        for (int r = 0; r < 3; r++) {
            if (rows[r] == c.ends[r]) continue;  // the lowest row's line has no length
            EXPECT_TRUE(hasSegment(rows[r], c.ends[r], 2e-3f)) << r;
            lines++;
        }
        EXPECT_GE(_feedback.count(Kind::LINE), lines);
        EXPECT_LE(_feedback.count(Kind::LINE), 3);
        for (const SbColor& color : _feedback.colors(Kind::LINE)) EXPECT_EQ(color, SbColor(0, 1, 0));
    }
}

TEST_F(DgAnchorBarTest, OnlyRowsNearerThanTheThresholdGetALine)
{
    // The camera looks down -z from z 10: distances 20 (the threshold), 5
    // and 30; the lowest row needs no line of its own to set the floor.
    DgAnchorBar* bar = new DgAnchorBar;
    bar->LODThreshold = 20.0f;
    chart(pointTable({{-3, 1, -10}, {0, 3, 5}, {3, 4, -20}}), bar);
    draw(Kind::LINE);
    ASSERT_EQ(_feedback.count(Kind::LINE), 1);
    EXPECT_TRUE(hasSegment(SbVec3f(0, 3, 5), SbVec3f(0, 1, 5)));
}

TEST_F(DgAnchorBarTest, SortedRowsStartingBeyondTheThresholdDrawNothing)
{
    DgAnchorBar* bar = new DgAnchorBar;
    bar->LODThreshold = 20.0f;
    chart(pointTable({{-3, 1, -20}, {0, 3, -30}}), bar);
    sortChart();
    draw(Kind::LINE);
    EXPECT_TRUE(_feedback.primitives().empty());
    bar->LODThreshold = 45.0f;  // both rows are within it now
    draw(Kind::LINE);
    EXPECT_EQ(_feedback.count(Kind::LINE), 2);
}

TEST_F(DgAnchorBarTest, LeavesTheGLModesTheNextShapesColourAndTheChartsExtent)
{
    witnessBefore();
    DgAnchorBar* bar = new DgAnchorBar;
    chart(pointTable({{-1, 0, 0}, {1, 3, 0}}), bar);
    witnessAfter();
    draw(Kind::LINE);
    const auto colours = witnessColours();
    EXPECT_EQ(colours.first, 0xFF00FFu);
    EXPECT_EQ(colours.second, 0xFF00FFu);
    EXPECT_TRUE(bar->maxBox(_table).isEmpty());
}

}  // namespace
