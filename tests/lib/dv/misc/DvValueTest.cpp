/*
 * Checks when value buffers live inside the object or in allocated memory, and what survives a
 * change of size. A single value, a run of values and a growing list are each taken through sizes
 * on both sides of a limit.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "lib/dv/misc/DvGenericList.h"
#include "lib/dv/misc/DvValue.h"
#include "lib/dv/misc/DvValues.h"

TEST(DvValue, InlineThenAllocated)
{
    DvValue v;
    v.setSize(4);
    EXPECT_TRUE(v.isInline());
    v.setSize(12);
    EXPECT_FALSE(v.isInline());
    void* block = v.value();
    v.setSize(8);
    // Shrinking from 12 to 8 keeps the block, though the capacity reported is 8.
    EXPECT_EQ(v.value(), block);
    EXPECT_EQ(v.capacity(), 8u);
}

TEST(DvValueDeathTest, NoBufferYet)
{
    DvValue v;
    EXPECT_DEATH(v.value(), "_value");
}

TEST(DvValues, KeepsValuesWhenGrowing)
{
    DvValues v;
    v.setSize(4);
    EXPECT_TRUE(v.isInline());
    std::memcpy(v.value(), "abcd", 4);
    // The second argument 1 asks for the old values to be kept.
    v.setNumber(1, 1);
    EXPECT_TRUE(v.isInline());
    v.setNumber(5, 1);
    EXPECT_FALSE(v.isInline());
    EXPECT_EQ(std::memcmp(v.value(), "abcd", 4), 0);
    std::memcpy(v.value(4), "wxyz", 4);
    v.setNumber(6, 1);
    EXPECT_EQ(std::memcmp(v.value(4), "wxyz", 4), 0);
    v.setNumber(1, 0);
    EXPECT_TRUE(v.isInline());
}

TEST(DvGenericList, GrowsByPowersOfTwo)
{
    // Starts as a non-null pointer, so the null check proves that the constructor cleared it.
    int* p = reinterpret_cast<int*>(1);
    {
        DvGenericList list(4, reinterpret_cast<void**>(&p), 0, 10);
        EXPECT_EQ(p, nullptr);
        EXPECT_EQ(list.reserve(0), 0);
        EXPECT_EQ(list.allocated(), 10u);
        EXPECT_NE(p, nullptr);
        // Reserving 10 with 10 allocated already doubles the space to 20.
        EXPECT_EQ(list.reserve(10), 0);
        EXPECT_EQ(list.allocated(), 20u);
        p[19] = 7;
        EXPECT_EQ(list.reserve(3), 0);
        EXPECT_EQ(list.allocated(), 20u);
        EXPECT_EQ(list.count(), 3u);
    }
    EXPECT_EQ(p, nullptr);
}
