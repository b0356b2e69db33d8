// The drawn path and its animation without widgets: a recording owner
// stands in for the form and the clock is passed in, so ticks run at
// chosen intervals.
#include <gtest/gtest.h>

#include <X11/X.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "lib/ovk/twoslider/OvkSliderPath.h"
#include "lib/ovk/twoslider/OvkSliderPathHost.h"

namespace {

// The length of a diagonal step between neighbouring grid points.
const float kSqrt2 = std::sqrt(2.0f);
constexpr OvkSliderPath::Microseconds kMs = 1000;

// Keeps a single path scale value that the path both reads and sets, so a test places the scale by
// writing to scale before a call. The timer is a mere flag: no tick happens unless the test makes
// one.
class RecordingHost : public OvkSliderPathHost {
public:
    void pathWarning(const char* key) override { warnings.push_back(key); }
    int pathScaleValue() override { return scale; }
    void setPathScaleValue(int value) override { scale = value; }
    void setTransportStopped() override { ++stops; }
    void followPath(float x, float y) override { follows.emplace_back(x, y); }
    void redrawPath() override { ++redraws; }
    void scheduleAnimation(bool on) override { timer = on; }

    std::vector<std::string> warnings;
    int scale = 0;
    int stops = 0;
    std::vector<std::pair<float, float>> follows;
    int redraws = 0;
    bool timer = false;
};

class SliderPathTest : public ::testing::Test {
protected:
    SliderPathTest() : path(&host) { path.setGrid(21, 21); }

    // A button-1 drag through the given grid points.
    void drag(std::initializer_list<std::pair<int, int>> points)
    {
        // The first point is a press, which begins a new path and drops the old one; the others
        // are motions that extend it. The list must hold at least one point.
        auto it = points.begin();
        path.handleInput(ButtonPress, 1, it->first, it->second);
        for (++it; it != points.end(); ++it) path.handleInput(MotionNotify, 1, it->first, it->second);
    }
    void expectPoints(const std::vector<std::pair<float, float>>& points)
    {
        ASSERT_EQ(path.numPoints(), static_cast<int>(points.size()));
        for (size_t i = 0; i < points.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(path.x(static_cast<int>(i)), points[i].first);
            EXPECT_EQ(path.y(static_cast<int>(i)), points[i].second);
        }
    }
    // Ticks every ms milliseconds until the animation stops (or n ticks).
    int runTicks(int ms, int n = 10000)
    {
        // The clock moves before the tick, so the path sees the full interval since play or since
        // the last tick, and it runs on from one call to the next. The limit n keeps a run that
        // fails to stop from hanging the test.
        int ticks = 0;
        while (path.isRunning() && ticks < n) {
            clock += ms * kMs;
            path.tick(clock);
            ++ticks;
        }
        return ticks;
    }

