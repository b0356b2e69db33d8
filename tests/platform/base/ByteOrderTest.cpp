/*
 * Checks that integers and floating-point values are stored high byte first, in memory buffers and
 * in stdio streams alike. Buffer writes are compared byte by byte as well as through the matching
 * reader, because a writer and reader that share a mistake would still agree with each other. The
 * stream calls move the file position, so values are read in the order and widths in which they
 * were written.
 */
#include "platform/base/ByteOrder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

using namespace byteorder;

TEST(ByteOrder, BuffersAreBigEndianWhateverTheHost)
{
    unsigned char b[8];
    writeBE16(b, 0x1234);
    EXPECT_EQ(b[0], 0x12);
    EXPECT_EQ(b[1], 0x34);
    writeBE32(b, 0x89abcdefu);
    EXPECT_EQ(b[0], 0x89);
    EXPECT_EQ(b[3], 0xef);
    EXPECT_EQ(readBE32(b), 0x89abcdefu);
    writeBE64(b, 0x0102030405060708ull);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(b[i], i + 1);
    EXPECT_EQ(readBE64(b), 0x0102030405060708ull);
}

TEST(ByteOrder, FloatsKeepTheirBitsIncludingNullPatterns)
{
    unsigned char b[8];
    writeBEFloat(b, 1.0f);
    EXPECT_EQ(readBE32(b), 0x3f800000u);
    writeBEDouble(b, -2.5);
    EXPECT_EQ(readBEDouble(b), -2.5);
    // An all-bits-set NaN (a null cell) must survive unchanged.
    writeBE32(b, 0xffffffffu);
    float f = readBEFloat(b);
    EXPECT_TRUE(std::isnan(f));
    // The result is compared as bits, since a NaN is not equal even to itself.
    writeBEFloat(b, f);
    EXPECT_EQ(readBE32(b), 0xffffffffu);
}

TEST(ByteOrder, StreamsRoundTripAndReportShortReads)
{
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(writeBE16(f, 0xbeef));
    EXPECT_TRUE(writeBE32(f, 0xdeadbeefu));
    EXPECT_TRUE(writeBE64(f, 0x1122334455667788ull));
    EXPECT_TRUE(writeBE16(f, 0x0102));
    std::rewind(f);
    uint16_t a = 0;
    uint32_t b = 0;
    uint64_t c = 0;
    EXPECT_TRUE(readBE16(f, a));
    EXPECT_TRUE(readBE32(f, b));
    EXPECT_TRUE(readBE64(f, c));
    EXPECT_EQ(a, 0xbeef);
    EXPECT_EQ(b, 0xdeadbeefu);
    EXPECT_EQ(c, 0x1122334455667788ull);
    // The 7 shows that a failed read leaves the caller's variable alone.
    uint32_t past = 7;
    EXPECT_FALSE(readBE32(f, past));  // two bytes remain
    EXPECT_EQ(past, 7u);
    std::fclose(f);
}
