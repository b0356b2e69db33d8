// The quiet-period time-out, the busy state that ends when the loop is
// idle, and background commands.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include <Vk/VkMsgApp.h>

#include "terrov/ui/TerrovUtils.h"
#include "tests/terrov/support/TerrovTestSupport.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Ran {
    int calls = 0;
    Clock::time_point when;
};

void record(void* clientData, unsigned long*)
{
    Ran* ran = static_cast<Ran*>(clientData);
    ran->calls++;
    ran->when = Clock::now();
}

bool exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

}  // namespace

TEST(NoEventTimeOut, QuietPeriodIsCountedInSlices)
{
    struct Case {
        unsigned long ms;
        unsigned nSlices, sliceMs;
    };
    const Case cases[] = {{10000, 2, 5000}, {60000, 12, 5000}, {12000, 2, 6000},
                          {1000, 2, 500},   {1, 2, 1},         {15001, 3, 5001}};
    for (const Case& c : cases) {
        unsigned nSlices, sliceMs;
        noEventTimeOutSlices(c.ms, &nSlices, &sliceMs);
        EXPECT_EQ(nSlices, c.nSlices) << c.ms;
        EXPECT_EQ(sliceMs, c.sliceMs) << c.ms;
    }
}

// Moves the pointer every 100 ms for 3 s, from a timer: the time-out's
// nested loop runs timers while it waits.
struct Motion {
    Widget widget;
    Clock::time_point start, last;
    int step = 0;
    XtIntervalId timer = 0;
    ~Motion()
    {
        if (timer) XtRemoveTimeOut(timer);
    }
};

void move(XtPointer data, XtIntervalId*)
{
    Motion* motion = static_cast<Motion*>(data);
    motion->timer = 0;
    if (secondsSince(motion->start) >= 3.0) return;
    ovktest::pointerToRaw(motion->widget, 20 + (motion->step++ % 2) * 100, 50);
    motion->last = Clock::now();
    motion->timer = XtAppAddTimeOut(ovktest::app()->appContext(), 100, move, motion);
}

void ignoreEvent(Widget, XtPointer, XEvent*, Boolean*) {}

TEST(NoEventTimeOut, RunsOnlyAfterPointerMotionHasStopped)
{
    terrovtest::init();
    ovktest::Harness harness("quiet", 300, 200);
    // The form takes motion events, as the map's window does.
    XtAddEventHandler(harness.form(), PointerMotionMask, False, ignoreEvent, nullptr);
    harness.show();
    Ran ran;
    Motion motion{harness.form(), Clock::now(), Clock::now()};
    move(&motion, nullptr);
    addNoEventTimeOut(ovktest::app()->appContext(), 2000, record, &ran);
    ASSERT_TRUE(ovktest::runUntil([&] { return ran.calls > 0; }, 15000));
    EXPECT_GE(secondsSince(motion.start), 3.0);
    const double after = std::chrono::duration<double>(ran.when - motion.last).count();
    EXPECT_GE(after, 2.0);
    EXPECT_LE(after, 3.3);
    ovktest::runFor(200);
    EXPECT_EQ(ran.calls, 1);
}

TEST(NoEventTimeOut, RemovedBeforeItRanIsNeverCalled)
{
    terrovtest::init();
    Ran ran;
    unsigned long id = addNoEventTimeOut(ovktest::app()->appContext(), 100, record, &ran);
    removeNoEventTimeOut(id);
    ovktest::runFor(500);
    EXPECT_EQ(ran.calls, 0);
    // Removed while its quiet period runs: the same.
    id = addNoEventTimeOut(ovktest::app()->appContext(), 400, record, &ran);
    XtAppAddTimeOut(
        ovktest::app()->appContext(), 100,
        [](XtPointer data, XtIntervalId*) { removeNoEventTimeOut(*static_cast<unsigned long*>(data)); },
        &id);
    ovktest::runFor(800);
    EXPECT_EQ(ran.calls, 0);
}

TEST(BusyUntilIdle, EndsWhenTheLoopIsIdle)
{
    terrovtest::init();
    VkMsgApp* app = ovktest::app();
    ASSERT_EQ(app->busyCount(), 0);
    busyUntilIdle("working", nullptr);
    EXPECT_EQ(app->busyCount(), 1);
    // The loop waits as the application's does: with nothing to do it runs
    // its work procedures, then the timer ends the wait.
    ovktest::runFor(50);
    XtAppAddTimeOut(app->appContext(), 200, [](XtPointer, XtIntervalId*) {}, nullptr);
    XtAppProcessEvent(app->appContext(), XtIMAll);
    EXPECT_EQ(app->busyCount(), 0);
}

TEST(ExecuteCommand, RunsInTheBackground)
{
    terrovtest::init();
    const std::string dir = ovktest::makeTempDir();
    const std::string marker = dir + "/marker";
    const Clock::time_point start = Clock::now();
    executeCommand(("sleep 2 && touch '" + marker + "'").c_str());
    EXPECT_LT(secondsSince(start), 1.5);
    EXPECT_FALSE(exists(marker));
    EXPECT_TRUE(ovktest::runUntil([&] { return exists(marker); }, 15000));

    // One that ends in '&' runs as it is; an empty one runs nothing.
    const std::string second = dir + "/second";
    executeCommand(("touch '" + second + "' &").c_str());
    executeCommand("");
    EXPECT_TRUE(ovktest::runUntil([&] { return exists(second); }, 15000));
    unlink(marker.c_str());
    unlink(second.c_str());
    rmdir(dir.c_str());
}
