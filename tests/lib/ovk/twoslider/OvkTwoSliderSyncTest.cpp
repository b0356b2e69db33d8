// Slider forms kept in step through desktop notices: between forms of one
// process, with notices made here as another process would send them, and
// with peer processes (this binary started again) driven by the real pointer.
#include <gtest/gtest.h>

#include <Xm/Scale.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "Vk/VkMsgApp.h"
#include "Vk/VkMsgClient.h"
#include "Vk/VkMsgService.h"
#include "lib/ovk/transport/AvTransport.h"
#include "lib/ovk/twoslider/OvkComplexTwoSliderForm.h"
#include "lib/ovk/twoslider/OvkSyncNotice.h"
#include "tests/lib/ovk/OvkTestSupport.h"
#include "tests/lib/ovk/twoslider/TwoSliderTestSupport.h"

using namespace ovktest;

namespace {

VkMsgClient* client() { return app()->messageClient(); }

// Every "SyncTerrovSliders" notice this process receives, read as the forms
// read it.
class NoticeLog {
public:
    NoticeLog()
    {
        _pattern = client()->addAction(OvkSyncNotice::syncName, record, this);
        theMessageService->updatePatterns();
    }
    ~NoticeLog() { client()->removeAction(_pattern); }
    int countFrom(int32_t pid) const
    {
        int n = 0;
        for (const OvkSyncNotice& s : notices) n += s.processId == pid;
        return n;
    }
    std::vector<OvkSyncNotice> notices;

private:
    static Boolean record(void* data, VkMsgFacilityReason, VkMsgMessage, char*, int argc, VkMsgArg* argv)
    {
        OvkSyncNotice n;
        if (n.readSync(argc, argv)) static_cast<NoticeLog*>(data)->notices.push_back(n);
        return False;
    }
    VkMsgPattern _pattern;
};

// Sends a notice as the form formId of process pid would.
void sendAs(int32_t pid, uint32_t formId, float p1, float p2)
{
    OvkSyncNotice n;
    n.processId = pid;
    n.formId = formId;
    n.position1 = p1;
    n.position2 = p2;
    n.sendSync(client());
}

// Lets every notice sent so far arrive: one of another name sent to this
// process after them comes after them.
void drainNotices()
{
    int arrived = 0;
    VkMsgClientAction count = [](void* data, VkMsgFacilityReason, VkMsgMessage, char*, int, VkMsgArg*) {
        ++*static_cast<int*>(data);
        return Boolean(False);
    };
    VkMsgPattern pattern = client()->addAction("OvkTestDrain", count, &arrived);
    theMessageService->updatePatterns();
    client()->composeBegin();
    client()->sendNotice("OvkTestDrain");
    EXPECT_TRUE(runUntil([&] { return arrived > 0; }, 10000));
    client()->removeAction(pattern);
    runFor(20);
}

int scaleValue(Widget scale)
{
    int v = 0;
    XmScaleGetValue(scale, &v);
    return v;
}

// Each test starts with no notice of an earlier one still on its way.
class TwoSliderSync : public ::testing::Test {
protected:
    void SetUp() override { drainNotices(); }
};

}  // namespace

TEST_F(TwoSliderSync, FormsOfOneProcessAreToldApartAndDoNotEcho)
{
    SliderWindow a(2, {5, 5}), b(2, {5, 5});
    SliderReceiver ra, rb;
    ra.listen(a.form());
    rb.listen(b.form());
    a.form()->enableSyncTerrovSliders(True);
    b.form()->enableSyncTerrovSliders(True);
    ASSERT_NE(a.form()->formId(), b.form()->formId());
    drainNotices();
    ra.records1.clear();
    rb.records1.clear();
    NoticeLog log;

    a.form()->mapXYtoSliderPositions(2.0f, 1.0f);
    ASSERT_TRUE(runUntil([&] { return !rb.records1.empty(); }, 10000));
    drainNotices();
    EXPECT_EQ(ra.records1.size(), 1u);
    ASSERT_EQ(rb.records1.size(), 1u);
    EXPECT_EQ(rb.records1[0][0], 0.5f);
    EXPECT_EQ(rb.records1[0][2], 0.25f);
    EXPECT_EQ(scaleValue(b.form()->sliderScale(1)), 500);
    EXPECT_EQ(scaleValue(b.form()->sliderScale(2)), 250);
    // One notice, from a; b sent none back.
    ASSERT_EQ(log.notices.size(), 1u);
    EXPECT_EQ(log.notices[0].formId, a.form()->formId());
    EXPECT_EQ(log.notices[0].processId, static_cast<int32_t>(getpid()));
}