    // The path holds a pointer to the host, so the host is declared first: it is then constructed
    // before the path and destroyed after it.
    RecordingHost host;
    OvkSliderPath path;
    OvkSliderPath::Microseconds clock = 1000000 * kMs;
};

TEST_F(SliderPathTest, ADragAddsTheGridPointsOnItsLineWithTheirDistances)
{
    // The longer side, x, sets three steps, and y is rounded at each: 1/3 gives 0, 2/3 gives 1.
    // The middle step is thus a diagonal of length 1.41 between two straight ones of length 1.
    drag({{0, 0}, {3, 1}});
    expectPoints({{0, 0}, {1, 0}, {2, 1}, {3, 1}});
    EXPECT_FLOAT_EQ(path.distanceTo(0), 0.0f);
    EXPECT_FLOAT_EQ(path.distanceTo(1), 1.0f);
    EXPECT_FLOAT_EQ(path.distanceTo(2), 1.0f + kSqrt2);
    EXPECT_FLOAT_EQ(path.distanceTo(3), 2.0f + kSqrt2);
    EXPECT_EQ(path.currentPoint(), 3);
    EXPECT_EQ(path.lastX(), 3.0f);
    EXPECT_EQ(path.lastY(), 1.0f);
    EXPECT_EQ(host.scale, 1000);
    EXPECT_EQ(path.lastPathScaleValue(), -1);

    // Steeper than the diagonal: one point per step along y.
    drag({{5, 5}, {6, 8}});
    expectPoints({{5, 5}, {5, 6}, {6, 7}, {6, 8}});
    EXPECT_EQ(host.scale, 1000);
    // A new press starts again, and puts the path scale at 0.
    path.handleInput(ButtonPress, 1, 2, 2);
    expectPoints({{2, 2}});
    EXPECT_EQ(host.scale, 0);
}

TEST_F(SliderPathTest, OnlyLongEnoughButtonOneMotionsAndButtonTwoPressesExtend)
{
    // max1 240: moves shorter than 2 grid units add nothing.
    path.setGrid(241, 241);
    struct Case {
        int eventType, detail, x, y;
        int pointsAfter;
    };
    path.handleInput(ButtonPress, 1, 10, 10);
    // The rows build on each other. The first four leave the single point at 10,10; the fifth ends
    // at 12,10, so button 2 at 12,14 adds the four points between y 11 and y 14.
    const Case cases[] = {
        {MotionNotify, 1, 11, 11, 1},   // 1.41 units: too short
        {MotionNotify, 0, 20, 10, 1},   // motion without button 1
        {ButtonPress, 3, 20, 10, 1},    // button 3 does not draw
        {ButtonRelease, 1, 20, 10, 1},  // nor does a release
        {MotionNotify, 1, 12, 10, 3},   // 2 units: two points
        {ButtonPress, 2, 12, 14, 7},    // button 2 away from the last point
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointsAfter);
        path.handleInput(c.eventType, c.detail, c.x, c.y);
        EXPECT_EQ(path.numPoints(), c.pointsAfter);
    }
    EXPECT_EQ(path.x(6), 12.0f);
    EXPECT_EQ(path.y(6), 14.0f);
    // Button 2 extends nothing without a path.
    OvkSliderPath empty(&host);
    empty.setGrid(21, 21);
    empty.handleInput(ButtonPress, 2, 5, 5);
    EXPECT_EQ(empty.numPoints(), 0);
}

TEST_F(SliderPathTest, LongPathsGrowTheArrays)
{
    path.setGrid(400, 1);
    drag({{0, 0}, {350, 0}});
    ASSERT_EQ(path.numPoints(), 351);
    EXPECT_EQ(path.x(350), 350.0f);
    EXPECT_FLOAT_EQ(path.distanceTo(350), 350.0f);
    // Growing by hand must carry the points over and leave their number alone; the larger room
    // does not count as points.
    EXPECT_TRUE(path.expandCoordsArrays(1000));
    EXPECT_EQ(path.numPoints(), 351);
    EXPECT_EQ(path.x(200), 200.0f);
}

TEST_F(SliderPathTest, LocateFindsThePositionForwardAndReverse)
{
    drag({{0, 0}, {3, 1}});
    const float d2 = 1.0f + kSqrt2;
    struct Case {
        float along;
        bool reverse;
        int current;
        float x, y, t;
    };
    const float r = 1.0f / kSqrt2;
    // Forwards, the current point is the one at or before the position, and t is the share of the
    // segment covered from it. In reverse it is the one at or after, and t counts back from it.
    // For 2.0 in reverse that is point 2 at 2.414: the gap of 0.414 over a segment of 1.414 gives
    // t 0.293, hence x 1.707 and y 0.707. Exactly on a point, t is 0 both ways.
    const Case cases[] = {
        {0.0f, false, 0, 0.0f, 0.0f, 0.0f},
        {0.5f, false, 0, 0.5f, 0.0f, 0.5f},
        {1.0f, false, 1, 1.0f, 0.0f, 0.0f},
        {1.0f + kSqrt2 / 2, false, 1, 1.5f, 0.5f, 0.5f},
        {d2 + 1.0f, false, 3, 3.0f, 1.0f, 0.0f},
        {0.5f, true, 1, 0.5f, 0.0f, 0.5f},
        {1.0f, true, 1, 1.0f, 0.0f, 0.0f},
        {2.0f, true, 2, 2.0f - (1.0f - r), 1.0f - (1.0f - r), 1.0f - r},
        {d2 + 1.0f, true, 3, 3.0f, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.along << (c.reverse ? " reverse" : ""));
        float t = path.locate(c.along, c.reverse);
        EXPECT_EQ(path.currentPoint(), c.current);
        EXPECT_NEAR(path.lastX(), c.x, 1e-5);
        EXPECT_NEAR(path.lastY(), c.y, 1e-5);
        EXPECT_NEAR(t, c.t, 1e-5);
    }
}

