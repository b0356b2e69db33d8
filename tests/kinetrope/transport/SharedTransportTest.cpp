// The player's end of the shared transport, against a raw socket playing the
// relay and against a forked relay: bytes sent, announcements made on
// receipt, hostile or stalling relays, and the answers of open.
#include <gtest/gtest.h>

#include <X11/Intrinsic.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "LoopbackPeer.h"
#include "TransportLog.h"
#include "Vk/VkMsgApp.h"
#include "VkTestSupport.h"
#include "kinetrope/transport/SharedTransport.h"

namespace {

// A shared transport whose retry pauses are recorded instead of slept.
class QuickRetryTransport : public SharedTransport {
public:
    // The host decides who runs the relay: null makes the base class fork one on the port, as the
    // relay test below shows, while a named host forks none.
    QuickRetryTransport(const char* host, int port, int* status)
        : SharedTransport("shared", host, port, status)
    {
    }
    // The pauses asked for, in seconds and in order, added up over all calls of open on this
    // object.
    std::vector<unsigned> waits;

protected:
    // Replaces the pause between refused attempts, so a test can check the growing waits without
    // sitting through them.
    void waitBeforeRetry(unsigned seconds) override
    {
        waits.push_back(seconds);
        usleep(50000);  // a forked relay gets a moment to listen
    }
};

std::vector<unsigned char> bytesOf(const SharedMessage& m)
{
    return std::vector<unsigned char>(m.bytes, m.bytes + m.size);
}

// A transport connected to a socket the test holds as the relay.
class SharedTransportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApp();
        int status = 0;
        transport = std::make_unique<SharedTransport>("shared", "otherhost", 0, &status);
        ASSERT_EQ(status, 1);
        EXPECT_EQ(transport->relay(), nullptr);
        // Connecting before accepting works in one thread, because the kernel completes the
        // connection in the listening socket's queue.
        ASSERT_EQ(transport->open(".", listener.port()), 0);
        relay = listener.accept();
        ASSERT_TRUE(relay.ok());
        // The log is attached after the connection stands, so it starts with what the test itself
        // causes.
        log.watch(*transport);
    }
    // Sends bytes and then a marker, and answers what was announced before it.
    std::vector<std::string> receiptOf(const std::vector<unsigned char>& bytes)
    {
        log.seen.clear();
        // TCP keeps order, so when "mode 77" is logged everything sent before it has been handled.
        // The bytes must be whole messages: a cut one would swallow the start of the marker as its
        // missing rest. No tested message may use mode 77 either.
        SharedMessage marker = SharedMessage::simple(SHARED_LOOP_MODE, 77);
        EXPECT_TRUE(relay.send(bytes.data(), bytes.size()));
        EXPECT_TRUE(relay.send(marker));
        EXPECT_TRUE(runUntil([&] { return !log.seen.empty() && log.seen.back() == "mode 77"; }));
        std::vector<std::string> before = log.seen;
        if (!before.empty()) before.pop_back();
        return before;
    }

    // The listener stays open for the whole test, so a test that loses its relay can open again
    // and accept a new one.
    LoopbackListener listener;
    LoopbackPeer relay;
    std::unique_ptr<SharedTransport> transport;
    TransportLog log;
};

// The relay end reads one continuous stream, so a message that should not have been sent would
// show up as wrong bytes in the next receive. That is how the silent calls are checked.
TEST_F(SharedTransportTest, SendsTheWireBytes)
{
    MediaTime_CBStruct seek{300, 600, false};
    transport->newCurrentTime_CB(nullptr, nullptr, &seek);
    EXPECT_EQ(relay.receive(20), bytesOf(SharedMessage::time(SHARED_SEEK, 300, 600)));
    transport->newCurrentTime_CB(nullptr, nullptr, &seek);  // unchanged: not sent
    MediaTime_CBStruct frame{320, 600, true};
    transport->newCurrentTime_CB(nullptr, nullptr, &frame);  // from playback: stored only
    // These 8 bytes must follow the first seek directly, which proves that neither the repeated
    // seek nor the playback frame was written.
    transport->playbackSpeedChanged(-200);
    EXPECT_EQ(relay.receive(8), (std::vector<unsigned char>{0, 1, 0, 0, 0, 6, 0xFF, 0x38}));
    transport->playbackSpeedChanged(50);
    EXPECT_EQ(relay.receive(8), (std::vector<unsigned char>{0, 1, 0, 0, 0, 6, 0x00, 0x32}));
    // A stop is given no time, so it carries the stored one: 320/600 from the playback frame, not
    // the 300/600 last sent.
    transport->stopPlaying_CB(nullptr, nullptr, nullptr);  // the stored time
    EXPECT_EQ(relay.receive(20), bytesOf(SharedMessage::time(SHARED_STOP, 320, 600)));
    transport->startPlaying_CB(nullptr, nullptr, nullptr);
    EXPECT_EQ(relay.receive(8), bytesOf(SharedMessage::simple(SHARED_START, 0)));
    // A scale of 0 means no selection, and the start 5 and duration 6 are then sent as zeros.
    MediaSelectionChanged_CBStruct none{5, 6, 0};
    transport->selectionChanged(&none);
    EXPECT_EQ(relay.receive(28), bytesOf(SharedMessage::selection(0, 0, 0)));
    transport->playSelOnlyChanged(1);
    transport->playbackModeChanged(2);
    // Two 8-byte messages read at once: types 4 and 5 with the values 1 and 2 in the last header
    // bytes, in the order of the calls.
    EXPECT_EQ(relay.receive(16), (std::vector<unsigned char>{0, 1, 0, 0, 0, 4, 0, 1,  //
                                                             0, 1, 0, 0, 0, 5, 0, 2}));
    EXPECT_TRUE(log.seen.empty()) << "sending announces nothing";
}