TEST_F(TwoSliderSync, NoticesThatChangeNothingAreIgnored)
{
    SliderWindow w(2, {5, 5});
    SliderReceiver r;
    r.listen(w.form());
    w.show();
    w.form()->enableSyncTerrovSliders(True);
    w.dragPath({{{1, 1}}, {{3, 1}}});
    ASSERT_EQ(w.form()->path().numPoints(), 3);
    drainNotices();
    r.records1.clear();
    const float* p = w.form()->positions();
    ASSERT_EQ(p[0], 0.75f);

    // Its own notice, and another form's with the positions it has.
    sendAs(static_cast<int32_t>(getpid()), w.form()->formId(), 0.0f, 1.0f);
    sendAs(4242, 7, p[0], p[2]);
    drainNotices();
    EXPECT_TRUE(r.records1.empty());
    EXPECT_EQ(p[0], 0.75f);
    EXPECT_EQ(w.form()->path().numPoints(), 3);
}

TEST_F(TwoSliderSync, ANoticeEndsAnAnimationAndRemovesThePath)
{
    SliderWindow w(2, {21, 21});
    SliderReceiver r;
    r.listen(w.form());
    w.show();
    w.form()->enableSyncTerrovSliders(True);
    w.dragPath({{{0, 10}}, {{20, 10}}});
    AvTransport* transport = w.form()->transport();
    clickWidget(transport->buttonWidget(AvTransport::PlayForward));
    ASSERT_TRUE(runUntil([&] { return w.form()->path().isRunning(); }, 3000));
    sendAs(4242, 7, 0.95f, 0.05f);
    ASSERT_TRUE(runUntil([&] { return !w.form()->path().isRunning(); }, 10000));
    EXPECT_EQ(w.form()->path().numPoints(), 0);
    EXPECT_TRUE(transport->getStopState());
    EXPECT_EQ(scaleValue(w.form()->sliderScale(1)), 950);
    EXPECT_EQ(scaleValue(w.form()->sliderScale(2)), 50);
    EXPECT_EQ(r.records1.back()[0], 0.95f);
    EXPECT_EQ(r.records1.back()[2], 0.05f);
    // The fraction is kept between grid points: 0.43 of 5 points is 430.
    SliderWindow five(1, {5});
    five.form()->enableSyncTerrovSliders(True);
    sendAs(4242, 7, 0.43f, 0.0f);
    ASSERT_TRUE(runUntil([&] { return five.form()->positions()[0] == 0.43f; }, 10000));
    EXPECT_EQ(scaleValue(five.form()->sliderScale(1)), 430);
}

TEST_F(TwoSliderSync, QueriesFromOtherFormsAreAnswered)
{
    SliderWindow w(2, {5, 5});
    w.form()->mapXYtoSliderPositions(1.0f, 3.0f);
    w.form()->enableSyncTerrovSliders(True);
    drainNotices();
    NoticeLog log;
    OvkSyncNotice query;
    query.processId = 4242;
    query.formId = 9;
    query.sendQuery(client());
    ASSERT_TRUE(runUntil([&] { return log.notices.size() == 1; }, 10000));
    EXPECT_EQ(log.notices[0].formId, w.form()->formId());
    EXPECT_EQ(log.notices[0].position1, 0.25f);
    EXPECT_EQ(log.notices[0].position2, 0.75f);
    // Its own query, or one while it is off, is not answered.
    query.processId = static_cast<int32_t>(getpid());
    query.formId = w.form()->formId();
    query.sendQuery(client());
    w.form()->enableSyncTerrovSliders(False);
    query.formId = 9;
    query.sendQuery(client());
    drainNotices();
    EXPECT_EQ(log.notices.size(), 1u);
}

TEST_F(TwoSliderSync, MalformedNoticesMoveNothingAndCrashNothing)
{
    SliderWindow w(2, {5, 5});
    SliderReceiver r;
    r.listen(w.form());
    w.form()->enableSyncTerrovSliders(True);
    drainNotices();
    r.records1.clear();
    std::mt19937 random(20240611);
    auto byte = [&] { return static_cast<char>(random() & 0xFF); };
    // A position that is never in 0..1: a NaN, an infinity, beyond 1, below 0.
    const uint32_t bad[] = {0x7FC00000u, 0x7F800000u, 0x3FC00000u, 0xBF000000u};
    for (int k = 0; k < 300; ++k) {
        const char* name = k % 3 == 0 ? OvkSyncNotice::queryName : OvkSyncNotice::syncName;
        client()->composeBegin();
        int argc = static_cast<int>(random() % 7);
        bool wellFormed = k % 2 == 0;
        if (wellFormed && name == OvkSyncNotice::syncName) argc = 4;
        for (int i = 0; i < argc; ++i) {
            std::string arg;
            int length = wellFormed ? 4 : static_cast<int>(random() % 9);
            if (wellFormed && (i == 2 || i == 3)) {
                uint32_t v = bad[random() % 4];
                for (int s = 24; s >= 0; s -= 8) arg += static_cast<char>(v >> s);
            } else {
                for (int j = 0; j < length; ++j) arg += byte();
            }
            client()->composeAdd(arg.data(), static_cast<int>(arg.size()), VK_MSG_IN);
        }
        client()->sendNotice(name);
        if (k % 50 == 0) runFor(10);
    }
    drainNotices();
    EXPECT_TRUE(r.records1.empty());
    EXPECT_EQ(w.form()->positions()[0], 0.0f);
    EXPECT_EQ(w.form()->positions()[2], 0.0f);
    EXPECT_EQ(scaleValue(w.form()->sliderScale(1)), 0);
}

