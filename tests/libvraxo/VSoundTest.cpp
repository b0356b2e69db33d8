// The source base: weights, the play and transmit state with its messages,
// the test tone, and a source destroyed while listed.
#include "tests/libvraxo/VraxoTestSupport.h"

#include "platform/trel/trelData.h"
#include "tests/support/SpinBarrier.h"

#include <sys/socket.h>

#include <cmath>
#include <future>

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// Checks that a source's play flag, transmit flag and entry in the server's list stay in step,
// along with its weight and its test tone. Constructing a VSound brings up the shared
// VSound::server, so a test that needs another start mode sets it before its first source. With
// the fixture's manual mode the test drives the server through runCycles on its own thread; one
// test uses a real server thread and follows it through the state of a socket. Messages on stderr
// count as behaviour and are compared too.
class VSoundTest : public VraxoTest {};

TEST_F(VSoundTest, IntensityIsClampedToPlusMinusOne)
{
    VSound s;
    struct Case {
        float in, out;
    } cases[] = {{2.5f, 1.0f}, {-3.0f, -1.0f}, {0.5f, 0.5f}, {-1.0f, -1.0f}};
    for (const Case& c : cases) {
        EXPECT_EQ(s.setIntensity(c.in), c.out);
        EXPECT_EQ(s.getIntensity(), c.out);
    }
}

TEST_F(VSoundTest, SecondStartPlayingOnlyComplains)
{
    VSound s;
    EXPECT_EQ(s.startPlaying(), 0);
    CaptureStderr();
    EXPECT_EQ(s.startPlaying(), 0);
    EXPECT_EQ(GetCapturedStderr(), "VSound::startPlaying - Already playing!\n");
    EXPECT_EQ(VSound::server->getNumSound(), 1);
    EXPECT_EQ(s.stopPlaying(), 0);
    CaptureStderr();
    EXPECT_EQ(s.stopPlaying(), 0);
    EXPECT_EQ(GetCapturedStderr(), "VSound::stopPlaying - I'm not playing!!\n");
}

