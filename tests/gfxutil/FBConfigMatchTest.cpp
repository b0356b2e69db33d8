// getFBConfig's choice as a pure rule: what it asks for at each depth and
// which offered configuration it takes (a 24-bit server never offers the
// 16-bit cases, so they are tested here).
#include <gtest/gtest.h>

#include "gfxutil/texlume/FBConfigMatch.h"

#include <vector>

using gfxutil::FBConfigSizes;

namespace {

bool same(const FBConfigSizes& a, const FBConfigSizes& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

} // namespace

TEST(FBConfigMatch, DepthTwentyFourAsksForEightBitsAnyOtherForFiveFiveFiveOne)
{
    const struct {
        int depth;
        FBConfigSizes want;
    } cases[] = {{24, {8, 8, 8, 8}}, {16, {5, 5, 5, 1}}, {15, {5, 5, 5, 1}},
                 {32, {5, 5, 5, 1}}, {0, {5, 5, 5, 1}}};
    for (const auto& c : cases) {
        EXPECT_TRUE(same(gfxutil::fbConfigRequestForDepth(c.depth), c.want)) << c.depth;
    }
}

TEST(FBConfigMatch, AttributeListIsRgbaPbufferAndTheFourSizes)
{
    int attributes[gfxutil::kFBConfigAttributeCount];
    gfxutil::fbConfigAttributes({5, 5, 5, 1}, attributes);
    const std::vector<int> want = {0x8011, 1, 0x8010, 4, 8, 5, 9, 5, 10, 5, 11, 1, 0};
    EXPECT_EQ(std::vector<int>(attributes, attributes + gfxutil::kFBConfigAttributeCount), want);
}

TEST(FBConfigMatch, TakesTheFirstExactMatchOnly)
{
    const FBConfigSizes rgb565 = {5, 6, 5, 0}, rgb5551 = {5, 5, 5, 1}, rgb888 = {8, 8, 8, 0},
                        rgba8 = {8, 8, 8, 8}, rgb10a2 = {10, 10, 10, 2};
    const struct {
        std::vector<FBConfigSizes> offered;
        FBConfigSizes request;
        int want;
    } cases[] = {
        {{rgb565, rgb5551}, {5, 5, 5, 1}, 1}, // 5/6/5/0 is not 5/5/5/1
        {{rgb565}, {5, 5, 5, 1}, -1},
        {{rgb888, rgb10a2, rgba8, rgba8}, {8, 8, 8, 8}, 2}, // first of two
        {{rgb888, rgb10a2}, {8, 8, 8, 8}, -1},              // larger is not exact
        {{{8, 8, 8, 16}}, {8, 8, 8, 8}, -1},                // nor is more alpha
        {{}, {8, 8, 8, 8}, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gfxutil::fbConfigFirstExactMatch(c.offered.data(),
                                                   static_cast<int>(c.offered.size()), c.request),
                  c.want);
    }
}