TEST_F(SliderPathTest, PlayFromTheEndStartsAtTheFirstPointAndReverseFromZeroAtTheLast)
{
    drag({{0, 0}, {4, 0}});
    // With the scale at its end a forward run would have no way left to go, so play starts over.
    // The reverse further down does the same from the other end.
    host.scale = 1000;
    path.play(clock);
    EXPECT_TRUE(path.isRunning());
    EXPECT_TRUE(host.timer);
    EXPECT_EQ(host.scale, 0);
    EXPECT_EQ(path.currentPoint(), 0);
    EXPECT_EQ(path.lastX(), 0.0f);
    EXPECT_TRUE(path.playsForward());

    // Running to the end: the sliders follow in path order, the transport
    // is stopped, the timer too, the path scale ends at 1000.
    host.follows.clear();
    runTicks(50);
    EXPECT_FALSE(path.isRunning());
    EXPECT_FALSE(host.timer);
    EXPECT_EQ(host.stops, 1);
    EXPECT_EQ(host.scale, 1000);
    ASSERT_FALSE(host.follows.empty());
    for (size_t i = 1; i < host.follows.size(); ++i) EXPECT_GE(host.follows[i].first, host.follows[i - 1].first);
    EXPECT_EQ(host.follows.back(), std::make_pair(4.0f, 0.0f));

    host.scale = 0;
    path.reverse(clock);
    EXPECT_TRUE(path.isRunning());
    EXPECT_EQ(host.scale, 1000);
    EXPECT_EQ(path.currentPoint(), 4);
    EXPECT_EQ(path.lastX(), 4.0f);
    EXPECT_FALSE(path.playsForward());
    runTicks(50);
    EXPECT_EQ(host.follows.back(), std::make_pair(0.0f, 0.0f));
    EXPECT_EQ(host.scale, 0);
}

TEST_F(SliderPathTest, PlayStartsWhereThePathScaleStands)
{
    drag({{0, 0}, {4, 0}});
    // 250 of 1000 along a path of 4 units is 1 unit, which is exactly point 1.
    host.scale = 250;  // a quarter of 4 units
    path.play(clock);
    EXPECT_EQ(path.currentPoint(), 1);
    EXPECT_EQ(path.lastX(), 1.0f);
    EXPECT_EQ(path.lastPathScaleValue(), 250);
}

TEST_F(SliderPathTest, StopHalfwayEndsOnTheNearerPoint)
{
    path.setGrid(5, 1);
    path.setSpeed(60);  // 5 x 0.6 / 30 = 0.1 units a tick at 60 ms
    // The targets lie on either side of the middle between points 1 and 2, so one run has to turn
    // back to 1 and the other goes on to 2.
    for (float target : {1.3f, 1.7f}) {
        SCOPED_TRACE(target);
        drag({{0, 0}, {4, 0}});
        host.scale = 0;
        path.play(clock);
        while (path.lastX() < target - 0.05f) runTicks(60, 1);
        ASSERT_NEAR(path.lastX(), target, 0.06);
        // Stop does not halt the run at once. It marks it to end on a point, and the ticks that
        // follow carry it there.
        path.stop();
        EXPECT_TRUE(path.stopsAtPoint());
        runTicks(60);
        EXPECT_FALSE(path.isRunning());
        EXPECT_EQ(path.lastX(), std::round(target));
        EXPECT_EQ(host.follows.back().first, std::round(target));
        EXPECT_FALSE(host.timer);
    }
    // Stop does nothing while stopped.
    path.stop();
    EXPECT_FALSE(path.stopsAtPoint() && path.isRunning());
}

TEST_F(SliderPathTest, FastButtonsDoubleTheSpeedWhileRunningAndPlayResetsIt)
{
    drag({{0, 0}, {20, 0}});
    host.scale = 0;
    path.play(clock);
    // Each press doubles: 1, 2, 4, and then 8 through the reverse button, which changes the speed
    // of a running animation but not its direction. Play and reverse put the factor back to 1, and
    // reverse alone turns the run.
    path.fastForward();
    path.fastForward();
    EXPECT_FLOAT_EQ(path.speedMultiplier(), 4.0f);
    path.fastReverse();
    EXPECT_FLOAT_EQ(path.speedMultiplier(), 8.0f);
    EXPECT_TRUE(path.playsForward());
    path.play(clock);
    EXPECT_FLOAT_EQ(path.speedMultiplier(), 1.0f);
    path.fastForward();
    path.reverse(clock);
    EXPECT_FLOAT_EQ(path.speedMultiplier(), 1.0f);
    EXPECT_FALSE(path.playsForward());
    EXPECT_TRUE(path.isRunning());
}