TEST_F(SharedTransportTest, AnnouncesWhatTheRelaySends)
{
    // "own time" expects 0/600 although earlier rows brought 300/600 and 3000/600: a received time
    // is announced but not stored. A stop is announced before its time, so with a scale of 0 the
    // stop still comes through alone. The skipped payload 0, 1, 0, 9 looks like the start of a
    // header, so a reader that skipped too little would lose its place.
    struct {
        const char* what;
        std::vector<unsigned char> bytes;
        std::vector<std::string> expected;
    } cases[] = {
        {"speed", bytesOf(SharedMessage::simple(SHARED_SPEED, 0xFF38)), {"speed -200"}},
        {"loop mode", bytesOf(SharedMessage::simple(SHARED_LOOP_MODE, 1)), {"mode 1"}},
        {"selection only", bytesOf(SharedMessage::simple(SHARED_PLAY_SEL_ONLY, 1)), {"selonly 1"}},
        {"seek", bytesOf(SharedMessage::time(SHARED_SEEK, 300, 600)), {"time 300/600"}},
        {"stop", bytesOf(SharedMessage::time(SHARED_STOP, 3000, 600)), {"stop", "time 3000/600"}},
        {"start", bytesOf(SharedMessage::simple(SHARED_START, 0)), {"begin 1.000000"}},
        {"own time", bytesOf(SharedMessage::simple(SHARED_CURRENT_TIME, 0)), {"time 0/600"}},
        {"nothing", bytesOf(SharedMessage::simple(SHARED_NOP, 0)), {}},
        {"selection", bytesOf(SharedMessage::selection(50, 100, 600)), {"selection 50+100/600"}},
        {"no selection", bytesOf(SharedMessage::selection(50, 100, 0)), {"selection 0+0/0"}},
        {"negative start dropped", bytesOf(SharedMessage::selection(-5, 100, 600)), {}},
        {"negative duration dropped", bytesOf(SharedMessage::selection(5, -1, 600)), {}},
        {"end beyond 2^62 dropped",
         bytesOf(SharedMessage::selection(int64_t(1) << 62, 1, 600)),
         {}},
        {"seek without scale dropped", bytesOf(SharedMessage::time(SHARED_SEEK, 5, 0)), {}},
        {"stop without scale still stops",
         bytesOf(SharedMessage::time(SHARED_STOP, 5, 0)),
         {"stop"}},
        {"unknown type skipped whole",
         {0, 1, 0, 4, 0, 12, 0, 0, 0, 1, 0, 9, 0, 1, 0, 0, 0, 9, 0, 0},
         {"begin 1.000000"}},
        {"other magic skipped whole",
         {0, 7, 0, 12, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1},
         {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(receiptOf(c.bytes), c.expected) << c.what;
    }
    // Unusable values and unknown messages are dropped one by one and leave the connection up,
    // unlike a header whose length does not fit.
    EXPECT_TRUE(transport->isConnected());
}

TEST_F(SharedTransportTest, RelayPausingMidMessageLeavesTheLoopRunning)
{
    SharedMessage seek = SharedMessage::time(SHARED_SEEK, 300, 600);
    // 11 of 20 bytes are the whole header and 3 of the 12 payload bytes. A reader that blocked for
    // the other 9 would hold up the event loop.
    ASSERT_TRUE(relay.send(seek.bytes, 11));
    bool fired = false;
    // The timer runs in the same loop as the socket input, so its firing shows that the loop was
    // not stuck in a read.
    XtAppAddTimeOut(
        testApp()->appContext(), 1,
        [](XtPointer flag, XtIntervalId*) { *static_cast<bool*>(flag) = true; }, &fired);
    EXPECT_TRUE(runUntil([&] { return fired; }));
    // Lets the loop handle what has already arrived, so the empty log below means that half a
    // message announces nothing.
    EXPECT_TRUE(runIdle());
    EXPECT_TRUE(log.seen.empty());
    // The remaining 9 bytes complete the seek, which works only if the first 11 were kept between
    // reads.
    ASSERT_TRUE(relay.send(seek.bytes + 11, seek.size - 11));
    EXPECT_TRUE(runUntil([&] { return !log.seen.empty(); }));
    EXPECT_EQ(log.seen, (std::vector<std::string>{"time 300/600"}));
}

TEST_F(SharedTransportTest, UnfitHeaderOrEndLosesTheRelay)
{
    struct {
        const char* what;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"40-byte payload", {0, 1, 0, 40, 0, 7, 0, 0}},
        {"seek with no payload", {0, 1, 0, 0, 0, 7, 0, 0}},
        {"half a header, then the end", {0, 1, 0}},
    };
    for (const auto& c : cases) {
        // The first row uses the connection from SetUp; later rows find it lost by the row before
        // and open a new one. This also shows that a transport can be opened again after a loss.
        if (!transport->isConnected()) {
            ASSERT_EQ(transport->open(".", listener.port()), 0);
            relay = listener.accept();
        }
        log.seen.clear();
        ASSERT_TRUE(relay.send(c.bytes.data(), c.bytes.size()));
        // Half a header is not wrong in itself, as more bytes could follow. Closing the socket is
        // what turns it into a loss; the whole headers have to fail while the relay is still open.
        if (c.bytes.size() < 8) relay.close();
        EXPECT_TRUE(runUntil([&] { return !transport->isConnected(); })) << c.what;
        // The whole log is compared, so the loss has to be announced once and the bad bytes must
        // not produce an announcement.
        EXPECT_EQ(log.seen, (std::vector<std::string>{"lost"})) << c.what;
    }
}

TEST_F(SharedTransportTest, WritingToAGoneRelayAnnouncesTheLossInsteadOfEnding)
{
    // The first write after this can still succeed, as the sender learns of the closed end from
    // the answer to it. So the loop below repeats the write up to 50 times. A later failing write
    // must not raise SIGPIPE, which by default ends the process.
    relay.close();
    // No event processing: the writes themselves meet the closed peer.
    for (int i = 0; i < 50 && log.seen.empty(); ++i)
        transport->startPlaying_CB(nullptr, nullptr, nullptr);
    // An assertion that stops the test, since front() on an empty list is undefined.
    ASSERT_FALSE(log.seen.empty());
    EXPECT_EQ(log.seen.front(), "lost");
}

TEST(SharedTransportOpenTest, AnswersForUnknownHostAndRefusals)
{
    testApp();
    int status = 0;
    QuickRetryTransport t("otherhost", 0, &status);
    // The top-level name "invalid" is reserved and never resolves. The answer 1 means an unknown
    // host.
    EXPECT_EQ(t.open("no-such-host.invalid", 1), 1);
    // Nobody listens on this port, so each attempt is refused, and open answers 2 once its retries
    // are used up.
    EXPECT_EQ(t.open(".", freeLoopbackPort()), 2);
    // The list covers both calls of open, so the unknown host caused no pause at all. The refused
    // one doubled its pause four times over: 2 + 4 + 8 + 16 = 30 seconds, cut here to about 0.2.
    EXPECT_EQ(t.waits, (std::vector<unsigned>{2, 4, 8, 16}));
    EXPECT_FALSE(t.isConnected());
}

TEST(SharedTransportRelayTest, SenderStartsOnlyOnTheEcho)
{
    testApp();
    int port = freeLoopbackPort();
    int status = 0;
    // The null host makes this transport fork the relay, which runs as a process of its own.
    QuickRetryTransport first(nullptr, port, &status);
    ASSERT_EQ(status, 1);
    ASSERT_NE(first.relay(), nullptr);
    // The forked relay may not be listening yet; a refusal then leads to a short pause and another
    // attempt.
    ASSERT_EQ(first.open(nullptr, port), 0);
    // Naming a host, even this machine, forks nothing, so both players share the first one's
    // relay.
    QuickRetryTransport second("localhost", port, &status);
    EXPECT_EQ(second.relay(), nullptr);
    ASSERT_EQ(second.open("localhost", port), 0);
    TransportLog a, b;
    a.watch(first);
    b.watch(second);
    // Starting just sends the message. The event loop has not run by the next check, so an entry
    // there could come only from the call itself.
    first.startPlaying_CB(nullptr, nullptr, nullptr);
    EXPECT_TRUE(a.seen.empty()) << "nothing until the relay answers";
    // One message has to reach both: the relay sends it back to its sender as well as on to the
    // other player, so both start on its word.
    EXPECT_TRUE(runUntil([&] { return a.seen.size() == 1 && b.seen.size() == 1; }));
    EXPECT_EQ(a.seen, (std::vector<std::string>{"begin 1.000000"}));
    EXPECT_EQ(b.seen, (std::vector<std::string>{"begin 1.000000"}));
}

}  // namespace
