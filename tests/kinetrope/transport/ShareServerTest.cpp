// The relay process, driven by raw players on loopback: forwarding, the
// cache a newcomer gets, its lifetime, and players that break the rules.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "LoopbackPeer.h"
#include "kinetrope/transport/Connections.h"
#include "kinetrope/transport/ShareServer.h"

namespace {

// A relay forked on a port of its own for one test.
class RelayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        port = freeLoopbackPort();
        int status = -1;
        relay = std::make_unique<ShareServer>(port, &status);
        ASSERT_EQ(status, 1);
        ASSERT_GT(relay->pid(), 0);
    }
    void TearDown() override
    {
        if (relay && relay->pid() > 0 && !reaped) kill(relay->pid(), SIGTERM);
        if (relay && relay->pid() > 0 && !reaped) waitpid(relay->pid(), nullptr, 0);
    }
    // The relay's exit status once it ended by itself (-1 when it did not).
    int exitStatus()
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(relay->pid(), &status, WNOHANG) == relay->pid()) {
                reaped = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }
    LoopbackPeer join() { return LoopbackPeer::connectTo(port); }

    int port = 0;
    bool reaped = false;
    std::unique_ptr<ShareServer> relay;
};

std::vector<unsigned char> bytesOf(const SharedMessage& m)
{
    return std::vector<unsigned char>(m.bytes, m.bytes + m.size);
}

TEST_F(RelayTest, NewcomerGetsTheCacheInTypeOrderWithoutStart)
{
    LoopbackPeer a = join();
    ASSERT_TRUE(a.ok());
    SharedMessage start = SharedMessage::simple(SHARED_START, 0);
    SharedMessage stop = SharedMessage::time(SHARED_STOP, 3000, 600);
    SharedMessage loop = SharedMessage::simple(SHARED_LOOP_MODE, 1);
    for (const SharedMessage* m : {&start, &stop, &loop}) {
        ASSERT_TRUE(a.send(*m));
        EXPECT_EQ(a.receive(m->size), bytesOf(*m)) << "the sender gets its own message back";
    }
    LoopbackPeer b = join();
    ASSERT_TRUE(b.ok());
    EXPECT_EQ(b.receive(8), bytesOf(loop));
    EXPECT_EQ(b.receive(20), bytesOf(stop));
    // Nothing else is waiting: the next bytes are a later seek.
    SharedMessage seek = SharedMessage::time(SHARED_SEEK, 1, 30);
    ASSERT_TRUE(a.send(seek));
    EXPECT_EQ(b.receive(20), bytesOf(seek));
}

TEST_F(RelayTest, OutlivesTheFirstPlayerAndEndsAfterTheLast)
{
    LoopbackPeer a = join();
    LoopbackPeer b = join();
    ASSERT_TRUE(a.ok() && b.ok());
    a.close();
    SharedMessage start = SharedMessage::simple(SHARED_START, 0);
    ASSERT_TRUE(b.send(start));
    EXPECT_EQ(b.receive(8), bytesOf(start)) << "the relay still serves";
    b.close();
    EXPECT_EQ(exitStatus(), 0);
}

TEST_F(RelayTest, HostilePeerIsDroppedAndOthersGetEverything)
{
    struct {
        const char* what;
        std::vector<unsigned char> bytes;
        bool closesItself;
    } cases[] = {
        {"40-byte header", {0, 1, 0, 40, 0, 7, 0, 0}, false},
        {"type 0", {0, 1, 0, 0, 0, 0, 0, 0}, false},
        {"wrong magic", {0, 9, 0, 0, 0, 9, 0, 0}, false},
        {"length unfit for the type", {0, 1, 0, 0, 0, 7, 0, 0}, false},
        {"half a header then close", {0, 1, 0, 0}, true},
    };
    LoopbackPeer sender = join();
    LoopbackPeer listener = join();
    ASSERT_TRUE(sender.ok() && listener.ok());
    int64_t sequence = 0;
    for (const auto& c : cases) {
        LoopbackPeer hostile = join();
        ASSERT_TRUE(hostile.ok()) << c.what;
        ASSERT_TRUE(hostile.send(c.bytes.data(), c.bytes.size())) << c.what;
        if (c.closesItself) {
            hostile.close();
        } else {
            EXPECT_TRUE(hostile.closedByPeer()) << c.what;
        }
        for (int i = 0; i < 3; ++i) {
            SharedMessage seek = SharedMessage::time(SHARED_SEEK, ++sequence, 600);
            ASSERT_TRUE(sender.send(seek));
            EXPECT_EQ(sender.receive(20), bytesOf(seek)) << c.what;
            EXPECT_EQ(listener.receive(20), bytesOf(seek)) << c.what;
        }
    }
    // Nothing of theirs was cached: a newcomer gets only the last seek.
    LoopbackPeer late = join();
    EXPECT_EQ(late.receive(20), bytesOf(SharedMessage::time(SHARED_SEEK, sequence, 600)));
    SharedMessage start = SharedMessage::simple(SHARED_START, 0);
    ASSERT_TRUE(sender.send(start));
    EXPECT_EQ(late.receive(8), bytesOf(start));
}

