// The slider notices' arguments as they travel, and the grid's summary
// colours: both without a display.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "lib/ovk/twoslider/OvkSummaryData.h"
#include "lib/ovk/twoslider/OvkSyncNotice.h"

namespace {

// The arguments point into the given strings and copy nothing, so the vector passed in must
// outlive the result and stay unchanged; a temporary would leave the pointers dangling.
std::vector<VkMsgArg> argsOf(const std::vector<std::string>& bytes)
{
    std::vector<VkMsgArg> args;
    for (const std::string& b : bytes) args.push_back({VK_MSG_IN, b.data(), static_cast<int>(b.size())});
    return args;
}

// The shift runs 24, 16, 8, 0, which puts the top byte first whatever the byte order of the
// machine: 0x80000001 becomes 80 00 00 01.
std::string word(uint32_t v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (24 - 8 * i));
    return s;
}

// memcpy takes over the bit pattern; a cast to an integer would convert the value, and 0.43 would
// become 0.
std::string single(float f)
{
    uint32_t bits;
    static_assert(sizeof bits == sizeof f, "IEEE single");
    std::memcpy(&bits, &f, sizeof bits);
    return word(bits);
}

TEST(SyncNotice, ReadsBigEndianIdsAndPositions)
{
    // Process id -2 and a form id above 2^31 keep their signedness.
    std::vector<std::string> bytes = {word(0xFFFFFFFEu), word(0x80000001u), single(0.43f), single(1.0f)};
    std::vector<VkMsgArg> args = argsOf(bytes);
    OvkSyncNotice n;
    ASSERT_TRUE(n.readSync(4, args.data()));
    EXPECT_EQ(n.processId, -2);
    EXPECT_EQ(n.formId, 0x80000001u);
    EXPECT_EQ(n.position1, 0.43f);
    EXPECT_EQ(n.position2, 1.0f);
    // The first bytes on the wire are the most significant.
    EXPECT_EQ(bytes[2], std::string("\x3e\xdc\x28\xf6", 4));

    OvkSyncNotice q;
    // The count of 2 limits the reading to the ids, so the same argument list serves as a query.
    ASSERT_TRUE(q.readQuery(2, args.data()));
    EXPECT_EQ(q.processId, -2);
    // The query has read no positions, so the match rests on the ids, and another form id is
    // enough to end it.
    EXPECT_TRUE(q.sameSender(n));
    q.formId = 7;
    EXPECT_FALSE(q.sameSender(n));
}

TEST(SyncNotice, RefusesWhatDoesNotRead)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::vector<std::string> bytes;
        bool sync;  // read as a sync notice, else as a query
    };
    // Each row breaks a single rule and is otherwise well formed, so a refusal can be put down to
    // that rule. The last three go through readQuery, which wants exactly two arguments of four
    // bytes.
    const Case cases[] = {
        {"three arguments", {word(1), word(2), single(0.5f)}, true},
        {"five arguments", {word(1), word(2), single(0.5f), single(0.5f), word(0)}, true},
        {"short argument", {word(1), std::string(3, '\0'), single(0.5f), single(0.5f)}, true},
        {"long argument", {word(1), word(2), single(0.5f) + "x", single(0.5f)}, true},
        {"not a number", {word(1), word(2), single(nan), single(0.5f)}, true},
        {"infinite", {word(1), word(2), single(0.5f), single(inf)}, true},
        {"above 1", {word(1), word(2), single(1.5f), single(0.5f)}, true},
        {"below 0", {word(1), word(2), single(0.5f), single(-0.1f)}, true},
        {"query with positions", {word(1), word(2), single(0.5f), single(0.5f)}, false},
        {"query of one", {word(1)}, false},
        {"short query", {word(1), std::string(2, '\0')}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<VkMsgArg> args = argsOf(c.bytes);
        OvkSyncNotice n;
        int argc = static_cast<int>(args.size());
        EXPECT_FALSE(c.sync ? n.readSync(argc, args.data()) : n.readQuery(argc, args.data()));
    }
    OvkSyncNotice n;
    // The count is right here; the missing array alone must lead to the refusal.
    EXPECT_FALSE(n.readSync(4, nullptr));
    // A NULL argument value is refused, not read.
    std::vector<VkMsgArg> nulls(2, VkMsgArg{VK_MSG_IN, nullptr, 4});
    EXPECT_FALSE(n.readQuery(2, nulls.data()));
}

TEST(SummaryData, WeightsBlendBetweenTheLowAndHighColours)
{
    OvkSummaryData s;
    EXPECT_EQ(s.weight(0), 0.0f);  // no values: low colour
    s.setLowColor(0.0f, 0.0f, 1.0f);
    s.setHighColor(1.0f, 0.5f, 0.0f);
    // A weight is the distance from the minimum divided by the range: 12.5 gives 2.5 / 10 = 0.25.
    // Each colour part moves by that share from low to high, so 0.25 gives red 0.25, green 0.125
    // and blue 0.75.
    const double values[] = {10.0, 20.0, 15.0, 12.5};
    s.setValues(values, 4);
    EXPECT_EQ(s.minimum(), 10.0);
    EXPECT_EQ(s.maximum(), 20.0);
    EXPECT_EQ(s.range(), 10.0);
    const float weights[] = {0.0f, 1.0f, 0.5f, 0.25f};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(s.weight(i), weights[i]);
        float rgb[3];
        s.colorOf(i, rgb);
        EXPECT_FLOAT_EQ(rgb[0], weights[i]);
        EXPECT_FLOAT_EQ(rgb[1], 0.5f * weights[i]);
        EXPECT_FLOAT_EQ(rgb[2], 1.0f - weights[i]);
    }
    EXPECT_EQ(s.weight(4), 0.0f);  // beyond the values given

    // Equal values: no range, the low colour everywhere.
    const double equal[] = {3.0, 3.0, 3.0};
    // The new values replace the four earlier ones. With minimum and maximum equal, the division
    // would be 0 / 0, so the weight has to be settled as 0 beforehand.
    s.setValues(equal, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s.weight(i), 0.0f);
}

TEST(SummaryData, RangeStartsFromTheValuesThemselves)
{
    // Sums beyond 2^32 (a world population) and below -2^32.
    OvkSummaryData s;
    // A minimum that started at a fixed bound below these sums would stay there, and one for the
    // maximum above the negative sums would do the same. Both ends must therefore come from the
    // data.
    const double big[] = {8.0e9, 7.6e9, 9.1e9};
    s.setValues(big, 3);
    EXPECT_EQ(s.minimum(), 7.6e9);
    EXPECT_EQ(s.maximum(), 9.1e9);
    EXPECT_EQ(s.weight(1), 0.0f);
    EXPECT_EQ(s.weight(2), 1.0f);
    const double negative[] = {-6.0e9, -5.0e9};
    s.setValues(negative, 2);
    EXPECT_EQ(s.minimum(), -6.0e9);
    EXPECT_EQ(s.maximum(), -5.0e9);

    // Values that are not numbers take no part and show the low colour.
    const double odd[] = {std::nan(""), 2.0, std::numeric_limits<double>::infinity(), 4.0};
    // Were infinity taken as the maximum, the range would be infinite and the weight of 4.0 would
    // not come out as 1. The entries left out keep their index, so 4.0 is still number 3.
    s.setValues(odd, 4);
    EXPECT_EQ(s.minimum(), 2.0);
    EXPECT_EQ(s.maximum(), 4.0);
    EXPECT_EQ(s.weight(0), 0.0f);
    EXPECT_EQ(s.weight(2), 0.0f);
    EXPECT_EQ(s.weight(3), 1.0f);
}

}  // namespace
