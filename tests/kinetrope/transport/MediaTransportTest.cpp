// Time arithmetic, positioning and time texts of the transport base.
#include <gtest/gtest.h>

#include <vector>

#include "kinetrope/transport/MediaTransport.h"
#include "platform/mediaparams/Timecode.h"

namespace {

// Records every time announcement of a transport.
struct TimeLog {
    std::vector<MediaTime_CBStruct> times;
    int starts = 0, stops = 0;
    std::vector<double> speeds;

    void watch(MediaTransport& t)
    {
        t.addCallback(MediaTransport::currentTimeChangedCallback, &TimeLog::onTime, this);
        t.addCallback(MediaTransport::beginPlayingCallback, &TimeLog::onBegin, this);
        t.addCallback(MediaTransport::stopPlayingCallback, &TimeLog::onStop, this);
    }
    static void onTime(VkCallbackObject*, void* self, void* data)
    {
        static_cast<TimeLog*>(self)->times.push_back(*static_cast<MediaTime_CBStruct*>(data));
    }
    static void onBegin(VkCallbackObject*, void* self, void* data)
    {
        auto* log = static_cast<TimeLog*>(self);
        log->starts++;
        log->speeds.push_back(*static_cast<double*>(data));
    }
    static void onStop(VkCallbackObject*, void* self, void*) { static_cast<TimeLog*>(self)->stops++; }
};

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
    TimeLog log;
    log.watch(t);
    setTime(t, 1200, 600);
    t.gotoRelativeTime(1, 30);
    ASSERT_EQ(log.times.size(), 1u);
    EXPECT_EQ(log.times[0].time, 61);
    EXPECT_EQ(log.times[0].timeScale, 30u);
    EXPECT_FALSE(log.times[0].fromPlayback);
    EXPECT_EQ(t.currentTime(), 61);
    EXPECT_EQ(t.timeScale(), 30u);
}

TEST(MediaTransportTest, AbsoluteMoveClampsToStartAndEnd)
{
    struct {
        int64_t time, scale;
        int64_t expectTime;
        uint32_t expectScale;
    } cases[] = {
        {900, 600, 3, 2},    // 900/600 reduced
        {3600, 600, 5, 1},   // past the end: the movie's end
        {3000, 600, 5, 1},   // exactly the end
        {-10, 600, 0, 1},    // before the start
        {0, 1, 0, 1},        // 1 stands for the transport's own scale
        {1, 1, 1, 2},        // one unit of the own scale (2, set just before)
    };
    MediaTransport t("t");
    TimeLog log;
    log.watch(t);
    setDuration(t, 5, 1);
    for (const auto& c : cases) {
        log.times.clear();
        if (c.scale == 1) setTime(t, 0, 2);
        t.gotoAbsoluteTime(c.time, c.scale);
        ASSERT_EQ(log.times.size(), 1u) << c.time;
        EXPECT_EQ(log.times[0].time, c.expectTime) << c.time << "/" << c.scale;
        EXPECT_EQ(log.times[0].timeScale, c.expectScale) << c.time << "/" << c.scale;
    }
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
    TimeLog log;
    log.watch(t);
    t.play();
    t.reversePlay();
    t.stop();
    EXPECT_EQ(log.starts, 2);
    EXPECT_EQ(log.speeds, (std::vector<double>{1.0, -1.0}));
    EXPECT_EQ(log.stops, 1);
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

}  // namespace