TEST_F(RelayTest, PlayerThatNeverReadsIsDroppedWithoutStallingOthers)
{
    LoopbackPeer sender = join();
    LoopbackPeer listener = join();
    LoopbackPeer stalled = LoopbackPeer::connectTo(port, 4096);
    ASSERT_TRUE(sender.ok() && listener.ok() && stalled.ok());
    // The working players keep up, chunk by chunk; the stalled one's share
    // piles up until it outgrows its queue and the socket buffers.
    const int perChunk = 500;
    int64_t sent = 0;
    bool dropped = false;
    while (!dropped && sent < 100000) {
        std::vector<unsigned char> chunk;
        for (int i = 0; i < perChunk; ++i) {
            SharedMessage m = SharedMessage::time(SHARED_SEEK, sent + i + 1, 600);
            chunk.insert(chunk.end(), m.bytes, m.bytes + m.size);
        }
        ASSERT_TRUE(sender.send(chunk.data(), chunk.size()));
        sent += perChunk;
        ASSERT_EQ(sender.receive(chunk.size()), chunk) << "echo in order up to " << sent;
        ASSERT_EQ(listener.receive(chunk.size()), chunk) << "forwarded in order up to " << sent;
        pollfd p{stalled.fd(), POLLRDHUP, 0};
        dropped = poll(&p, 1, 0) > 0;
    }
    EXPECT_TRUE(dropped);
    EXPECT_TRUE(stalled.closedByPeer());
}

TEST_F(RelayTest, ServesAtMostSixtyFourPlayers)
{
    std::vector<LoopbackPeer> players;
    SharedMessage start = SharedMessage::simple(SHARED_START, 0);
    for (int i = 0; i < ShareServer::kMaxPlayers; ++i) {
        players.push_back(join());
        ASSERT_TRUE(players.back().ok());
    }
    // Every one is served (an echo proves it was accepted, not just queued).
    ASSERT_TRUE(players.back().send(start));
    for (auto& p : players) ASSERT_EQ(p.receive(8), bytesOf(start));
    LoopbackPeer extra = join();
    EXPECT_TRUE(extra.closedByPeer());
    players.front().close();
    // The echo of a later message shows the relay has seen the leave.
    ASSERT_TRUE(players[1].send(start));
    ASSERT_EQ(players[1].receive(8), bytesOf(start));
    LoopbackPeer next = join();
    ASSERT_TRUE(next.send(start));
    EXPECT_EQ(next.receive(8), bytesOf(start)) << "a freed place takes a newcomer";
}

TEST(RelayStartTest, ChildKeepsNoneOfTheParentsDescriptors)
{
    // A pipe the relay would hold open if it kept what it inherited.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    int port = freeLoopbackPort();
    int status = 0;
    ShareServer relay(port, &status);
    ASSERT_EQ(status, 1);
    close(ends[1]);
    pollfd p{ends[0], POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 20000), 1);
    char byte;
    EXPECT_EQ(read(ends[0], &byte, 1), 0) << "the write end was closed everywhere";
    close(ends[0]);
    LoopbackPeer player = LoopbackPeer::connectTo(port);
    ASSERT_TRUE(player.ok());
    player.close();
    int exit = -1;
    ASSERT_EQ(waitpid(relay.pid(), &exit, 0), relay.pid());
    EXPECT_TRUE(WIFEXITED(exit) && WEXITSTATUS(exit) == 0);
}

TEST(ConnectionsTest, ReusesFreedEntriesAndCountsFromMinusOne)
{
    Connections c;
    EXPECT_EQ(c.count(), -1);
    EXPECT_TRUE(c.isActive());
    EXPECT_EQ(c.nextFd(), -1);
    for (int fd : {10, 11, 12, 13, 14}) c.add(fd);  // grows past the first room of 4
    c.close(11);
    c.close(99);  // unknown: not counted
    EXPECT_EQ(c.count(), 4);
    c.add(20);  // takes the freed entry
    std::vector<int> walk;
    c.rewind();
    for (int fd = c.nextFd(); fd != -1; fd = c.nextFd()) walk.push_back(fd);
    EXPECT_EQ(walk, (std::vector<int>{10, 20, 12, 13, 14}));
    for (int fd : walk) c.close(fd);
    EXPECT_EQ(c.count(), 0);
    EXPECT_FALSE(c.isActive());
}

}  // namespace
