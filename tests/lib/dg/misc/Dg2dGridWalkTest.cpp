// The floor-grid pick walk: rays given by where they enter and leave the
// grid's box, each with the cells it must list in order; and random rays,
// rays along grid lines, through grid corners and grazing the box, checked
// against cells sampled along the ray.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "lib/dg/misc/Dg2dGridWalk.h"

namespace {

using Cells = std::vector<std::pair<int, int>>;

// Every cell the walk lists, in order.
Cells walk(const SbBox3f& box, const SbVec3f& enter, const SbVec3f& exit, int nx, int nz, float w, float d)
{
    Cells cells;
    Dg2dGridWalk walker(box, enter, exit, nx, nz, w, d);
    int x, z, count;
    while (walker.next(x, z, count))
        for (int i = 0; i < count; i++, z += walker.zStep()) cells.emplace_back(x, z);
    return cells;
}

// A 3 x 3 grid of unit cells from (0, 0) on the +z side to (3, -3).
const SbBox3f kBox(0.0f, 0.0f, -3.0f, 3.0f, 1.0f, 0.0f);

TEST(Dg2dGridWalkTest, RaysListTheCellsTheyCrossInRayOrder)
{
    struct Case {
        const char* what;
        SbVec3f enter, exit;
        Cells cells;
    };
    const Case cases[] = {
        {"straight down", {1.5f, 1, -0.5f}, {1.5f, 0, -0.5f}, {{1, 0}}},
        {"parallel to z, towards -z", {0.5f, 0.5f, 0}, {0.5f, 0.5f, -3}, {{0, 0}, {0, 1}, {0, 2}}},
        {"parallel to z, towards +z", {2.5f, 0.5f, -3}, {2.5f, 0.5f, 0}, {{2, 2}, {2, 1}, {2, 0}}},
        {"in at the top, out at the bottom", {1.2f, 1, -1.2f}, {1.4f, 0, -1.7f}, {{1, 1}}},
        {"walk example 0.5 to 2.5", {0.5f, 0.5f, -0.5f}, {2.5f, 0.5f, -0.5f}, {{0, 0}, {1, 0}, {2, 0}}},
        {"towards -x", {2.5f, 0.5f, -1.5f}, {0.2f, 0.5f, -1.5f}, {{2, 1}, {1, 1}, {0, 1}}},
        {"diagonal", {0, 0.5f, -0.2f}, {3, 0.5f, -2.9f}, {{0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 2}}},
        {"diagonal back", {3, 0.5f, -2.9f}, {0, 0.5f, -0.2f}, {{2, 2}, {1, 2}, {1, 1}, {0, 1}, {0, 0}}},
        {"through corners", {0, 0.5f, 0}, {3, 0.5f, -3}, {{0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 2}}},
        {"along the grid line x = 1", {1, 0.5f, 0}, {1, 0.5f, -3}, {{1, 0}, {1, 1}, {1, 2}}},
        {"along the grid line z = -2", {0, 0.5f, -2}, {3, 0.5f, -2}, {{0, 2}, {1, 2}, {2, 2}}},
        {"grazing the +x side", {3, 0.5f, 0}, {3, 0.5f, -3}, {{2, 0}, {2, 1}, {2, 2}}},
        {"a hair past the +x side moving +x", {3.0000005f, 0.5f, -0.5f}, {3.0000005f, 0.4f, -0.5f}, {{2, 0}}},
        {"a hair past the -x side moving -x", {-0.0000005f, 0.5f, -0.5f}, {-0.0000005f, 0.4f, -0.6f}, {{0, 0}}},
    };
    for (const Case& c : cases) EXPECT_EQ(walk(kBox, c.enter, c.exit, 3, 3, 1, 1), c.cells) << c.what;
}

TEST(Dg2dGridWalkTest, AGridWithoutCellsOrCellSizeListsNothing)
{
    EXPECT_TRUE(walk(kBox, {0.5f, 0.5f, 0}, {0.5f, 0.5f, -3}, 0, 3, 1, 1).empty());
    EXPECT_TRUE(walk(kBox, {0.5f, 0.5f, 0}, {0.5f, 0.5f, -3}, 3, 3, 0, 1).empty());
}

// The cells met at many points along the segment, in order, each once.
Cells sampled(const SbBox3f& box, const SbVec2f& e, const SbVec2f& x, int nx, int nz, float w, float d)
{
    Cells cells;
    const int samples = 4000;
    for (int i = 0; i <= samples; i++) {
        const SbVec2f p = e + (x - e) * (float(i) / samples);
        const int cx = std::min(std::max(int(std::floor((p[0] - box.getMin()[0]) / w)), 0), nx - 1);
        const int cz = std::min(std::max(int(std::floor((box.getMax()[2] - p[1]) / d)), 0), nz - 1);
        if (std::find(cells.begin(), cells.end(), std::make_pair(cx, cz)) == cells.end())
            cells.emplace_back(cx, cz);
    }
    return cells;
}

TEST(Dg2dGridWalkTest, RandomRaysListEverySampledCellOnceInRayOrder)
{
    std::mt19937 random(7);
    struct Grid {
        SbBox3f box;
        int nx, nz;
        float w, d;
    };
    const Grid grids[] = {
        {kBox, 3, 3, 1, 1},
        {SbBox3f(-25.3f, 0, -12.1f, 25.3f, 2, 12.1f), 23, 11, 2.2f, 2.2f},
        {SbBox3f(1000.1f, 0, -0.75f, 1007.6f, 1, 0.75f), 5, 1, 1.5f, 1.5f},
    };
    for (const Grid& g : grids) {
        std::uniform_real_distribution<float> ux(g.box.getMin()[0], g.box.getMax()[0]);
        std::uniform_real_distribution<float> uz(g.box.getMin()[2], g.box.getMax()[2]);
        std::uniform_int_distribution<int> side(0, 3);
        // A point on the box's rim in x and z, as a line-box test gives them.
        auto rim = [&](int s) {
            switch (s) {
            case 0: return SbVec2f(g.box.getMin()[0], uz(random));
            case 1: return SbVec2f(g.box.getMax()[0], uz(random));
            case 2: return SbVec2f(ux(random), g.box.getMin()[2]);
            default: return SbVec2f(ux(random), g.box.getMax()[2]);
            }
        };
        for (int i = 0; i < 2000; i++) {
            // Mostly rim to rim; some rays end inside (they left through
            // the top or the bottom) and some start a hair outside.
            SbVec2f e = rim(side(random)), x = i % 5 == 0 ? SbVec2f(ux(random), uz(random)) : rim(side(random));
            if (i % 7 == 0) e += SbVec2f(e[0] * 1e-7f, -e[1] * 1e-7f);
            const Cells cells = walk(g.box, SbVec3f(e[0], 0.5f, e[1]), SbVec3f(x[0], 0.5f, x[1]), g.nx, g.nz, g.w, g.d);
            // Each cell once and inside the grid.
            Cells sorted = cells;
            std::sort(sorted.begin(), sorted.end());
            ASSERT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << i;
            for (const auto& c : cells) {
                ASSERT_TRUE(c.first >= 0 && c.first < g.nx && c.second >= 0 && c.second < g.nz) << i;
            }
            // Every sampled cell is listed, in the order the samples met them
            // (rounding at a grid line may add a touched neighbour).
            size_t at = 0;
            for (const auto& c : sampled(g.box, e, x, g.nx, g.nz, g.w, g.d)) {
                const auto found = std::find(cells.begin() + long(at), cells.end(), c);
                ASSERT_NE(found, cells.end()) << "ray " << i << " misses cell " << c.first << ", " << c.second;
                at = size_t(found - cells.begin());
            }
        }
    }
}

}  // namespace
