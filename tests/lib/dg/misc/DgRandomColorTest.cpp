// Random colours: the lattice they come from, its order, the saturation
// setting and the column they are handed over in.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#include "lib/dg/misc/DgRandomColor.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/types/DvColorVectorType.h"

namespace {

using Rgb = std::array<int, 3>;

std::vector<Rgb> generate(int n, float saturation = -2.0f, bool setSaturation = false)
{
    DgRandomColor gen;
    gen._nRandomColors = n;
    if (setSaturation) gen.setSaturation(saturation);
    float* f = gen.generateColors();
    std::vector<Rgb> out;
    for (int i = 0; i < n; i++) {
        Rgb c;
        for (int k = 0; k < 3; k++) {
            c[k] = int(f[3 * i + k] * 255.0f + 0.5f);
            EXPECT_FLOAT_EQ(f[3 * i + k], float(c[k]) / 255.0f);
        }
        out.push_back(c);
    }
    std::free(f);
    return out;
}

// The lattice walk written out independently: blue fastest, from 255 down
// in steps of d, greys skipped, starting below white.
std::vector<Rgb> lattice(int count, int m, int d)
{
    std::vector<int> values;
    for (int v = 255; v >= m; v -= d) values.push_back(v);
    std::vector<Rgb> all;
    for (int r : values)
        for (int g : values)
            for (int b : values)
                if (!(r == g && g == b)) all.push_back({r, g, b});
    std::vector<Rgb> out;
    for (int i = 0; int(out.size()) < count; i++) out.push_back(all[size_t(i) % all.size()]);
    return out;
}

std::multiset<Rgb> asSet(const std::vector<Rgb>& v) { return {v.begin(), v.end()}; }

}  // namespace

TEST(DgRandomColor, DefaultsGiveSixtyFourDistinctLatticeColours)
{
    std::vector<Rgb> colors = generate(64);
    EXPECT_EQ(std::set<Rgb>(colors.begin(), colors.end()).size(), 64u);
    EXPECT_EQ(asSet(colors), asSet(lattice(64, 30, 56)));
    std::vector<Rgb> first = lattice(6, 30, 56);
    EXPECT_EQ(first[0], (Rgb{255, 255, 199}));
    EXPECT_EQ(first[4], (Rgb{255, 199, 255}));
    for (const Rgb& c : colors) {
        EXPECT_FALSE(c[0] == c[1] && c[1] == c[2]);
        for (int v : c) EXPECT_TRUE(v == 255 || v == 199 || v == 143 || v == 87 || v == 31) << v;
    }
}

TEST(DgRandomColor, FewColoursAreTheCornersInLatticeOrder)
{
    const std::vector<Rgb> corners = {{255, 255, 30}, {255, 30, 255}, {255, 30, 30},
                                      {30, 255, 255}, {30, 255, 30}, {30, 30, 255}};
    for (int n = 1; n <= 6; n++) {
        std::vector<Rgb> expected(corners.begin(), corners.begin() + n);
        EXPECT_EQ(asSet(generate(n)), asSet(expected)) << n;
    }
}

TEST(DgRandomColor, StepsFollowTheCubeRootOfTheCount)
{
    struct Case {
        int n;
        std::set<int> values;
    };
    const Case cases[] = {
        {7, {255, 143, 31}},             // cube root of 8: two steps of 112
        {63, {255, 199, 143, 87, 31}},   // cube root of 64: four steps of 56
        {64, {255, 199, 143, 87, 31}},   // 65 truncates to four steps too
        {26, {255, 180, 105, 30}},       // cube root of 27: three steps of 75
    };
    for (const Case& c : cases) {
        std::set<int> seen;
        for (const Rgb& rgb : generate(c.n)) seen.insert(rgb.begin(), rgb.end());
        EXPECT_EQ(seen, c.values) << c.n;
    }
}

TEST(DgRandomColor, SaturationSetsTheLowestChannel)
{
    const std::pair<float, int> cases[] = {{-0.5f, 230}, {0.0f, 230}, {0.5f, 115}, {1.0f, 0}, {1.5f, 0}};
    for (const auto& c : cases) {
        DgRandomColor gen;
        gen.setSaturation(c.first);
        EXPECT_EQ(gen.getLowestChannel(), c.second) << c.first;
    }
    // Above 1 the lowest channel is 0, and steps of 85 reach it.
    std::set<int> seen;
    for (const Rgb& rgb : generate(26, 2.0f, true)) seen.insert(rgb.begin(), rgb.end());
    EXPECT_EQ(seen, (std::set<int>{255, 170, 85, 0}));
}