TEST_F(SliderPathTest, TurningRoundWhileRunningKeepsThePosition)
{
    drag({{0, 0}, {6, 0}});
    host.scale = 0;
    // At speed 100 a tick of 60 ms covers 21 x 1.0 / 30 = 0.7 units, so five ticks reach about
    // 3.5, well between two points.
    path.setSpeed(100);
    path.play(clock);
    runTicks(60, 5);
    float x = path.lastX();
    ASSERT_GT(x, 2.0f);
    path.reverse(clock);
    EXPECT_FALSE(path.stepsForward());
    // Going backwards, the current point is the one behind which the position lies: at 3.5 it is
    // point 4. After turning forward again it is the point just passed, so at 2.8 it is point 2.
    EXPECT_EQ(path.currentPoint(), static_cast<int>(std::floor(x)) + 1);
    runTicks(60, 1);
    EXPECT_LT(path.lastX(), x);
    path.play(clock);
    EXPECT_TRUE(path.stepsForward());
    EXPECT_EQ(path.currentPoint(), static_cast<int>(std::floor(path.lastX())));
    float before = path.lastX();
    runTicks(60, 1);
    EXPECT_GT(path.lastX(), before);
}

TEST_F(SliderPathTest, FastButtonsJumpToTheEndsWhileStopped)
{
    drag({{0, 0}, {3, 1}});
    // While stopped, the button moves straight to the first point and also puts the path scale
    // there. The transport is told to stop, because no run follows that could release its button.
    path.fastReverse();
    EXPECT_EQ(path.currentPoint(), 0);
    EXPECT_EQ(host.follows.back(), std::make_pair(0.0f, 0.0f));
    EXPECT_EQ(host.scale, 0);
    EXPECT_EQ(path.lastPathScaleValue(), 0);
    EXPECT_EQ(host.stops, 1);
    path.fastForward();
    EXPECT_EQ(path.currentPoint(), 3);
    EXPECT_EQ(host.follows.back(), std::make_pair(3.0f, 1.0f));
    EXPECT_EQ(host.scale, 1000);
    EXPECT_FLOAT_EQ(path.distanceAlong(), 2.0f + kSqrt2);
    EXPECT_EQ(host.stops, 2);
    EXPECT_FALSE(path.isRunning());
}

TEST_F(SliderPathTest, StepButtonsWrapAroundTheEnds)
{
    drag({{0, 0}, {3, 1}});
    const float total = 2.0f + kSqrt2;
    struct Step {
        bool forward;
        int point;
    };
    // The drag leaves the last point current, so the first step forward wraps to point 0, and
    // later a step back from 0 wraps to point 3.
    for (Step s : {Step{true, 0}, Step{true, 1}, Step{false, 0}, Step{false, 3}, Step{false, 2}}) {
        SCOPED_TRACE(s.point);
        if (s.forward) {
            path.forwardOne();
        } else {
            path.backOne();
        }
        EXPECT_EQ(path.currentPoint(), s.point);
        EXPECT_EQ(host.follows.back(), std::make_pair(path.x(s.point), path.y(s.point)));
        // The scale shows the distance and not the point number, rounded to the nearest unit:
        // point 1 gives 1 / 3.414, so 293, and point 2 gives 2.414 / 3.414, so 707.
        int expected = static_cast<int>(path.distanceTo(s.point) / total * 1000.0f + 0.5f);
        EXPECT_EQ(host.scale, expected);
        EXPECT_EQ(path.lastPathScaleValue(), expected);
    }
    EXPECT_TRUE(host.warnings.empty());
}

TEST_F(SliderPathTest, TicksStepByTheTimeSinceTheLastTick)
{
    path.setGrid(101, 1);
    path.setSpeed(30);  // nominal step 101 x 0.3 / 30 = 1.01 units
    drag({{0, 0}, {100, 0}});
    host.scale = 0;
    path.play(clock);
    const float nominal = 101.0f * 0.3f / 30.0f;
    struct Case {
        int ms;
        float factor;
    };
    // The factor is relative to the nominal tick of 60 ms. Both 300 and 1000 ms give 4, so a long
    // delay cannot throw the sliders far along the path, while 9 ms gives no movement yet leaves
    // the run going. The five ticks cover about 9.9 of 100 units, so the end does not interfere.
    for (Case c : {Case{50, 0.8f}, Case{60, 1.0f}, Case{300, 4.0f}, Case{1000, 4.0f}, Case{9, 0.0f}}) {
        SCOPED_TRACE(c.ms);
        float before = path.distanceAlong();
        runTicks(c.ms, 1);
        EXPECT_NEAR(path.distanceAlong() - before, c.factor * nominal, 1e-3);
        EXPECT_TRUE(path.isRunning());
    }
}

