// Time arithmetic, positioning and time texts of the transport base.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TransportLog.h"
#include "kinetrope/transport/MediaTransport.h"
#include "platform/mediaparams/Timecode.h"

namespace {

void setTime(MediaTransport& t, int64_t time, uint32_t scale)
{
    MediaTime_CBStruct p{time, scale, false};
    t.newCurrentTime_CB(nullptr, nullptr, &p);
}

void setDuration(MediaTransport& t, int64_t duration, uint32_t scale)
{
    MediaDuration_CBStruct d{duration, scale};
    t.newMediaDuration_CB(nullptr, nullptr, &d);
}

TEST(MediaTransportTest, RelativeMoveReducesTheAnnouncedTime)
{
    MediaTransport t("t");
    TransportLog log;
    log.watch(t);
    setTime(t, 1200, 600);
    t.gotoRelativeTime(1, 30);
    EXPECT_EQ(log.seen, (std::vector<std::string>{"time 61/30"}));
    EXPECT_EQ(t.currentTime(), 61);
    EXPECT_EQ(t.timeScale(), 30u);
    // Back by 9/72 from 2 s: exactly 15/8, not a unit of the common scale off.
    log.seen.clear();
    setTime(t, 1200, 600);
    t.gotoRelativeTime(-9, 72);
    EXPECT_EQ(log.seen, (std::vector<std::string>{"time 15/8"}));
}

// A time from another player far past the movie, then a jog: the move
// starts from the movie's end and stays there.
TEST(MediaTransportTest, TimesFromElsewhereAreKeptWithinTheMovie)
{
    MediaTransport t("t");
    TransportLog log;
    log.watch(t);
    setDuration(t, 6000, 600);
    setTime(t, INT64_MAX, 600);
    EXPECT_EQ(t.currentTime(), 6000);
    t.gotoRelativeTime(1, 72);
    setTime(t, -50, 600);
    EXPECT_EQ(t.currentTime(), 0);
    t.gotoRelativeTime(-1, 72);
    EXPECT_EQ(log.seen, (std::vector<std::string>{"time 10/1", "time 0/1"}));
}

TEST(MediaTransportTest, AbsoluteMoveClampsToStartAndEnd)
{
    struct {
        int64_t time, scale;
        int64_t expectTime;
        uint32_t expectScale;
    } cases[] = {
        {900, 600, 3, 2},   // 900/600 reduced
        {3600, 600, 5, 1},  // past the end: the movie's end
        {3000, 600, 5, 1},  // exactly the end
        {-10, 600, 0, 1},   // before the start
        {0, 1, 0, 1},       // 1 stands for the transport's own scale
        {1, 1, 1, 2},       // one unit of the own scale (2, set just before)
    };
    MediaTransport t("t");
    TransportLog log;
    log.watch(t);
    setDuration(t, 5, 1);
    for (const auto& c : cases) {
        log.seen.clear();
        if (c.scale == 1) setTime(t, 0, 2);
        t.gotoAbsoluteTime(c.time, c.scale);
        EXPECT_EQ(log.seen, (std::vector<std::string>{"time " + std::to_string(c.expectTime) + "/" +
                                                      std::to_string(c.expectScale)}))
            << c.time << "/" << c.scale;
    }
}

// Scales near and past 32 bits: a relayed scale above 2^31 and a common
// scale whose reduced fraction needs more than 32 bits.
TEST(MediaTransportTest, MovesAtLargeTimeScales)
{
    const uint32_t big = 3000000000u;  // above 2^31
    struct {
        const char* what;
        int64_t fromTime;
        uint32_t fromScale;
        int64_t delta, deltaScale;
        double expectSeconds;
    } cases[] = {
        {"1/7 s and a step at scale 2^31 - 1", 1, 7, 1, 2147483647, 1.0 / 7 + 1.0 / 2147483647},
        {"a relayed 1 s and a 1 s step", big, big, 1, 1, 2.0},
        {"a relayed 1 s and a step in the relayed scale", big, big, 1, big, 1.0 + 1.0 / big},
        {"a relayed 1 s and a step back", big, big, -1, 2, 0.5},
    };
    for (const auto& c : cases) {
        MediaTransport t("t");
        TransportLog log;
        log.watch(t);
        setTime(t, c.fromTime, c.fromScale);
        t.gotoRelativeTime(c.delta, c.deltaScale);
        ASSERT_EQ(log.seen.size(), 1u) << c.what;
        ASSERT_GT(t.timeScale(), 0u) << c.what;
        double seconds = static_cast<double>(t.currentTime()) / t.timeScale();
        // Counted in a scale of 32 bits: within one unit of about 2^-32 s.
        EXPECT_NEAR(seconds, c.expectSeconds, 1e-9) << c.what;
        EXPECT_NE(seconds, static_cast<double>(c.fromTime) / c.fromScale) << c.what << ": it moved";
    }
}

// A duration in a scale above 2^31 bounds times as any other does.
TEST(MediaTransportTest, ADurationInALargeScaleBoundsTimes)
{
    const uint32_t big = 3000000000u;
    MediaTransport t("t");
    TransportLog log;
    log.watch(t);
    setDuration(t, 2 * int64_t(big), big);  // 2 s
    setTime(t, 3 * int64_t(big), big);
    EXPECT_EQ(t.currentTime(), 2 * int64_t(big)) << "a time past the end is kept at the end";
    setTime(t, 1, 2);
    t.gotoAbsoluteTime(1, 4);
    t.gotoAbsoluteTime(9, 2);
    EXPECT_EQ(log.seen, (std::vector<std::string>{"time 1/4", "time 2/1"}));
}

TEST(MediaTransportTest, ConversionAndDivisors)
{
    MediaTransport t("t");
    EXPECT_EQ(t.convertTime(1, 30, 600), 20);
    EXPECT_EQ(t.convertTime(7, 600, 30), 0);  // 0.35 + 0.5 truncated
    EXPECT_EQ(t.convertTime(12345, 600, 600), 12345);
    EXPECT_EQ(t.calculateGCD(600, 2997), 3);
    EXPECT_EQ(t.calculateLCM(600, 2997), 599400);
    EXPECT_EQ(t.calculateGCD(0, 7), 7);
    EXPECT_EQ(t.calculateGCD(-4, 7), 7);
    EXPECT_EQ(t.calculateGCD(9, 0), 9);
    // A large time against a small scale: by remainders this is immediate.
    EXPECT_EQ(t.calculateGCD(int64_t(1) << 62, 3), 1);
}

TEST(MediaTransportTest, PlayAndStopAnnounce)
{
    MediaTransport t("t");
    TransportLog log;
    log.watch(t);
    t.play();
    t.reversePlay();
    t.stop();
    EXPECT_EQ(log.seen, (std::vector<std::string>{"begin 1.000000", "begin -1.000000", "stop"}));
}

TEST(MediaTransportTest, TimeTextInEachUnit)
{
    MediaTransport t("t");
    char text[kTimeTextSize];
    TimeUnitType unit = TIME_UNIT_FRAMES;
    t.newTimeUnit_CB(nullptr, nullptr, &unit);
    t.timeUnitString(text, 150, 600, 30.0);
    EXPECT_STREQ(text, "7");
    unit = TIME_UNIT_SECONDS;
    t.newTimeUnit_CB(nullptr, nullptr, &unit);
    t.timeUnitString(text, 150, 600, 30.0);
    EXPECT_STREQ(text, "0.25");
    unit = TIME_UNIT_TIMECODE;
    t.newTimeUnit_CB(nullptr, nullptr, &unit);
    t.newTimeUnit_CB(nullptr, nullptr, nullptr);  // no unit: kept
    EXPECT_EQ(t.timeUnit(), TIME_UNIT_TIMECODE);
    t.timeUnitString(text, 150, 600, 30.0);
    DMtimecode tc;
    char expected[kTimeTextSize];
    ASSERT_EQ(dmTCFromSeconds(&tc, 0x10101, 0.25), DM_SUCCESS);
    ASSERT_EQ(dmTCToString(expected, &tc), DM_SUCCESS);
    EXPECT_STREQ(text, expected);
}

// 1.5 s in a scale above 2^31, as a relay may give it, in each unit.
TEST(MediaTransportTest, TimeTextInAScaleAbove2To31)
{
    const int64_t big = 3000000000;
    MediaTransport t("t");
    char text[kTimeTextSize];
    const struct {
        TimeUnitType unit;
        const char* expected;
    } cases[] = {{TIME_UNIT_FRAMES, "45"}, {TIME_UNIT_SECONDS, "1.50"}};
    for (const auto& c : cases) {
        TimeUnitType unit = c.unit;
        t.newTimeUnit_CB(nullptr, nullptr, &unit);
        t.timeUnitString(text, 3 * big / 2, big, 30.0);
        EXPECT_STREQ(text, c.expected);
    }
}

}  // namespace