TEST(DgRandomColor, MoreColoursThanTheLatticeHoldsRepeatInLatticeOrder)
{
    // Two steps of 112 give 27 lattice points of which 24 are not grey.
    EXPECT_EQ(asSet(generate(25)), asSet(lattice(25, 30, 112)));
    std::map<Rgb, int> counts;
    for (const Rgb& c : generate(25)) counts[c]++;
    EXPECT_EQ(counts.size(), 24u);
    EXPECT_EQ((counts[Rgb{255, 255, 143}]), 2);
}

TEST(DgRandomColor, SameSettingsGiveTheSameList)
{
    EXPECT_EQ(generate(40), generate(40));
    EXPECT_EQ(generate(5), generate(5));
}

TEST(DgRandomColor, ColumnIsMadeOnceAndKeptByTheGenerator)
{
    DgRandomColor* gen = new DgRandomColor;
    gen->ref();
    gen->_nRandomColors = 10;
    DvColumn* column = gen->getColumn();
    ASSERT_NE(column, nullptr);
    EXPECT_STREQ(column->name().getString(), "%randomColors%");
    EXPECT_TRUE(column->type()->isSubClass(DvColorVectorType::getClassTypeId()));
    EXPECT_EQ(column->nItems(), 10u);
    EXPECT_EQ(column->getRefCount(), 1);
    gen->_nRandomColors = 3;  // later changes do not remake it
    EXPECT_EQ(gen->getColumn(), column);
    EXPECT_EQ(column->nItems(), 10u);

    std::vector<Rgb> expected = generate(10);
    for (unsigned i = 0; i < 10; i++) {
        const float* c = static_cast<const float*>(column->datap(i));
        for (int k = 0; k < 3; k++) EXPECT_FLOAT_EQ(c[k], float(expected[i][size_t(k)]) / 255.0f);
    }
    // The caller that keeps the column takes its own reference.
    column->ref();
    gen->unref();
    EXPECT_EQ(column->getRefCount(), 1);
    column->unref();
}

TEST(DgRandomColor, NoColoursGiveAnEmptyColumn)
{
    DgRandomColor gen;
    gen._nRandomColors = 0;
    EXPECT_EQ(gen.getColumn()->nItems(), 0u);
}

// Each colour of the walk goes to a random slot, or the first free one
// after it (wrapping round): the placement written out as a plain scan.
TEST(DgRandomColor, ColoursTakeTheFirstFreeSlotFromTheirRandomOne)
{
    for (int n : {1000, 4000}) {
        int steps = 0;
        while ((steps + 1) * (steps + 1) * (steps + 1) <= n + 1) steps++;
        const std::vector<Rgb> walk = lattice(n, 30, (255 - 30) / steps);
        std::vector<Rgb> expected(static_cast<size_t>(n));
        std::vector<bool> used(size_t(n), false);
        srandom(33);
        for (const Rgb& c : walk) {
            size_t i = size_t(random() % n);
            while (used[i]) i = (i + 1) % size_t(n);
            expected[i] = c;
            used[i] = true;
        }
        EXPECT_EQ(generate(n), expected) << n;
    }
}

// Colours asked for again (as every map re-read does) come out the same as
// the first time and leave the same random draws after them, also after a
// different count or saturation in between.
TEST(DgRandomColor, RepeatedRequestsGiveTheSameColoursAndLaterDraws)
{
    const std::vector<Rgb> first = generate(5000);
    const long drawAfterFirst = random();
    const std::vector<Rgb> again = generate(5000);
    EXPECT_EQ(again, first);
    EXPECT_EQ(random(), drawAfterFirst);

    const std::vector<Rgb> fewer = generate(300);
    const long drawAfterFewer = random();
    const std::vector<Rgb> paler = generate(300, 0.5f, true);
    EXPECT_NE(paler, fewer);
    EXPECT_EQ(generate(300), fewer);
    EXPECT_EQ(random(), drawAfterFewer);
    EXPECT_EQ(generate(300, 0.5f, true), paler);
    EXPECT_EQ(generate(5000), first);
    EXPECT_EQ(random(), drawAfterFirst);
    // Counts asked for in turn (one per level of a map) each keep theirs.
    for (int round = 0; round < 3; round++) {
        EXPECT_EQ(generate(5000), first);
        EXPECT_EQ(random(), drawAfterFirst);
        EXPECT_EQ(generate(300), fewer);
        EXPECT_EQ(random(), drawAfterFewer);
    }
    for (int n = 1; n < 12; n++) EXPECT_EQ(generate(n), generate(n)) << n;
}
