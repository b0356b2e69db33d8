/*
 * Checks the conversions between seconds, timecode fields and text at 30 frames a second. The
 * first test sends a time through all four conversions, each result feeding the next, and compares
 * the end with the start. The second feeds malformed text, an unsupported type and impossible
 * values, and expects failure.
 */
#include <gtest/gtest.h>

#include "platform/mediaparams/Timecode.h"

namespace {

TEST(DMtimecode, SecondsToTextAndBack)
{
    // At 30 frames a second, 61.5 s is one minute, one second and 0.5 * 30 = 15 frames.
    struct Case {
        double seconds;
        const char* text;
    } cases[] = {
        {0.0, "00:00:00:00"},
        {1.0 / 30 * 29, "00:00:00:29"},
        {61.5, "00:01:01:15"},
        {3600 * 2 + 0.1, "02:00:00:03"},
        {7.0 / 30, "00:00:00:07"},
    };
    for (const Case& c : cases) {
        DMtimecode tc;
        ASSERT_EQ(dmTCFromSeconds(&tc, DM_TC_30_ND, c.seconds), DM_SUCCESS) << c.seconds;
        char text[16];
        ASSERT_EQ(dmTCToString(text, &tc), DM_SUCCESS);
        EXPECT_STREQ(text, c.text);
        DMtimecode back;
        ASSERT_EQ(dmTCFromString(&back, text, DM_TC_30_ND), DM_SUCCESS);
        double seconds = -1;
        ASSERT_EQ(dmTCToSeconds(&back, &seconds), DM_SUCCESS);
        EXPECT_NEAR(seconds, c.seconds, 1.0 / 30);
        EXPECT_LE(seconds, c.seconds + 1e-9);  // frames are truncated, never rounded up
    }
}

TEST(DMtimecode, BadInputIsRefused)
{
    DMtimecode tc;
    for (const char* text : {"", "1:2:3", "00:60:00:00", "00:00:00:30", "a:b:c:d", "1:2:3:4 x"})
        EXPECT_EQ(dmTCFromString(&tc, text, DM_TC_30_ND), DM_FAILURE) << text;
    EXPECT_EQ(dmTCFromString(&tc, "1:2:3:4", 0x20202), DM_FAILURE);  // type this layer lacks
    EXPECT_EQ(dmTCFromSeconds(&tc, DM_TC_30_ND, -1.0), DM_FAILURE);
    // Filled in directly, since the parser would refuse frame 45; the valid frames are 0 to 29.
    DMtimecode wrong{0, 0, 0, 45, DM_TC_30_ND};
    double s;
    EXPECT_EQ(dmTCToSeconds(&wrong, &s), DM_FAILURE);
}

}  // namespace