TEST_F(TwoSliderSync, ADeletedFormIsNoLongerCalled)
{
    auto* w = new SliderWindow(2, {5, 5});
    w->form()->enableSyncTerrovSliders(True);
    drainNotices();
    delete w;
    // Without its actions removed these would reach the deleted form.
    sendAs(4242, 7, 0.5f, 0.5f);
    OvkSyncNotice query;
    query.processId = 4242;
    query.sendQuery(client());
    drainNotices();
    SliderWindow other(2, {5, 5});
    EXPECT_FALSE(other.form()->syncEnabled());

    // Nor does one whose widgets were destroyed under it, even animating.
    other.show();
    other.form()->enableSyncTerrovSliders(True);
    other.dragPath({{{0, 0}}, {{4, 4}}});
    other.form()->playButtonCallback(nullptr, nullptr);
    ASSERT_TRUE(other.form()->path().isRunning());
    XtDestroyWidget(other.form()->baseWidget());
    runFor(200);
    EXPECT_FALSE(other.form()->syncEnabled());
    sendAs(4242, 7, 0.25f, 0.25f);
    drainNotices();
}

// ---- Peer processes -------------------------------------------------------

namespace {

// A peer reports on its "up" pipe: "ready <pid>", then one "cb <p1> <p2>
// <scale1>" per announcement; it ends when its "down" pipe closes.
class PeerReporter : public VkCallbackObject {
public:
    PeerReporter(int fd, Widget scale) : _fd(fd), _scale(scale) {}
    void announced(VkCallbackObject*, void*, void* callData)
    {
        const float* p = static_cast<const float*>(callData);
        char line[128];
        int n = std::snprintf(line, sizeof line, "cb %.6g %.6g %d\n", p[0], p[2], scaleValue(_scale));
        if (write(_fd, line, static_cast<size_t>(n)) != n) std::abort();
    }

private:
    int _fd;
    Widget _scale;
};

std::string readLine(int fd, int timeoutMs)
{
    std::string line;
    char c = 0;
    while (true) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return line;
        if (read(fd, &c, 1) != 1) return line;
        if (c == '\n') return line;
        line += c;
    }
}

struct Peer {
    pid_t pid = -1;
    int up = -1;    // read its reports
    int down = -1;  // closed to end it
};

