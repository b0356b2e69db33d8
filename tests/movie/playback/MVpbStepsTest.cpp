// The playback engine's arithmetic: frame delay, bounds and loop modes,
// the carry of measured time, the slow-play instrument, scrubbing, zoom,
// the audio queue and the choice of output rate.
#include <gtest/gtest.h>

#include <set>

#include "movie/internal/MVplayback.h"
#include "platform/audio/AudioSettings.h"

namespace {

// Checks the playback engine's calculations one function at a time, with tables of inputs and
// exact results and no movie, window or running play. Where a function needs player state, the
// test fills in just those fields of a fresh MVplayback. Delays and carried time are in
// microseconds. The audio rate test also changes the shared device settings, so it resets them
// before and after.
TEST(PlaybackSteps, FrameDelayFollowsRateAndSpeed)
{
    struct Case {
        double rate, speed;
        int delay;
    } cases[] = {{25, -2.0, 20000}, {25, 1.0, 40000}, {30, 1.0, 33333}, {0.25, 0.05, 80000000},
                 {15, 0.5, 133333}};
    for (const Case& c : cases)
        EXPECT_EQ(__mvPB_CalcDelayFromSpeed(c.rate, c.speed), c.delay) << c.rate << " x " << c.speed;
}

// Play is confined to frames 2 to 9, and each case takes one step from a given frame. A step from
// 9 to 10 stops on 9, wraps to 2 or stays on 9 with the speed negated, depending on the mode. A
// limited loop counts finished passes: with limit 2 the first raises the count to 1, and the
// second ends play and returns it to 0.
TEST(PlaybackSteps, BoundsApplyTheLoopModeAtBothEnds)
{
    struct Case {
        const char* what;
        int mode, limit, count;
        double speed;
        int from, step;
        int frame;   // after the step
        int ends;    // -1 when play ends
        double speedAfter;
        int countAfter;
    } cases[] = {
        {"once forward stops at the end", 0, 0, 0, 1, 9, 1, 9, -1, 1, 0},
        {"once backward stops at the start", 0, 0, 0, -1, 2, 1, 2, -1, -1, 0},
        {"once inside moves on", 0, 0, 0, 1, 4, 2, 6, 0, 1, 0},
        {"loop wraps to the start", 1, 0, 0, 1, 9, 1, 2, 0, 1, 0},
        {"loop backward wraps to the end", 1, 0, 0, -1, 2, 1, 9, 0, -1, 0},
        {"loop limit 1 ends the first pass on its last frame", 1, 1, 0, 1, 9, 1, 9, -1, 1, 0},
        {"loop limit 1 backward ends on the first frame", 1, 1, 0, -1, 2, 1, 2, -1, -1, 0},
        {"loop limit 2 counts the first pass", 1, 2, 0, 1, 9, 1, 2, 0, 1, 1},
        {"loop limit 2 ends the second pass", 1, 2, 1, 1, 9, 1, 9, -1, 1, 0},
        {"swing turns at the end", 2, 0, 0, 1, 9, 1, 9, 0, -1, 0},
        {"swing turns at the start", 2, 0, 0, -1, 2, 1, 2, 0, 1, 0},
        {"swing limit 1 stops at its turn", 2, 1, 0, 1, 9, 1, 9, -1, -1, 0},
        {"another mode leaves the frame", 5, 0, 0, 1, 9, 1, 10, 0, 1, 0},
    };
    for (const Case& c : cases) {
        MVplayback p;
        // Created empty, so the value read after the step is the number of ticks that step posted.
        p.tickSem = usnewpollsema(__mvPB_GetSharedArena(), 0);
        p.startFrame = 2;
        p.endFrame = 9;
        p.loopMode = c.mode;
        p.loopLimit = c.limit;
        p.loopCount = c.count;
        p.speed = c.speed;
        p.targetFrame = c.from;
        EXPECT_EQ(__mvPBaud_NextFrame(&p, c.step), c.ends) << c.what;
        EXPECT_EQ(p.targetFrame, c.frame) << c.what;
        EXPECT_EQ(p.speed, c.speedAfter) << c.what;
        EXPECT_EQ(p.loopCount, c.countAfter) << c.what;
        EXPECT_EQ(p.stopAtEnd, c.ends ? 1 : 0) << c.what;
        // Every step ticks the main thread once.
        EXPECT_EQ(ustestsema(p.tickSem), 1) << c.what;
        usfreepollsema(p.tickSem, __mvPB_GetSharedArena());
    }
}

// Elapsed time is added to the remainder and divided into 40000 µs frames. 95000 gives 2 frames
// with 15000 left over. 31000 is only 9000 short, so the frame is taken early and the debt is
// carried as -9000; a later 49000 then pays it off exactly, giving 1 frame and 0.
TEST(PlaybackSteps, MeasuredTimeIsCarriedToTheNextFrame)
{
    struct Case {
        int elapsed, remainder;
        int frames, carried;
    } cases[] = {
        {95000, 0, 2, 15000},
        {31000, 0, 1, -9000},   // due within 10 ms: taken now
        {29000, 0, 0, 29000},
        {20000, -9000, 0, 11000},
        {49000, -9000, 1, 0},
    };
    for (const Case& c : cases) {
        int remainder = c.remainder;
        EXPECT_EQ(__mvPBaud_CarryStep(40000, c.elapsed, &remainder), c.frames) << c.elapsed;
        EXPECT_EQ(remainder, c.carried) << c.elapsed;
    }
}

// At 30 frames a second the 0.5 threshold lies at 15, so 14 painted frames are reported as slow
// and 16 are not.
TEST(PlaybackSteps, SlowPlayIsReportedBelowHalfTheNominalRate)
{
    const long ticks = 100;
    struct Case {
        int painted;
        bool slow;
    } cases[] = {{14, true}, {16, false}, {30, false}};
    for (const Case& c : cases) {
        MVplayback p;
        p.imageRate = 30;
        p.playing = 1;
        __mvPB_InitInstrument(&p, 1000, ticks);
        int reported = 0;
        // Spreads the paints evenly inside one second of 100 ticks; even with 30 paints the last
        // falls at tick 96, before the measuring interval is over.
        for (int i = 0; i < c.painted; ++i)
            reported += __mvPB_UpdateInstrument(&p, 1000 + i * ticks / c.painted, ticks, 0.5);
        // One tick past the second, this call closes the interval and yields the verdict. It must
        // not inflate the rate, which reads exactly 14 after 15 calls.
        reported += __mvPB_UpdateInstrument(&p, 1000 + ticks + 1, ticks, 0.5);
        EXPECT_EQ(reported, c.slow ? 1 : 0) << c.painted << " frames a second";
        EXPECT_EQ(p.achievedRate, double(c.painted)) << c.painted;
    }
    // The interval is long enough to hold at least one frame, in whole seconds and never under one
    // in these cases. 0.8 x 0.5 is a frame every 2.5 s, giving 3; 10 x 0.05 is one every 2 s,
    // giving 2.
    struct Interval {
        double rate, speed;
        int seconds;
    } intervals[] = {{0.8, 0.5, 3}, {10, 4.0, 1}, {10, 0.05, 2}, {30, 1, 1}};
    for (const Interval& i : intervals)
        EXPECT_EQ(__mvPB_CheckIntervalFor(i.rate, i.speed), i.seconds) << i.rate << " x " << i.speed;
}

// The target is frame 40 of 0 to 99. Key frame 30 wins over 60 by distance, and a tie between 30
// and 50 goes to the later one. Keys 40 frames away on both sides are too far, so the target
// itself is kept, as it is with no keys at all.
TEST(PlaybackSteps, ScrubLandsOnTheNearestKeyFrame)
{
    struct Case {
        std::set<int> keys;
        int result;
    } cases[] = {{{0, 30, 60}, 30}, {{30, 50}, 50}, {{0, 80}, 40}, {{}, 40}};
    for (Case& c : cases) {
        // Captures nothing, so it can serve as a plain callback; the key set travels through the
        // void pointer instead.
        auto isKey = [](void* keys, int f) { return static_cast<std::set<int>*>(keys)->count(f) > 0; };
        EXPECT_EQ(__mvPB_NearestKeyFrame(40, 99, isKey, &c.keys), c.result);
    }
}

TEST(PlaybackSteps, ViewSizeGivesZoomAndOrigin)
{
    struct Case {
        int width, height;
        double zoom;
        int zoomedWidth, zoomedHeight, dx, dy;
    } cases[] = {{320, 240, 0.5, 320, 240, 0, 0}, {640, 240, 0.5, 320, 240, 160, 0},
                 {640, 960, 1.0, 640, 480, 0, 240}};
    for (const Case& c : cases) {
        // The zoom is the smaller of the two ratios, so the whole picture fits: a 640 x 240 view
        // of a 640 x 480 picture gives 1.0 and 0.5, hence 0.5.
        double zoom = __mvPBapi_CalcZoom(c.width, c.height, 640, 480);
        EXPECT_EQ(zoom, c.zoom);
        MVplayback p;
        p.viewWidth = uint16_t(c.width);
        p.viewHeight = uint16_t(c.height);
        p.zoomedWidth = uint16_t(640 * zoom);
        p.zoomedHeight = uint16_t(480 * zoom);
        EXPECT_EQ(p.zoomedWidth, c.zoomedWidth);
        int ox = 0, oy = 0;
        // The picture is centred in the view, and half the spare space is added to the given
        // origin. For the 640 x 240 view that is (640 - 320) / 2 = 160 across and nothing down.
        __mvPBapi_CalcActualOrigin(&p, 10, 20, &ox, &oy);
        EXPECT_EQ(ox, 10 + c.dx) << c.width << "x" << c.height;
        EXPECT_EQ(oy, 20 + c.dy) << c.width << "x" << c.height;
    }
}

TEST(PlaybackSteps, AudioQueueAndDeviceRates)
{
    // For two channels, a small request is raised to 8000 and a huge one is cut to 262000.
    EXPECT_EQ(__mvPB_QueueSize(2, 1470), 8000);
    EXPECT_EQ(__mvPB_QueueSize(2, 300000), 262000);
    EXPECT_EQ(__mvPB_QueueSize(1, 5000), 5002);
    // The nearest supported rate wins: 46009 is 1909 from 44100 but 1991 from 48000. Requests
    // below the range get the lowest rate, 8000.
    struct Snap {
        double wanted;
        int device;
    } snaps[] = {{48000, 48000}, {46009, 44100}, {44100, 44100}, {22254, 22050}, {18783, 16000},
                 {11025, 11025}, {9391, 8000}, {100, 8000}};
    for (const Snap& s : snaps) EXPECT_EQ(__mvPB_SnapDeviceRate(s.wanted), s.device) << s.wanted;
    AudioSettings::reset();
    AudioSettings::setParam(AL_OUTPUT_RATE, 44100);
    // A wanted rate within 5% of the device's 44100 is rendered as it is, both limits included:
    // 41895 and 46305 pass, while 46306 falls back to 44100.
    struct Rate {
        double wanted, rendered;
    } rates[] = {{44000, 44000}, {22050, 44100}, {46305, 46305}, {46306, 44100}, {41895, 41895}};
    for (const Rate& r : rates) EXPECT_EQ(__mvPB_GetOutputRate(r.wanted), r.rendered) << r.wanted;
    // Output following the input takes the input rate.
    AudioSettings::setParam(AL_OUTPUT_RATE, AL_RATE_INPUTRATE);
    // 22050 is far outside 5% of 32000, so the result shows which device rate was consulted.
    AudioSettings::setParam(AL_INPUT_RATE, 32000);
    EXPECT_EQ(__mvPB_GetOutputRate(22050), 32000);
    AudioSettings::reset();
}

}  // namespace
