// How the process's server ends: beside a second server, at exit() called
// in a callback, and when it is shut down while a cycle runs.
#include "tests/libvraxo/VraxoTestSupport.h"

#include "platform/trel/trelData.h"

#include <sys/socket.h>

#include <future>

namespace {

class ServerLifetimeTest : public VraxoTest {
protected:
    void SetUp() override
    {
        VraxoTest::SetUp();
        // The server thread runs in the child that a death test starts.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        VraxoServer::setStartMode(VraxoServer::StartMode::Thread);
        MemoryAudio::setRealTimePace(true);
    }
};

// Waits for exit() in the server thread.
[[noreturn]] void idle()
{
    for (;;) ::pause();
}

TEST_F(ServerLifetimeTest, ASecondServerLeavesTheFirstOneRunning)
{
    EXPECT_EXIT(
        {
            ScriptedSound s(constant(100));
            s.startPlaying();
            int first = VraxoServer::serverPID;
            ::testing::internal::CaptureStderr();
            auto* second = new VraxoServer;
            second->initializeServer();
            delete second;
            ::testing::internal::GetCapturedStderr();
            if (VraxoServer::serverPID != first) std::_Exit(2);
            long before = MemoryAudio::outputFrames();
            if (!eventually([&] { return MemoryAudio::outputFrames() > before + 8820; })) std::_Exit(3);
            s.stopPlaying();
            // The first server is stopped at exit.
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

void exitFive(void*)
{
    std::exit(5);
}

TEST_F(ServerLifetimeTest, ExitFromACallbackEndsTheProgram)
{
    EXPECT_EXIT(
        {
            ScriptedSound s(constant(0));
            s.onCall = [] { std::exit(7); };
            s.startPlaying();
            idle();
        },
        ::testing::ExitedWithCode(7), "");
    EXPECT_EXIT(
        {
            int sv[2];
            if (socketpair(AF_UNIX, SOCK_STREAM, 0, sv) != 0) std::_Exit(2);
            VSoundNetSource net;
            net.setTrelRecvData(new trelData(sv[0]));
            close(sv[1]);  // the connection is lost at the first read
            net.userConnectLostHandler = exitFive;
            net.startPlaying();
            idle();
        },
        ::testing::ExitedWithCode(5), "");
}

TEST_F(ServerLifetimeTest, TheServerStaysSetUntilItsThreadHasStopped)
{
    std::atomic<bool> inside{false}, stopping{false}, sawNoServer{false};
    ScriptedSound s(constant(0));
    s.onCall = [&] {
        inside = true;
        if (!eventually([&] { return stopping.load(); })) return;
        // Long enough for a shutdown that does not wait for the thread to
        // have cleared the pointer.
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        while (std::chrono::steady_clock::now() < until) {
            if (!VSound::server) sawNoServer = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    s.startPlaying();
    ASSERT_TRUE(eventually([&] { return inside.load(); }));
    ::testing::internal::CaptureStderr();
    stopping = true;
    auto stopped = std::async(std::launch::async, VraxoServer::shutdownServer);
    bool returned = stopped.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(returned) << "the shutdown hangs";
    EXPECT_FALSE(sawNoServer) << "the cycle saw the server pointer cleared under it";
    stopped.wait();
    EXPECT_EQ(VSound::server, nullptr);
}

}  // namespace
