// The monitor option end to end: rewrites of the data file while the user
// works re-read it once, after the quiet period; a change that comes due
// while the window's load waits for the user waits for that load; a copy
// whose build the user cancels leaves both windows; re-reads leave memory
// where it was.
#include <gtest/gtest.h>

#include <malloc.h>

#include <chrono>
#include <string>
#include <vector>

#include <Inventor/Xt/viewers/SoXtExaminerViewer.h>
#include <Xm/MessageB.h>
#include <Vk/VkErrorDialog.h>
#include <Vk/VkMsgApp.h>
#include <Vk/VkQuestionDialog.h>

#include "terrov/app/AppHolder.h"
#include "terrov/parser/Parser.h"
#include "terrov/viewer/TerrovViewer.h"
#include "tests/terrov/support/TerrovTestSupport.h"

using namespace terrovtest;

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using Clock = std::chrono::steady_clock;

const char* kView = "color c, colors \"red\" \"blue\", scale 0 10;";

double secondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// What happens on timers while the window waits in its nested loops:
// pointer motion over the map for a while, rewrites at given times.
struct Script {
    Widget area;
    MapDir* map;
    Clock::time_point start, lastMotion;
    double motionSeconds;
    std::vector<double> rewriteAt;  // seconds from the start
    unsigned rewrites = 0;
    int step = 0;
    XtIntervalId timer = 0;
    ~Script()
    {
        if (timer) XtRemoveTimeOut(timer);
    }
};

void tick(XtPointer data, XtIntervalId*)
{
    Script* script = static_cast<Script*>(data);
    script->timer = 0;
    const double now = secondsBetween(script->start, Clock::now());
    if (script->rewrites < script->rewriteAt.size() && now >= script->rewriteAt[script->rewrites]) {
        // Region 0 turns from red to blue; alternately in place and by rename.
        script->map->writeData({1, 2}, {10, 10}, script->rewrites % 2 == 1);
        script->rewrites++;
    }
    if (now < script->motionSeconds) {
        ovktest::pointerToRaw(script->area, 40 + (script->step++ % 2) * 200, 100);
        script->lastMotion = Clock::now();
    }
    if (now < script->motionSeconds || script->rewrites < script->rewriteAt.size())
        script->timer = XtAppAddTimeOut(ovktest::app()->appContext(), 100, tick, script);
}

// Bytes the program holds: the sanitizer's allocator counts them when it
// replaces malloc.
size_t allocatedBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

}  // namespace

TEST(Monitor, RewritesWhileThePointerMovesReReadOnceAfterItStops)
{
    GridMap grid;
    grid.c = {0, 10};
    MapDir map(grid);
    AppHolder* holder = newHolder();
    ASSERT_TRUE(holder->parseFile(
        map.config("watched.terrov", kView, "options monitor \"regions.data\" 2;").c_str()));
    TerrovViewer* viewer = viewerOf(holder);
    ASSERT_TRUE(waitForFrame(viewer->examinerViewer(), 0));
    EXPECT_GT(red(mapPixel(viewer->examinerViewer(), 0.3, 0.5)), 100);
    ASSERT_EQ(viewer->buildCount(), 1u);
    ovktest::runFor(1500);  // the watch's first events

    Script script{viewer->examinerViewer()->getRenderAreaWidget(), &map, Clock::now(), Clock::now(),
                  6.0, {0.5, 2.0, 3.5}};
    tick(&script, nullptr);
    ASSERT_TRUE(ovktest::runUntil([&] { return viewer->buildCount() > 1; }, 30000));
    const Clock::time_point reread = Clock::now();
    EXPECT_EQ(script.rewrites, 3u);
    EXPECT_GE(secondsBetween(script.lastMotion, reread), 2.0);
    EXPECT_LE(secondsBetween(script.lastMotion, reread), 4.5);
    ASSERT_TRUE(waitForNextFrame(viewer->examinerViewer()));
    ovktest::runFor(3000);
    EXPECT_EQ(viewer->buildCount(), 2u);
    // The new values show: region 0 is blue now.
    const unsigned long left = mapPixel(viewer->examinerViewer(), 0.3, 0.5);
    EXPECT_GT(blue(left), 100);
    EXPECT_LT(red(left), 30);
    delete holder;
}

// Answers the object-limit questions of a load: at the first, rewrites the
// data file and waits long enough for the change to come due, then agrees;
// agrees to the next one too.
struct Asker {
    MapDir* map;
    AppHolder* holder;
    int phase = 0;  // 0 first question awaited, 1 rewritten, 2 first answered, 3 done
    Clock::time_point rewrote;
    int buildsWhileAsked = -1;
};

