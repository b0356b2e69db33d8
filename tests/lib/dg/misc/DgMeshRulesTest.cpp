// The reference meshes' rules: grid positions of one axis (ranges that do
// and do not cross zero, angle axes, no intervals, too many positions) and
// the table points of arcs.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lib/dg/misc/DgMeshRules.h"

namespace {

// Compares the mesh rules' output with lists worked out by hand. Axis tests go through
// positions(), which expects success and returns the filled vector; the limit test calls
// dgMeshPositions itself because it needs the false result. Arc tests expand the index runs of
// dgMeshArc into table entries, then check the points dgMeshArcPoints hands to its callback.
std::vector<float> positions(float f0, float f1, float n, bool angle = false)
{
    std::vector<float> out;
    EXPECT_TRUE(dgMeshPositions(f0, f1, n, angle, out));
    return out;
}

std::vector<float> multiplesOf5(int from, int to)
{
    std::vector<float> v;
    for (int i = from; i <= to; i += 5) v.push_back(float(i));
    return v;
}

TEST(DgMeshRulesTest, PositionsPutTheInteriorFirstThenLastThenFirst)
{
    EXPECT_EQ(positions(10, 30, 4), (std::vector<float>{15, 20, 25, 30, 10}));
    // Across zero the step is from zero to the farther end.
    EXPECT_EQ(positions(-12, 30, 3), (std::vector<float>{-10, 0, 10, 20, 30, -12}));
    // The step is again 30 / 3 = 10, but the interior now descends, following the direction from
    // first to last.
    EXPECT_EQ(positions(30, -12, 3), (std::vector<float>{20, 10, 0, -10, -12, 30}));
    // The default rectangular mesh: x and y, and z lying in one plane.
    std::vector<float> xy = multiplesOf5(-45, 45);
    // The step is 50 / 10 = 5, so ten intervals give 21 positions here, not 11.
    xy.push_back(50);
    xy.push_back(-50);
    EXPECT_EQ(positions(-50, 50, 10), xy);
    // A range of no length still yields n + 1 positions, all equal.
    EXPECT_EQ(positions(50, 50, 10), std::vector<float>(11, 50.0f));
    // A range touching zero does not cross it.
    EXPECT_EQ(positions(0, 100, 10), (std::vector<float>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 0}));
}

TEST(DgMeshRulesTest, NoIntervalsGiveFirstOrEveryWholeNumberAcrossZero)
{
    EXPECT_EQ(positions(3, 7, 0), std::vector<float>{3});
    EXPECT_EQ(positions(-2.5f, 2.5f, 0), (std::vector<float>{-2, -1, 0, 1, 2, 2.5f, -2.5f}));
    // A negative count leaves the list empty, yet the call still returns true, as positions()
    // expects.
    EXPECT_TRUE(positions(3, 7, -4).empty());
}

TEST(DgMeshRulesTest, AngleAxesStepEvenlyFromFirst)
{
    const std::vector<float> a = positions(0, kDgMeshTwoPi, 24, true);
    ASSERT_EQ(a.size(), 25u);
    for (int i = 0; i < 23; i++) EXPECT_NEAR(a[size_t(i)], float(i + 1) * kDgMeshTwoPi / 24, 1e-5f) << i;
    EXPECT_EQ(a[23], kDgMeshTwoPi);
    EXPECT_EQ(a[24], 0.0f);
}

TEST(DgMeshRulesTest, TooManyPositionsGiveNone)
{
    // Starts non-empty so that the failing call is seen to clear it.
    std::vector<float> out{1};
    EXPECT_FALSE(dgMeshPositions(0, 1, 1e9f, false, out));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(dgMeshPositions(0, 1, 99998, false, out));
    EXPECT_EQ(out.size(), 99999u);
}

TEST(DgMeshRulesTest, ArcsRunThroughTheTableBetweenTheirExactEnds)
{
    struct Case {
        float a0, a1;
        std::vector<int> entries;
        double start, end;
    };
    auto range = [](int from, int to) {
        std::vector<int> v;
        for (int k = from; k <= to; k++) v.push_back(k);
        return v;
    };
    // 0.5 radians is 11.46 table steps, so the arc covers 133 to 144 and then 1 to 11. Entry 0 is
    // left out because 144 is the same point.
    std::vector<int> wrap = range(133, 144);
    for (int k : range(1, 11)) wrap.push_back(k);
    // Ends given in falling order are swapped: 1.0 and 0.5 become 0.5 to 1.0, whose steps 11.46
    // and 22.92 enclose entries 12 to 22.
    const Case cases[] = {
        {-0.5f, 0.5f, wrap, -0.5, 0.5},
        {1.0f, 0.5f, range(12, 22), 0.5, 1.0},
        {0.0f, kDgMeshTwoPi, range(0, 144), 0.0, 0.0},
        {-1.5707964f, 1.5707964f, [&] {
             // The float lies just beyond a quarter turn, so entries 108 and 36 fall inside.
             std::vector<int> v = range(108, 144);
             for (int k : range(1, 36)) v.push_back(k);
             return v;
         }(), -1.5707964, 1.5707964},
    };
    for (const Case& c : cases) {
        const DgMeshArc arc = dgMeshArc(c.a0, c.a1);
        std::vector<int> entries;
        for (int r = 0; r < arc.nRuns; r++)
            for (int k = arc.runs[r][0]; k <= arc.runs[r][1]; k++) entries.push_back(k);
        EXPECT_EQ(entries, c.entries) << c.a0 << " to " << c.a1;
        EXPECT_NEAR(arc.start, c.start, 1e-6) << c.a0 << " to " << c.a1;
        EXPECT_NEAR(arc.end, c.end, 1e-6) << c.a0 << " to " << c.a1;
    }
}

TEST(DgMeshRulesTest, ArcPointsAreTheExactEndsAroundTheTablePoints)
{
    std::vector<std::pair<double, double>> points;
    dgMeshArcPoints(dgMeshArc(1.0f, 0.5f), [&](double c, double s) { points.emplace_back(c, s); });
    // Eleven table entries, 12 to 22, plus the two ends.
    ASSERT_EQ(points.size(), 13u);
    EXPECT_DOUBLE_EQ(points.front().first, std::cos(0.5));
    EXPECT_DOUBLE_EQ(points.back().second, std::sin(1.0));
    EXPECT_NEAR(points[1].first, std::cos(12 * 2 * M_PI / 144), 1e-6);
    // Entry 144 repeats entry 0.
    const double(*circle)[2] = dgMeshUnitCircle();
    EXPECT_EQ(circle[144][0], circle[0][0]);
    EXPECT_EQ(circle[144][1], circle[0][1]);
}

}  // namespace