TEST_F(VSoundTest, PlayingAndTransmittingShareOneListEntry)
{
    int sv[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
    VSound s;
    // The data object has to be set before startTransmitting, which answers -2 without one. One
    // list entry serves both flags, so it goes only when the second of them is cleared.
    EXPECT_EQ(s.setTrelSendData(new trelData(sv[0])), 0);
    EXPECT_EQ(s.startTransmitting(), 0);
    EXPECT_EQ(s.startPlaying(), 0);
    EXPECT_EQ(VSound::server->getNumSound(), 1);
    EXPECT_EQ(s.stopPlaying(), 0);
    EXPECT_EQ(VSound::server->getNumSound(), 1);  // still transmitting
    CaptureStderr();
    EXPECT_EQ(s.startTransmitting(), 0);
    EXPECT_EQ(GetCapturedStderr(), "VSound::startTrasmitting - Already sending!\n");
    EXPECT_EQ(s.stopTransmitting(), 0);
    EXPECT_EQ(VSound::server->getNumSound(), 0);
    close(sv[0]);
    close(sv[1]);
}

TEST_F(VSoundTest, TransmittingNeedsADataObject)
{
    VSound s;
    CaptureStderr();
    EXPECT_EQ(s.startTransmitting(), -2);
    EXPECT_EQ(GetCapturedStderr(), "startTrasmitting-Can't transmit with no connection!\n");
    EXPECT_FALSE(s.isTransmitting());
    EXPECT_EQ(VSound::server->getNumSound(), 0);
}

TEST_F(VSoundTest, ConnectionCannotChangeWhileTransmitting)
{
    int sv[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
    VSound s;
    CaptureStderr();
    EXPECT_EQ(s.setTrelSendData(new trelData(sv[0])), 0);
    EXPECT_EQ(GetCapturedStderr(), "setTrelSendData!!!\n");
    ASSERT_EQ(s.startTransmitting(), 0);
    trelData* other = new trelData(sv[0]);
    CaptureStderr();
    EXPECT_EQ(s.setTrelSendData(other), -2);
    EXPECT_EQ(GetCapturedStderr(),
              "setTrelSendData!!!\nVraxo - Can't change the connection while transmitting\n");
    // A refused object stays the caller's, so the test deletes it; the accepted one above is left
    // to the source.
    delete other;
    s.stopTransmitting();
    close(sv[0]);
    close(sv[1]);
}

TEST_F(VSoundTest, FailedSendStopsTransmittingButNotPlaying)
{
    int sv[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
    close(sv[1]);  // the peer is gone: the send fails
    ScriptedSound s(constant(7));
    s.setTrelSendData(new trelData(sv[0]));
    s.startTransmitting();
    s.startPlaying();
    CaptureStderr();
    // One cycle both plays and sends the source. The failed send clears the transmit flag alone,
    // and as the play flag still holds the entry, the count stays 1.
    runCycles(1);
    std::string err = GetCapturedStderr();
    EXPECT_NE(err.find("sendData failed(1).. ending transmission\n"), std::string::npos) << err;
    EXPECT_FALSE(s.isTransmitting());
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(VSound::server->getNumSound(), 1);
    s.stopPlaying();
    close(sv[0]);
}

TEST_F(VSoundTest, WithoutAServerEveryStartAndStopFails)
{
    // Has to come before the first VSound, whose constructor tries to make the server; the failed
    // attempt leaves VSound::server null.
    VraxoServer::setStartMode(VraxoServer::StartMode::Fail);
    CaptureStderr();
    VSound s;
    EXPECT_EQ(GetCapturedStderr(),
              "Server PID = -1\nInitialization of server failed\nVraxoServer destructor called\n");
    EXPECT_EQ(VSound::server, nullptr);
    struct Case {
        int (VSound::*op)();
        const char* message;
    } cases[] = {
        {&VSound::startPlaying, "VSound::startPlaying - No sound server!!\n"},
        {&VSound::stopPlaying, "VSound::stopPlaying - No sound server!!\n"},
        {&VSound::startTransmitting, "VSound::startTransmitting - No sound server!!\n"},
        {&VSound::stopTransmitting, "VSound::stopTransmitting - No sound server!!\n"},
    };
    for (const Case& c : cases) {
        CaptureStderr();
        // The missing server is reported ahead of the source's own state: the two stops answer -1
        // with this message although nothing was started, not the complaint about not playing.
        EXPECT_EQ((s.*c.op)(), -1);
        EXPECT_EQ(GetCapturedStderr(), c.message);
    }
}

TEST_F(VSoundTest, TestToneRepeatsEachValueOnBothChannels)
{
    VSound s;
    s.setPitchShift(0.5f);
    std::vector<Sample> buf(2 * 10);
    CaptureStderr();
    ASSERT_EQ(s.getSamples(10.0f / 1000.0f, 1000, 2, buf.data()), 0);
    EXPECT_EQ(GetCapturedStderr(), ".");
    for (int k = 0; k < 10; ++k) {
        // For k = 1, sin(12560) is about -0.0873, so v is about -1397; the mask turns that into
        // 64139 and the casts to 16 bits bring back -1397.
        double v = std::sin(6.28 * k * 2000.0) * 32000.0 * 0.5;
        Sample expect = static_cast<Sample>(static_cast<uint16_t>(static_cast<long long>(v) & 0xffff));
        EXPECT_EQ(buf[2 * k], expect) << k;
        EXPECT_EQ(buf[2 * k + 1], expect) << k;
    }
}

TEST_F(VSoundTest, TestToneNeverWritesPastAnOddBlock)
{
    VSound s;
    // The fourth value is a sentinel: code that wrote samples in pairs would turn the 3 asked for
    // into 4 and overwrite it.
    std::vector<Sample> buf(4, 1234);
    // 3 frames of 1 channel: 3 samples.
    ASSERT_EQ(s.getSamples(0.003f, 1000, 1, buf.data()), 0);
    EXPECT_EQ(buf[3], 1234);
    CaptureStderr();
    EXPECT_EQ(s.getSamples(0.2f, 44100, 2, nullptr), -1);
    EXPECT_EQ(GetCapturedStderr(), ".VSound::getSamples - Bad buf pointer passed\n");
}

TEST_F(VSoundTest, DestroyingAPlayingSourceTakesItOffTheList)
{
    ScriptedSound keep(constant(100));
    keep.startPlaying();
    {
        ScriptedSound gone(constant(1000));
        gone.startPlaying();
        EXPECT_EQ(VSound::server->getNumSound(), 2);
    }
    EXPECT_EQ(VSound::server->getNumSound(), 1);
    runCycles(1);  // would call the destroyed source otherwise
    // The full 100 also shows that the divisor is back to 1; an entry still counted would give
    // 100/2 = 50.
    EXPECT_EQ(MemoryAudio::output()[0], 100);
    keep.stopPlaying();
}

TEST_F(VSoundTest, RacingStartsAndStopsKeepTheListAndTheFlagsInStep)
{
    // The server thread itself stops transmitting (a failed send) while the
    // caller starts and stops playing: each step must see the other's flag
    // and list entry together.
    int sv[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
    ScriptedSound s(constant(0));
    s.setTrelSendData(new trelData(sv[0]));
    // Both loops ask rounds.next about the same r and have to get the same answer, or one thread
    // would wait at the barrier alone.
    RaceRounds rounds(20000, std::chrono::seconds(20));
    SpinBarrier meet(2);
    int afterStarts = 0, afterStops = 0;
    CaptureStderr();
    std::thread transmit([&] {
        for (int r = 0; rounds.next(r); ++r) {
            meet.wait();
            s.startTransmitting();
            meet.wait();
            meet.wait();
            s.stopTransmitting();
            meet.wait();
        }
    });
    for (int r = 0; rounds.next(r); ++r) {
        meet.wait();
        s.startPlaying();
        meet.wait();
        // Read between the second and third meeting, when the transmit thread makes no call on the
        // source, so the values belong to one settled state. After the fourth, that thread gets no
        // further than the next round's first wait.
        if (VSound::server->getNumSound() != 1 || !s.isPlaying() || !s.isTransmitting()) ++afterStarts;
        meet.wait();
        s.stopPlaying();
        meet.wait();
        if (VSound::server->getNumSound() != 0 || s.isPlaying() || s.isTransmitting()) ++afterStops;
    }
    transmit.join();
    GetCapturedStderr();
    EXPECT_EQ(afterStarts, 0) << "rounds with the source started but not listed once";
    EXPECT_EQ(afterStops, 0) << "rounds with the source stopped but still listed";
    close(sv[0]);
    close(sv[1]);
}

TEST_F(VSoundTest, NewConnectionAfterAStopWaitsUntilTheSendIsLeft)
{
    VraxoServer::setStartMode(VraxoServer::StartMode::Thread);
    MemoryAudio::setRealTimePace(true);
    int old[2], next[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, old), 0);
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, next), 0);
    shrinkSocketBuffer(old[0], SO_SNDBUF);
    CaptureStderr();
    {
        // Watched notes when the server enters getSamples. The thread could also sleep elsewhere
        // after that, so the wait below wants a full socket as well, which places it in the send.
        Watched<ScriptedSound> s(constant(5));
        s.setTrelSendData(new trelData(old[0]));
        s.startTransmitting();
        // Nobody reads: the server thread waits inside the send of the first block.
        ASSERT_TRUE(eventually([&] { return !writableNow(old[0]) && s.serverWaitsInside(); }));
        s.stopTransmitting();
        // The old data object is the one the send waits in: it may only go
        // once the send has been given up.
        auto replaced = std::async(std::launch::async, [&] { return s.setTrelSendData(new trelData(next[0])); });
        // Polls with a limit because get() would hang the test if the replacement were stuck
        // behind the send. Closing the peer afterwards frees such a send, so that get() can finish
        // even then.
        bool returned = eventually([&] {
            return replaced.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        });
        close(old[1]);  // ends a send still under way
        EXPECT_TRUE(returned);
        EXPECT_EQ(replaced.get(), 0);
        // The new connection carries the next block.
        s.startTransmitting();
        unsigned char header[8];
        pollfd p{next[1], POLLIN, 0};
        ASSERT_EQ(poll(&p, 1, 20000), 1);
        // MSG_WAITALL gathers all 8 bytes even if the stream delivers them in pieces; the first
        // four hold the sample rate, high byte first.
        ASSERT_EQ(recv(next[1], header, sizeof header, MSG_WAITALL), 8);
        EXPECT_EQ(byteorder::readBE32(header), 44100u);
        s.stopTransmitting();
    }
    VraxoServer::shutdownServer();
    GetCapturedStderr();
    close(old[0]);
    close(next[0]);
    close(next[1]);
}

}  // namespace