// Starts this binary as a peer: its window at x, its position moved to grid
// point gridX before it turns synchronisation on.
Peer startPeer(int x, int gridX)
{
    // Close-on-exec, so that no other peer keeps this one's pipes open.
    int up[2], down[2];
    if (pipe2(up, O_CLOEXEC) != 0 || pipe2(down, O_CLOEXEC) != 0) std::abort();
    Peer peer;
    peer.pid = fork();
    if (peer.pid == 0) {
        fcntl(up[1], F_SETFD, 0);
        fcntl(down[0], F_SETFD, 0);
        setenv("OVK_SYNC_PEER", (std::to_string(up[1]) + " " + std::to_string(down[0]) + " " +
                                 std::to_string(x) + " " + std::to_string(gridX)).c_str(), 1);
        execl("/proc/self/exe", "ovk_twoslider_sync_test", "--gtest_filter=TwoSliderSyncPeer.Run",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(up[1]);
    close(down[0]);
    peer.up = up[0];
    peer.down = down[1];
    return peer;
}

void endPeer(Peer& peer)
{
    close(peer.down);
    int status = -1;
    waitpid(peer.pid, &status, 0);
    close(peer.up);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

float field(const std::string& line, int index)
{
    size_t pos = 0;
    for (int i = 0; i < index; ++i) pos = line.find(' ', pos) + 1;
    return std::strtof(line.c_str() + pos, nullptr);
}

}  // namespace

TEST(TwoSliderSyncPeer, Run)
{
    const char* args = getenv("OVK_SYNC_PEER");
    if (!args) GTEST_SKIP() << "runs as a peer process of the synchronisation tests";
    int up = -1, down = -1, x = 0, gridX = 0;
    ASSERT_EQ(std::sscanf(args, "%d %d %d %d", &up, &down, &x, &gridX), 4);
    SliderWindow w(2, {1001, 5}, 300, x);
    w.show();
    PeerReporter reporter(up, w.form()->sliderScale(1));
    w.form()->mapXYtoSliderPositions(static_cast<float>(gridX), 0.0f);
    w.form()->addCallback(OvkComplexTwoSliderForm::complexTwoSlider1Callback, &reporter,
                          static_cast<VkCallbackMethod>(&PeerReporter::announced));
    // Ready once its query is out: answers to it come in the loop below.
    w.form()->enableSyncTerrovSliders(True);
    std::string ready = "ready " + std::to_string(getpid()) + "\n";
    ASSERT_EQ(write(up, ready.data(), ready.size()), static_cast<ssize_t>(ready.size()));
    runUntil([&] {
        pollfd p{down, POLLIN, 0};
        return poll(&p, 1, 0) > 0;
    }, 120000);
    close(up);
}

TEST_F(TwoSliderSync, ADragInOneProcessMovesTheOtherOnce)
{
    // Scale 1 of 1001 points: releasing where the drag stopped changes
    // nothing more, so one move is one notice.
    SliderWindow w(2, {1001, 5});
    w.show();
    Peer peer = startPeer(0, 0);
    std::string ready = readLine(peer.up, 30000);
    ASSERT_EQ(ready.rfind("ready ", 0), 0u) << ready;
    int32_t peerPid = static_cast<int32_t>(field(ready, 1));
    NoticeLog log;
    // The peer synchronises already: it answers this form's query.
    ASSERT_TRUE(runUntil([&] { return isViewable(w.glWidget()); }, 10000));
    w.form()->enableSyncTerrovSliders(True);
    ASSERT_TRUE(runUntil([&] { return log.countFrom(peerPid) == 1; }, 20000));
    drainNotices();

    Widget trough = XtNameToWidget(w.form()->sliderScale(1), "Scrollbar");
    pointerTo(trough, 60, -1);
    runFor(30);
    auto start = std::chrono::steady_clock::now();
    pointerButton(2, true);
    ASSERT_TRUE(runUntil([&] {
        pollfd p{peer.up, POLLIN, 0};
        return poll(&p, 1, 0) > 0;
    }, 20000));
    auto elapsed = std::chrono::steady_clock::now() - start;
    pointerButton(2, false);
    std::string line = readLine(peer.up, 20000);
    ASSERT_EQ(line.rfind("cb ", 0), 0u) << line;
    float moved = w.form()->positions()[0];
    ASSERT_GT(moved, 0.0f);
    EXPECT_EQ(field(line, 1), moved);
    EXPECT_EQ(static_cast<int>(field(line, 3)), static_cast<int>(moved * 1000.0f));
    std::printf("scale press to the peer's callback: %.1f ms\n",
                std::chrono::duration<double, std::milli>(elapsed).count());

    // Nothing more: no second callback there, no notice back from it.
    drainNotices();
    runFor(300);
    pollfd p{peer.up, POLLIN, 0};
    EXPECT_EQ(poll(&p, 1, 0), 0) << readLine(peer.up, 10);
    EXPECT_EQ(log.countFrom(peerPid), 1);
    endPeer(peer);
}

TEST_F(TwoSliderSync, AThirdFormTakesTheAnswersToItsQuery)
{
    Peer first = startPeer(0, 250);
    ASSERT_EQ(readLine(first.up, 30000).rfind("ready ", 0), 0u);
    Peer second = startPeer(320, 750);
    ASSERT_EQ(readLine(second.up, 30000).rfind("ready ", 0), 0u);
    // Turning synchronisation on, the second took the first's position.
    std::string taken = readLine(second.up, 30000);
    ASSERT_EQ(taken.rfind("cb ", 0), 0u) << taken;
    EXPECT_EQ(field(taken, 1), 0.25f) << taken;
    EXPECT_EQ(field(taken, 3), 250.0f) << taken;

    SliderWindow w(2, {1001, 5});
    SliderReceiver r;
    r.listen(w.form());
    w.form()->mapXYtoSliderPositions(600.0f, 0.0f);
    r.records1.clear();
    NoticeLog log;
    w.form()->enableSyncTerrovSliders(True);
    ASSERT_TRUE(runUntil([&] { return log.notices.size() >= 2; }, 20000));
    drainNotices();
    // Both answered; the first answer moved it, the second (the same
    // position) changed nothing.
    EXPECT_EQ(log.notices.size(), 2u);
    EXPECT_NE(log.notices[0].processId, log.notices[1].processId);
    ASSERT_EQ(r.records1.size(), 1u);
    EXPECT_EQ(r.records1[0][0], 0.25f);
    EXPECT_EQ(scaleValue(w.form()->sliderScale(1)), 250);
    endPeer(first);
    endPeer(second);
}
