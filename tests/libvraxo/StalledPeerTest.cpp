// Peers that stop talking or stop reading: neither may hold up the other
// sources, stopping, or local playback.
#include "tests/libvraxo/VraxoTestSupport.h"

#include "platform/trel/trelData.h"

#include <sys/socket.h>

#include <algorithm>
#include <future>
#include <memory>

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

class StalledPeerTest : public VraxoTest {};

bool outputHolds(Sample v)
{
    std::vector<Sample> out = MemoryAudio::output();
    return std::find(out.begin(), out.end(), v) != out.end();
}

TEST_F(StalledPeerTest, StoppingASourceThatWaitsForAQuietPeerFreesTheCycle)
{
    struct Case {
        const char* what;
        bool transmits;  // relays what it receives instead of playing it
    } cases[] = {{"stopPlaying", false}, {"stopTransmitting", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VraxoServer::setStartMode(VraxoServer::StartMode::Thread);
        MemoryAudio::setRealTimePace(true);
        int in[2], relay[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, in), 0);
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, relay), 0);
        CaptureStderr();
        {
            ScriptedSound local(constant(1000));
            Watched<VSoundNetSource> quiet;
            ASSERT_EQ(quiet.setTrelRecvData(new trelData(in[0])), 0);
            ASSERT_EQ(quiet.setTrelSendData(new trelData(relay[0])), 0);
            if (c.transmits) quiet.startTransmitting();
            else quiet.startPlaying();
            ASSERT_TRUE(eventually([&] { return quiet.serverWaitsInside(); }));
            local.startPlaying();
            auto stopped = std::async(std::launch::async, [&] {
                if (c.transmits) quiet.stopTransmitting();
                else quiet.stopPlaying();
            });
            ASSERT_EQ(stopped.wait_for(std::chrono::seconds(10)), std::future_status::ready);
            // The local source plays alone, at full weight.
            EXPECT_TRUE(eventually([] { return outputHolds(1000); }, std::chrono::seconds(10)))
                << "the cycle still waits for the quiet peer";

            // Nothing of a record had come: the stream is whole, and a
            // record sent now plays once the source is started again.
            ScriptedSound peer(constant(0));
            peer.setTrelSendData(new trelData(in[1]));
            std::vector<Sample> block(2 * 8820, 2000);
            ASSERT_EQ(peer.sendSamples(0.2f, 44100, block.data()), 0);
            quiet.startPlaying();
            EXPECT_TRUE(eventually([] { return outputHolds(1500); }, std::chrono::seconds(10)));
            local.stopPlaying();
            quiet.stopPlaying();
        }
        VraxoServer::shutdownServer();
        GetCapturedStderr();
        for (int fd : {in[0], in[1], relay[0], relay[1]}) close(fd);
        MemoryAudio::clear();
    }
}

// A peer that accepts and never reads, on a connection of the given kind.
struct Deaf {
    const char* what;
    int cycles;  // enough to fill every buffer on the way
    std::function<void(int* sender, std::function<void()>* cleanUp)> open;
};

const Deaf deafPeers[] = {
    {"local socket, small buffers", 40,
     [](int* sender, std::function<void()>* cleanUp) {
         int sv[2];
         ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
         shrinkSocketBuffer(sv[0], SO_SNDBUF);
         *sender = sv[0];
         *cleanUp = [sv] {
             close(sv[0]);
             close(sv[1]);
         };
     }},
    // The system's own buffers take a few megabytes (about 80 records).
    {"TCP", 250,
     [](int* sender, std::function<void()>* cleanUp) {
         auto link = std::make_shared<Link>();
         *sender = link->client->getFD();
         *cleanUp = [link] {
             delete link->client;
             delete link->server;
         };
     }},
};

TEST_F(StalledPeerTest, APeerThatDoesNotReadNeverHoldsUpLocalPlayback)
{
    for (const Deaf& c : deafPeers) {
        SCOPED_TRACE(c.what);
        MemoryAudio::clear();
        int fd = -1;
        std::function<void()> cleanUp;
        c.open(&fd, &cleanUp);
        ScriptedSound local(constant(900)), sender(constant(1));
        local.startPlaying();
        sender.setTrelSendData(new trelData(fd));
        sender.startTransmitting();
        CaptureStderr();
        auto cycles = std::async(std::launch::async, [&] {
            int kept = 0;
            while (kept < c.cycles && VSound::server->runCycle() == 0) ++kept;
            return kept;
        });
        bool returned = cycles.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
        EXPECT_TRUE(returned) << "a cycle waits for the peer to read";
        if (!returned) shutdown(fd, SHUT_RDWR);  // ends the send, so that the test can end
        EXPECT_EQ(cycles.get(), c.cycles);
        std::string err = GetCapturedStderr();
        // Either blocks were dropped, or the transmission ended with its message.
        bool dropped = err.find("dropping blocks") != std::string::npos;
        bool ended = err.find("sendData failed(") != std::string::npos &&
                     err.find(".. ending transmission\n") != std::string::npos;
        EXPECT_TRUE(dropped || ended) << err;
        // Every block of local playback is there: 900 over the two listed
        // sources, or alone once the transmission has ended.
        std::vector<Sample> out = MemoryAudio::output();
        ASSERT_EQ(out.size(), static_cast<size_t>(c.cycles) * 2 * 8820);
        for (int b = 0; b < c.cycles; ++b) {
            Sample v = out[static_cast<size_t>(b) * 2 * 8820];
            ASSERT_TRUE(v == 450 || v == 900) << "block " << b << ": " << v;
            for (int i = 0; i < 2 * 8820; ++i) ASSERT_EQ(out[static_cast<size_t>(b) * 2 * 8820 + i], v);
        }
        if (sender.isTransmitting()) {
            auto stopped = std::async(std::launch::async, [&] { sender.stopTransmitting(); });
            EXPECT_EQ(stopped.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        }
        local.stopPlaying();
        cleanUp();
    }
}

}  // namespace
