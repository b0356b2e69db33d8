// The spring box's arithmetic: spare room by weights, shrinking, crossing.
#include <gtest/gtest.h>

#include <vector>

#include "Vr/VrSpringLayout.h"

namespace {

TEST(VrSpringLayout, PreferredSizesAddUpChildrenSpacingAndMargins)
{
    std::vector<VrSpringChild> kids = {{130, 20, 0, 100, 0, 50, 0, 50}, {24, 40, -1, -1, -1, 50, -1, 50}};
    EXPECT_EQ(vrSpringPreferredMain(kids, 3, 2), 130 + 24 + 2 + 6);
    EXPECT_EQ(vrSpringPreferredCross(kids, 3), 46);
    EXPECT_EQ(vrSpringPreferredMain({}, 0, 2), 1);
}

TEST(VrSpringLayout, SpareRoomFollowsTheWeights)
{
    // A scale that grows (vertical 100) and is centred across (left and right
    // 50), and a label that keeps its size, centred: the height slider.
    std::vector<VrSpringChild> kids = {{130, 20, 0, 100, 0, 50, 0, 50}, {24, 40, -1, -1, -1, 50, -1, 50}};
    auto p = vrSpringLayout(kids, 300, 60, 0, 0, 2);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].posMain, 0);
    EXPECT_EQ(p[0].sizeMain, 130 + 144);  // all 144 spare pixels
    EXPECT_EQ(p[0].posCross, 20);         // (60 - 20) / 2
    EXPECT_EQ(p[0].sizeCross, 20);
    EXPECT_EQ(p[1].posMain, 276);
    EXPECT_EQ(p[1].sizeMain, 24);
    EXPECT_EQ(p[1].posCross, 10);

    // Springs before and after share the room as gaps; integer shares add up
    // to exactly the spare room.
    std::vector<VrSpringChild> gaps = {{10, 10, 1, 0, 1, 0, 100, 0}, {10, 10, 1, 1, 0, 0, 0, 0}};
    // 81 spare pixels over weights 1, 1, 1, 1: 20, 20, 20, 21.
    p = vrSpringLayout(gaps, 101, 50, 0, 0, 0);
    EXPECT_EQ(p[0].posMain, 20);
    EXPECT_EQ(p[0].sizeMain, 10);
    EXPECT_EQ(p[1].posMain, 20 + 10 + 20 + 20);
    EXPECT_EQ(p[1].sizeMain, 10 + 21);
    EXPECT_EQ(p[1].posMain + p[1].sizeMain, 101);
    EXPECT_EQ(p[0].sizeCross, 50);  // horizontal 100 fills the width
    EXPECT_EQ(p[1].sizeCross, 10);  // no weights: stays at the start
    EXPECT_EQ(p[1].posCross, 0);
}

TEST(VrSpringLayout, WithoutWeightsChildrenPackAtTheStart)
{
    std::vector<VrSpringChild> kids = {{10, 5, 0, 0, 0, 0, 0, 0}, {20, 5, 0, 0, 0, 0, 0, 0}};
    auto p = vrSpringLayout(kids, 200, 5, 4, 1, 3);
    EXPECT_EQ(p[0].posMain, 4);
    EXPECT_EQ(p[1].posMain, 4 + 10 + 3);
    EXPECT_EQ(p[1].sizeMain, 20);
    EXPECT_EQ(p[0].posCross, 1);
}

TEST(VrSpringLayout, TooSmallShrinksGrowingChildrenFirstAndNeverBelowOnePixel)
{
    std::vector<VrSpringChild> kids = {{100, 5, 0, 1, 0, 0, 0, 0}, {50, 5, 0, 0, 0, 0, 0, 0}};
    auto p = vrSpringLayout(kids, 120, 5, 0, 0, 0);
    EXPECT_EQ(p[0].sizeMain, 70);
    EXPECT_EQ(p[1].sizeMain, 50);
    p = vrSpringLayout(kids, 10, 5, 0, 0, 0);
    EXPECT_EQ(p[0].sizeMain, 1);
    EXPECT_EQ(p[1].sizeMain, 50);
    // Narrower than a child across: it gets the room there is.
    p = vrSpringLayout(kids, 150, 3, 0, 0, 0);
    EXPECT_EQ(p[0].sizeCross, 3);
}

}  // namespace