TEST_F(SliderPathTest, AnimationNeedsTwoPoints)
{
    path.handleInput(ButtonPress, 1, 4, 4);
    // The count is taken after the press, so the two stops can be put down to play and reverse
    // alone.
    int stops = host.stops;
    path.play(clock);
    path.reverse(clock);
    EXPECT_EQ(host.warnings, std::vector<std::string>(2, "animateNeedsPoints"));
    EXPECT_EQ(host.stops, stops + 2);
    EXPECT_FALSE(path.isRunning());
    // The other buttons warn without touching the transport.
    path.fastForward();
    path.fastReverse();
    path.forwardOne();
    path.backOne();
    EXPECT_EQ(host.warnings, std::vector<std::string>(6, "animateNeedsPoints"));
    EXPECT_EQ(host.stops, stops + 2);
    EXPECT_EQ(path.currentPoint(), 0);
}

TEST_F(SliderPathTest, PathScaleWithoutAPathWarnsOnceInFiveWholeSeconds)
{
    const OvkSliderPath::Microseconds second = 1000000;
    struct Case {
        OvkSliderPath::Microseconds at;
        size_t warnings;
    };
    // Times are cut to whole seconds before they are compared. From second 100, 105.999 counts as
    // 105 and the difference of 5 is too small; 106 gives 6 and posts. That warning starts a new
    // wait, so the next comes at 112.
    const Case cases[] = {
        {100 * second + 900 * kMs, 1},  // first time: posted (second 100)
        {101 * second, 1},
        {105 * second + 999 * kMs, 1},  // 5 whole seconds later: not more than 5
        {106 * second, 2},              // 6
        {106 * second + 1, 2},
        {112 * second, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        // Set as if the user had dragged the scale. It must go back to 0 even when the warning is
        // held back.
        host.scale = 300;
        path.pathScaleMoved(300, false, c.at);
        EXPECT_EQ(host.warnings.size(), c.warnings);
        EXPECT_EQ(host.scale, 0);
    }
    EXPECT_EQ(host.warnings.back(), "pathNeedsPoints");
}

TEST_F(SliderPathTest, PathScaleDragsAlongThePathAndSnapsOnRelease)
{
    drag({{0, 0}, {4, 0}});
    path.pathScaleMoved(400, false, clock);  // 1.6 units
    EXPECT_NEAR(host.follows.back().first, 1.6f, 1e-5);
    EXPECT_EQ(path.currentPoint(), 1);
    EXPECT_EQ(path.lastPathScaleValue(), 400);
    // On release the nearer point wins: 1.6 goes to point 2 and 1.4 to point 1. The scale is then
    // set to that point's own distance, 500 and 250, and not left where it was dropped.
    path.pathScaleMoved(400, true, clock);
    EXPECT_EQ(host.follows.back(), std::make_pair(2.0f, 0.0f));
    EXPECT_EQ(path.currentPoint(), 2);
    EXPECT_EQ(host.scale, 500);
    EXPECT_EQ(path.lastPathScaleValue(), 500);
    path.pathScaleMoved(350, true, clock);  // 1.4 units: back to point 1
    EXPECT_EQ(host.follows.back(), std::make_pair(1.0f, 0.0f));
    EXPECT_EQ(host.scale, 250);
    // Ignored while running.
    path.play(clock);
    // Counted after play, which may itself move the sliders, so the comparison covers the ignored
    // scale move alone.
    size_t follows = host.follows.size();
    path.pathScaleMoved(900, true, clock);
    EXPECT_EQ(host.follows.size(), follows);
}

TEST_F(SliderPathTest, InputStopsARunningAnimation)
{
    drag({{0, 0}, {4, 0}});
    host.scale = 0;
    path.play(clock);
    ASSERT_TRUE(path.isRunning());
    // A key press draws nothing, yet it still ends the run. The path keeps its five points, so it
    // could be played again; clear is what removes them.
    path.handleInput(KeyPress, 0, 2, 2);
    EXPECT_FALSE(path.isRunning());
    EXPECT_FALSE(host.timer);
    EXPECT_EQ(host.stops, 1);
    EXPECT_EQ(path.numPoints(), 5);
    path.clear();
    EXPECT_EQ(path.numPoints(), 0);
}

}  // namespace
