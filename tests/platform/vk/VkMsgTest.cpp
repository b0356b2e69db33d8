// Desktop messages over the X server: a notice with four arguments reaches
// every registered process (the sender included) intact; actions follow
// updatePatterns and removeAction; garbled and oversized messages are dropped.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Vk/VkMsgApp.h"
#include "Vk/VkMsgClient.h"
#include "Vk/VkMsgService.h"
#include "VkTestSupport.h"

namespace {

// Collects what an action was called with. The count grows with each notice, but args and op
// describe only the latest one. It is passed as client data, so it must outlive the action; the
// tests remove their actions before it goes out of scope.
struct Received {
    int count = 0;
    std::vector<std::string> args;
    std::string op;
};

Boolean recordNotice(void* clientData, VkMsgFacilityReason, VkMsgMessage, char* op, int argc,
                     VkMsgArg* argv)
{
    auto* r = static_cast<Received*>(clientData);
    ++r->count;
    r->op = op;
    r->args.clear();
    // The length is passed along because the values contain zero bytes; taken as a C string, an
    // argument would end at the first of them.
    for (int i = 0; i < argc; ++i) r->args.emplace_back(argv[i].value, static_cast<size_t>(argv[i].length));
    return False;
}

// Four 4-byte arguments as the slider notices carry them, with zero bytes.
const std::vector<std::string> kArgs = {
    std::string("\x00\x00\x30\x39", 4), std::string("\xde\xad\x00\xef", 4),
    std::string("\x3f\x00\x00\x00", 4), std::string("\x00\x00\x00\x00", 4)};

// A message is composed in a fixed order: begin, one add for each argument, then the send under a
// name. The ASSERT covers the send's own result, not the delivery, which happens later in the
// receiver's event loop.
void sendTestNotice(VkMsgClient* client, const char* name)
{
    client->composeBegin();
    for (const std::string& a : kArgs) client->composeAdd(a.data(), static_cast<int>(a.size()), VK_MSG_IN);
    ASSERT_TRUE(client->sendNotice(name));
}

TEST(VkMsg, NoticeReachesTheSenderWithItsArgumentsIntact)
{
    VkMsgClient* client = testApp()->messageClient();
    Received got, other;
    VkMsgPattern p = client->addAction("VkTestNotice", recordNotice, &got, VK_MSG_ACTION_NOTICE, True);
    ASSERT_NE(p, nullptr);
    VkMsgPattern q = client->addAction("VkOtherNotice", recordNotice, &other);
    // One call activates both actions added before it; until then they receive nothing.
    theMessageService->updatePatterns();
    sendTestNotice(client, "VkTestNotice");
    // Even a notice to ourselves travels through the X server, so it arrives only while events are
    // being handled.
    ASSERT_TRUE(runUntil([&] { return got.count == 1; }));
    EXPECT_EQ(got.op, "VkTestNotice");
    EXPECT_EQ(got.args, kArgs);
    // Another name goes through the same mailbox to its own action only.
    sendTestNotice(client, "VkOtherNotice");
    ASSERT_TRUE(runUntil([&] { return other.count == 1; }));
    EXPECT_EQ(other.op, "VkOtherNotice");
    EXPECT_EQ(got.count, 1);
    // Both records are locals, so the actions must be gone before the test returns.
    client->removeAction(p);
    client->removeAction(q);
}

// The first send finds no active action. The second reaches both, giving 1 and 1. After p1 is
// removed the third reaches only the second action, giving 1 and 2. Removal needs no
// updatePatterns() to take effect.
TEST(VkMsg, ActionsStartWithUpdatePatternsAndStopWhenRemoved)
{
    VkMsgClient* client = testApp()->messageClient();
    Received first, second;
    VkMsgPattern p1 = client->addAction("VkTestPending", recordNotice, &first);
    sendTestNotice(client, "VkTestPending");  // not active yet: not delivered
    ASSERT_TRUE(runIdle());
    EXPECT_EQ(first.count, 0);
    theMessageService->updatePatterns();
    VkMsgPattern p2 = client->addAction("VkTestPending", recordNotice, &second);
    theMessageService->updatePatterns();
    sendTestNotice(client, "VkTestPending");
    // Notices arrive in order: had the first been delivered, first would be 2.
    ASSERT_TRUE(runUntil([&] { return second.count == 1; }));
    EXPECT_EQ(first.count, 1);
    client->removeAction(p1);
    sendTestNotice(client, "VkTestPending");
    ASSERT_TRUE(runUntil([&] { return second.count == 2; }));
    EXPECT_EQ(first.count, 1);
    client->removeAction(p2);
}

TEST(VkMsg, GarbledAndOversizedMessagesAreDroppedWithoutACrash)
{
    VkMsgClient* client = testApp()->messageClient();
    Received got;
    VkMsgPattern p = client->addAction("VkTestGarbled", recordNotice, &got);
    theMessageService->updatePatterns();
    Display* dpy = testApp()->display();
    Window box = theMessageService->window();
    Atom inbox = XInternAtom(dpy, "_ORELANE_VKMSG_INBOX", False);
    Atom type = XInternAtom(dpy, "_ORELANE_VKMSG", False);
    // The counter belongs to the shared service and may already be above zero, so only its growth
    // is checked.
    int droppedBefore = theMessageService->droppedCount();
    // Garbage of the right type, then of a foreign type and format.
    const char junk[] = "VKM1\x7f\xff\xff\xffnot a frame";
    // Written straight into our own mailbox, past the sending code. The length leaves out the
    // literal's closing zero.
    XChangeProperty(dpy, box, inbox, type, 8, PropModeAppend,
                    reinterpret_cast<const unsigned char*>(junk), sizeof junk - 1);
    ASSERT_TRUE(runUntil([&] { return theMessageService->droppedCount() == droppedBefore + 1; }));
    // Xlib takes data of format 32 as an array of long, even where a long has 64 bits.
    long words[3] = {1, 2, 3};
    // Replace and not append, because the server refuses to append data whose type or format
    // differs from what is there.
    XChangeProperty(dpy, box, inbox, XA_INTEGER, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(words), 3);
    ASSERT_TRUE(runUntil([&] { return theMessageService->droppedCount() == droppedBefore + 2; }));
    EXPECT_EQ(got.count, 0);

    // Too large for the transport: refused at the sender, nothing arrives.
    std::string huge(kVkMsgMaxFrame + 1, 'x');
    client->composeBegin();
    client->composeAdd(huge.data(), static_cast<int>(huge.size()));
    EXPECT_FALSE(client->sendNotice("VkTestGarbled"));
    client->composeBegin();
    // A null pointer with a length of 5 must spoil the whole message: the following send returns
    // false.
    client->composeAdd(nullptr, 5);
    EXPECT_FALSE(client->sendNotice("VkTestGarbled"));

    // The mailbox still works afterwards.
    sendTestNotice(client, "VkTestGarbled");
    ASSERT_TRUE(runUntil([&] { return got.count == 1; }));
    EXPECT_EQ(got.args, kArgs);
    client->removeAction(p);
}

// Whether w is listed in the root window's registry of receivers.
bool isRegistered(Window w)
{
    Display* dpy = testApp()->display();
    Atom registry = XInternAtom(dpy, "_ORELANE_VKMSG_CLIENTS", False);
    Atom t;
    int f;
    unsigned long n, after;
    unsigned char* data = nullptr;
    // The length counts units of 32 bits, so up to 4 MiB of the property is read. False leaves the
    // property in place.
    XGetWindowProperty(dpy, DefaultRootWindow(dpy), registry, 0, 1 << 20, False, XA_WINDOW, &t, &f,
                       &n, &after, &data);
    bool found = false;
    // If there is no registry the data stays null and the answer is false. Otherwise the entries
    // are read as longs, the form in which Xlib returns format 32.
    for (unsigned long i = 0; i < n && data; ++i) {
        found = found || static_cast<Window>(reinterpret_cast<long*>(data)[i]) == w;
    }
    if (data) XFree(data);
    return found;
}

TEST(VkMsg, ALiveReceiverWithAGarbledMailboxGetsEveryNotice)
{
    VkMsgClient* client = testApp()->messageClient();
    Received got;
    VkMsgPattern p = client->addAction("VkTestReset", recordNotice, &got);
    theMessageService->updatePatterns();
    // Empties the mailbox of anything still waiting, so that the two notices below meet the
    // spoiled property and nothing else.
    ASSERT_TRUE(runIdle());
    Display* dpy = testApp()->display();
    Window box = theMessageService->window();
    Atom inbox = XInternAtom(dpy, "_ORELANE_VKMSG_INBOX", False);
    // Left with another type and format (appends to it fail with BadMatch);
    // both sends come before this process reads its mailbox again.
    long words[2] = {7, 8};
    XChangeProperty(dpy, box, inbox, XA_INTEGER, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(words), 2);
    sendTestNotice(client, "VkTestReset");
    sendTestNotice(client, "VkTestReset");
    // Both notices must arrive although the mailbox was unusable when the first was sent. The
    // receiver is alive, so it must also stay in the registry.
    ASSERT_TRUE(runUntil([&] { return got.count == 2; }));
    EXPECT_EQ(got.args, kArgs);
    EXPECT_TRUE(isRegistered(box));
    client->removeAction(p);
}

TEST(VkMsg, SendReportsANoticeThatAFullMailboxRefused)
{
    VkMsgClient* client = testApp()->messageClient();
    Received got;
    VkMsgPattern p = client->addAction("VkTestFull", recordNotice, &got);
    theMessageService->updatePatterns();
    Display* dpy = testApp()->display();
    Atom registry = XInternAtom(dpy, "_ORELANE_VKMSG_CLIENTS", False);
    Atom patterns = XInternAtom(dpy, "_ORELANE_VKMSG_PATTERNS", False);
    Atom inbox = XInternAtom(dpy, "_ORELANE_VKMSG_INBOX", False);
    Atom type = XInternAtom(dpy, "_ORELANE_VKMSG", False);
    // A stalled receiver that takes the notice and never reads its mailbox.
    Window stalled = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
    const char name[] = "VkTestFull";
    // The receiver announces the names it wants in this property. sizeof keeps the closing zero,
    // so the stored name is terminated.
    XChangeProperty(dpy, stalled, patterns, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(name), sizeof name);
    // Filler worth sixteen of the largest frames, so that the mailbox already counts as full
    // before the send.
    std::string filled(16 * kVkMsgMaxFrame, 'x');
    XChangeProperty(dpy, stalled, inbox, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(filled.data()), static_cast<int>(filled.size()));
    long id = static_cast<long>(stalled);
    // Append keeps the receivers already listed, our own window among them.
    XChangeProperty(dpy, DefaultRootWindow(dpy), registry, XA_WINDOW, 32, PropModeAppend,
                    reinterpret_cast<unsigned char*>(&id), 1);

    client->composeBegin();
    client->composeAdd("one");
    // One refusing receiver is enough to make the send report failure, even though the notice
    // still goes out to the others.
    EXPECT_FALSE(client->sendNotice("VkTestFull"));
    // Every other receiver still got it; a full mailbox is no reason to prune.
    ASSERT_TRUE(runUntil([&] { return got.count == 1; }));
    EXPECT_TRUE(isRegistered(stalled));
    XDestroyWindow(dpy, stalled);  // pruned by the next send
    client->removeAction(p);
}

std::string hex(const std::string& s)
{
    std::string out;
    char buf[4];
    // The unsigned loop variable matters: a negative char would print as ffffffde instead of de.
    // The bytes de ad 00 ef come out as "dead00ef".
    for (unsigned char c : s) {
        std::snprintf(buf, sizeof buf, "%02x", c);
        out += buf;
    }
    return out;
}

// The peer side of the next test: runs in a process of its own (started by
// it with VK_MSG_PEER_FD set), reports "ready", then the notice it received.
TEST(VkMsgPeer, ReceiveOneNotice)
{
    const char* fdText = getenv("VK_MSG_PEER_FD");
    // In an ordinary run the variable is not set, and this test has nothing to talk to.
    if (!fdText) GTEST_SKIP() << "runs as a peer process of NoticeReachesEveryRegisteredProcess";
    int fd = atoi(fdText);
    Received got;
    testApp()->messageClient()->addAction("VkTestBroadcast", recordNotice, &got);
    // Must come before "ready", because the parent takes that line as leave to send; a notice sent
    // earlier would be lost.
    theMessageService->updatePatterns();
    ASSERT_EQ(write(fd, "ready\n", 6), 6);
    // The wait is long because the parent sends only after all its peers have reported.
    ASSERT_TRUE(runUntil([&] { return got.count > 0; }, 20000));
    std::string line = "got";
    for (const std::string& a : got.args) line += " " + hex(a);
    line += "\n";
    ASSERT_EQ(write(fd, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    close(fd);
}

// Reads one byte at a time so that nothing after the line break is taken from the pipe. The
// timeout applies to each byte, not to the line. On a timeout, an error or the end of the pipe it
// returns what it has, which then fails the caller's comparison.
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

TEST(VkMsg, NoticeReachesEveryRegisteredProcess)
{
    struct Peer {
        pid_t pid;
        int fd;
    };
    std::vector<Peer> peers;
    for (int i = 0; i < 2; ++i) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        // The child starts the test program anew, because a forked copy would share the parent's X
        // connection and the two would mix up its traffic. The pipe's descriptor stays open across
        // exec, so passing its number is enough.
        if (pid == 0) {
            close(fds[0]);
            std::string fdText = std::to_string(fds[1]);
            setenv("VK_MSG_PEER_FD", fdText.c_str(), 1);
            execl("/proc/self/exe", "vk_display_test", "--gtest_filter=VkMsgPeer.ReceiveOneNotice",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        // With the parent's copy of the write end closed, a peer that dies shows up as the end of
        // the pipe instead of a full timeout.
        close(fds[1]);
        peers.push_back({pid, fds[0]});
    }
    // Both peers must be registered and listening before the notice goes out, as it is not
    // repeated for late ones.
    for (Peer& p : peers) EXPECT_EQ(readLine(p.fd, 20000), "ready");

    VkMsgClient* client = testApp()->messageClient();
    Received own;
    VkMsgPattern pattern = client->addAction("VkTestBroadcast", recordNotice, &own);
    theMessageService->updatePatterns();
    sendTestNotice(client, "VkTestBroadcast");
    ASSERT_TRUE(runUntil([&] { return own.count == 1; }));
    EXPECT_EQ(own.args, kArgs);

    // Builds the line each peer should send: "got", then the arguments in hex with a space before
    // each, starting " 00003039 dead00ef".
    std::string expected = "got";
    for (const std::string& a : kArgs) expected += " " + hex(a);
    for (Peer& p : peers) {
        EXPECT_EQ(readLine(p.fd, 20000), expected);
        close(p.fd);
        int status = -1;
        waitpid(p.pid, &status, 0);
        // The peer's exit code is 0 only if its own checks passed, so a failure over there also
        // fails this test.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    client->removeAction(pattern);
}

TEST(VkMsg, WindowsOfEndedProcessesArePruned)
{
    testApp();
    VkMsgService* service = theMessageService;
    ASSERT_NE(service, nullptr);
    Display* dpy = testApp()->display();
    Atom registry = XInternAtom(dpy, "_ORELANE_VKMSG_CLIENTS", False);
    // A window id that does not exist (a process that ended without leaving).
    Window bogus = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
    long id = static_cast<long>(bogus);
    XDestroyWindow(dpy, bogus);
    XChangeProperty(dpy, DefaultRootWindow(dpy), registry, XA_WINDOW, 32, PropModeAppend,
                    reinterpret_cast<unsigned char*>(&id), 1);
    sendTestNotice(testApp()->messageClient(), "VkTestPrune");
    // Checked without running the event loop, so the pruning must happen within the send itself.
    // Our own living window has to survive it.
    EXPECT_FALSE(isRegistered(static_cast<Window>(id)));
    EXPECT_TRUE(isRegistered(service->window()));
}

}  // namespace