void askerTick(XtPointer data, XtIntervalId*)
{
    Asker* a = static_cast<Asker*>(data);
    VkQuestionDialog* dialog = getTheQuestionDialog();
    Widget box = dialog->lastPosted();
    const bool asked = dialog->isPosted() && box && ovktest::isViewable(box);
    if (a->phase == 0 && asked) {
        a->map->writeData({1, 2}, {10, 10});
        a->rewrote = Clock::now();
        a->phase = 1;
    } else if (a->phase == 1 && secondsBetween(a->rewrote, Clock::now()) > 4.0) {
        TerrovViewer* viewer = dynamic_cast<TerrovViewer*>(a->holder->madeChild());
        a->buildsWhileAsked = viewer ? int(viewer->buildCount()) : -1;
        ovktest::clickWidget(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON));
        a->phase = 2;
    } else if (a->phase == 2 && asked) {
        ovktest::clickWidget(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON));
        a->phase = 3;
    }
    if (a->phase < 3) XtAppAddTimeOut(ovktest::app()->appContext(), 50, askerTick, a);
}

TEST(Monitor, ChangeDuringAQuestionOfTheLoadWaitsForTheLoad)
{
    GridMap grid;
    grid.nFine = 800;
    grid.columns = 40;
    MapDir map(grid);
    AppHolder* holder = newHolder();
    Asker asker{&map, holder, 0, Clock::now(), -1};
    askerTick(&asker, nullptr);
    ASSERT_TRUE(holder->parseFile(
        map.config("asked.terrov", kView, "options monitor \"regions.data\";").c_str()));
    // No re-read inside the waiting load; one after it.
    EXPECT_EQ(asker.buildsWhileAsked, 1);
    EXPECT_EQ(asker.phase, 3);
    TerrovViewer* viewer = viewerOf(holder);
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->buildCount(), 2u);
    delete holder;
}

TEST(Monitor, CopyWhoseBuildIsCancelledLeavesBothWindows)
{
    GridMap grid;
    grid.nFine = 800;
    grid.columns = 40;
    MapDir map(grid);
    AppHolder* holder = newHolder();
    answerWhenPosted(getTheQuestionDialog(), true);
    ASSERT_TRUE(holder->parseFile(map.config("big.terrov", kView).c_str()));
    getTheErrorDialog()->unpost();
    // The load's last busy level ends when the event loop is next idle,
    // which the test's loop never is: without this the count read here
    // depends on whether the copy's question found the loop idle.
    ASSERT_TRUE(ovktest::runUntil([] {
        runIdleWork();
        return ovktest::app()->busyCount() == 0;
    }));
    const int busy = ovktest::app()->busyCount();
    answerWhenPosted(getTheQuestionDialog(), false);
    chooseMenuItem(holder, "filePane2", "copyOtherButton");
    ASSERT_TRUE(ovktest::runUntil([] { return getTheErrorDialog()->isPosted(); }));
    EXPECT_NE(std::string(getTheErrorDialog()->lastMessage()).find("Consider adding 'map level"),
              std::string::npos);
    getTheErrorDialog()->unpost();
    std::vector<AppHolder*> holders;
    for (VkSimpleWindow* window : ovktest::app()->windows())
        if (AppHolder* h = dynamic_cast<AppHolder*>(window)) holders.push_back(h);
    ASSERT_EQ(holders.size(), 2u);
    EXPECT_TRUE(viewerOf(holders[0]));
    EXPECT_FALSE(viewerOf(holders[1]));
    runIdleWork();
    EXPECT_EQ(ovktest::app()->busyCount(), busy);  // the abandoned build's levels unwound
    delete holders[1];
    delete holders[0];
}

TEST(Monitor, ReReadsLeaveMemoryFlat)
{
    MapDir map{GridMap()};
    AppHolder* holder = newHolder();
    ASSERT_TRUE(holder->parseFile(map.config("reread.terrov", kView).c_str()));
    TerrovViewer* viewer = viewerOf(holder);
    auto reread = [&](int i) {
        map.writeData({1.0 + i, 2}, {double(i % 10), 5});
        holder->parser()->rereadData();
        waitForNextFrame(viewer->examinerViewer());
    };
    for (int i = 0; i < 5; i++) reread(i);
    const size_t before = allocatedBytes();
    for (int i = 0; i < 20; i++) reread(i);
    const size_t after = allocatedBytes();
    EXPECT_EQ(viewer->buildCount(), 26u);
    EXPECT_LT(after, before + 256 * 1024) << before << " -> " << after;
    delete holder;
}
