// The playback server: mixing, the list, the messages, rate changes, and
// sources that fail, finish, stop or are destroyed during a cycle.
#include "tests/libvraxo/VraxoTestSupport.h"

#include "libvraxo/VraxoMix.h"
#include "platform/trel/trelData.h"

#include <sys/socket.h>

#include <chrono>
#include <thread>

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// Drives the playback server cycle by cycle and checks what reaches the in-memory device. A cycle
// asks the listed sources for a block of 0.2 seconds, newest start first, and adds the samples of
// those playing, each scaled by its weight and divided by the number of listed sources. The sum is
// truncated after each addition, so expected values depend on the order of the starts. Sources may
// also fail, finish, stop or be deleted inside getSamples, which changes the list during the walk.
// Except in the last test, cycles run on the test's own thread.
class VraxoServerTest : public VraxoTest {};

// Every sample of the memory output equals v.
void expectAll(const std::vector<Sample>& out, Sample v)
{
    // Guards against a pass with nothing checked, since the loop below accepts an empty output.
    ASSERT_FALSE(out.empty());
    for (size_t i = 0; i < out.size(); ++i)
        if (out[i] != v) FAIL() << "sample " << i << " is " << out[i] << ", not " << v;
}

TEST_F(VraxoServerTest, TwoConstantSourcesMixToTheirWeightedMean)
{
    ScriptedSound a(constant(1000)), b(constant(3000));
    a.startPlaying();
    b.startPlaying();
    runCycles(1);
    // One block of 0.2 seconds at 44100 Hz is 8820 frames; the stereo output holds twice as many
    // samples.
    EXPECT_EQ(MemoryAudio::outputFrames(), 8820);
    expectAll(MemoryAudio::output(), 2000);  // 1000/2 + 3000/2
    a.stopPlaying();
    b.stopPlaying();
}

TEST_F(VraxoServerTest, EachContributionIsTruncatedAfterItsAddition)
{
    // The order of the starts matters, as the last one started is the head. The exact mean is 304
    // / 3 = 101.33, but the three truncations together lose more than 1.
    ScriptedSound a(constant(100)), b(constant(101)), c(constant(103));
    a.startPlaying();
    b.startPlaying();
    c.startPlaying();
    runCycles(1);
    // Head first: 103/3 -> 34, +101/3 -> 67, +100/3 -> 100 (not 101).
    expectAll(MemoryAudio::output(), 100);
    a.stopPlaying();
    b.stopPlaying();
    c.stopPlaying();
}

TEST_F(VraxoServerTest, WeightsScaleAndNegativeWeightsInvert)
{
    ScriptedSound a(constant(4000)), b(constant(2000));
    a.setIntensity(0.5f);
    b.setIntensity(-1.0f);
    a.startPlaying();
    b.startPlaying();
    runCycles(1);
    expectAll(MemoryAudio::output(), 0);  // 0.5*4000/2 - 2000/2
    a.stopPlaying();
    b.stopPlaying();
}

TEST_F(VraxoServerTest, AnEmptyListWritesSilenceEveryCycle)
{
    VSound s;  // starts the server
    runCycles(2);
    EXPECT_EQ(MemoryAudio::outputFrames(), 2 * 8820);
    expectAll(MemoryAudio::output(), 0);
}

TEST_F(VraxoServerTest, MixSaturatesInsteadOfWrapping)
{
    // The sum 30000 + 30000 = 60000 would wrap to -5536 in 16 bits; clamping ends it at 32767.
    struct Case {
        Sample out, in;
        float scale, divisor;
        Sample expect;
    } cases[] = {
        {30000, 30000, 1.0f, 1.0f, 32767},
        {-30000, -30000, 1.0f, 1.0f, -32768},
        {-32768, 32767, -1.0f, 1.0f, -32768},
        {100, 301, 1.0f, 3.0f, 200},   // 100 + 100.33, truncated
        {-100, -301, 1.0f, 3.0f, -200},  // toward zero
    };
    for (const Case& c : cases) {
        Sample out = c.out;
        VraxoMix::mixSaturating(&out, &c.in, 1, c.scale, c.divisor);
        EXPECT_EQ(out, c.expect) << c.out << " + " << c.in;
    }
}

TEST_F(VraxoServerTest, TransmitOnlySourceIsSentNotMixedButCounts)
{
    int sv[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
    ScriptedSound played(constant(3000)), sent(constant(9000));
    sent.setTrelSendData(new trelData(sv[0]));
    sent.startTransmitting();
    played.startPlaying();
    // The cycle sends on the test's thread, so without a reader a full socket buffer could block
    // it for good. The shutdown further down ends the last read with 0, which lets this thread
    // finish before the join.
    std::thread drain([&] {
        char buf[4096];
        while (read(sv[1], buf, sizeof buf) > 0) {
        }
    });
    runCycles(1);
    EXPECT_EQ(sent.calls, 1);
    expectAll(MemoryAudio::output(), 1500);  // 3000 / 2 listed sources
    sent.stopTransmitting();
    played.stopPlaying();
    shutdown(sv[0], SHUT_RDWR);
    drain.join();
    close(sv[0]);
    close(sv[1]);
}

TEST_F(VraxoServerTest, FailingSourceIsSkippedButCountsInTheDivisor)
{
    ScriptedSound bad(constant(1000), 2, -1), good(constant(3000));
    bad.startPlaying();
    good.startPlaying();
    // The bad source fills its block with 1000 before it answers -1; a mix that took it would give
    // 2000 instead of 1500.
    runCycles(1);
    EXPECT_EQ(bad.calls, 1);
    expectAll(MemoryAudio::output(), 1500);
    bad.stopPlaying();
    good.stopPlaying();
}

TEST_F(VraxoServerTest, FinishedSourceIsMixedThenDroppedWithFlagsKept)
{
    ScriptedSound done(constant(2000), 2, 1);
    done.startPlaying();
    CaptureStderr();
    runCycles(1);  // the first cycle opens the port
    EXPECT_EQ(GetCapturedStderr(), "Sample rate = 44100\nSound removed from server (len = 0)\n");
    expectAll(MemoryAudio::output(), 2000);
    EXPECT_EQ(VSound::server->getNumSound(), 0);
    EXPECT_TRUE(done.isPlaying());
    CaptureStderr();
    // The dropped source still has its play flag, so this start only complains and lists nothing.
    // The stop clears the flag although the entry is gone, and only after that can a start list
    // the source again.
    done.startPlaying();
    done.stopPlaying();
    EXPECT_EQ(GetCapturedStderr(),
              "VSound::startPlaying - Already playing!\n"
              "removeSound - remove non-head (Before loop)\n"
              "VraxoServer::removeSound- Unable to find target\n");
    runCycles(1);
    EXPECT_EQ(done.calls, 1);
}

TEST_F(VraxoServerTest, RemovingFromTheMiddleKeepsTheOrder)
{
    ScriptedSound s1(constant(1)), s2(constant(2)), s3(constant(3)), s4(constant(4));
    for (ScriptedSound* s : {&s1, &s2, &s3, &s4}) s->startPlaying();
    // The list is s4 s3 s2 s1; s3 is the second.
    CaptureStderr();
    s3.stopPlaying();
    EXPECT_EQ(GetCapturedStderr(),
              "removeSound - remove non-head (Before loop)\nSound removed from server (len= 3)\n");
    EXPECT_EQ(VSound::server->getNumSound(), 3);
    EXPECT_EQ(s4.getNextSound(), &s2);
    EXPECT_EQ(s2.getNextSound(), &s1);
    EXPECT_EQ(s1.getNextSound(), nullptr);
    EXPECT_EQ(s3.getNextSound(), nullptr);
    CaptureStderr();
    // Called straight on the server, as stopPlaying would end at its own check of the play flag.
    // The failed search leaves the list and its count alone.
    VSound::server->removeSound(&s3);
    EXPECT_EQ(GetCapturedStderr(),
              "removeSound - remove non-head (Before loop)\n"
              "VraxoServer::removeSound- Unable to find target\n");
    EXPECT_EQ(VSound::server->getNumSound(), 3);
    for (ScriptedSound* s : {&s1, &s2, &s4}) s->stopPlaying();
}

TEST_F(VraxoServerTest, AddingPrintsTheCountAndTheAddress)
{
    VSound s;
    CaptureStderr();
    s.startPlaying();
    char expect[128];
    std::snprintf(expect, sizeof expect, "Sound added to server (len = 1)\nSound added to server (addr = %lx)\n",
                  static_cast<unsigned long>(reinterpret_cast<uintptr_t>(&s)));
    EXPECT_EQ(GetCapturedStderr(), expect);
    CaptureStderr();
    // Removing the head prints this one line; the message about a non-head appears when the search
    // has to go past the head.
    s.stopPlaying();
    EXPECT_EQ(GetCapturedStderr(), "Sound removed from server (len = 0)\n");
}

TEST_F(VraxoServerTest, OutputRateChangeReopensThePort)
{
    VSound s;
    CaptureStderr();
    runCycles(1);
    AudioSettings::setParam(AL_OUTPUT_RATE, 48000);
    runCycles(1);
    std::string err = GetCapturedStderr();
    EXPECT_NE(err.find("Sample rate = 44100\n"), std::string::npos) << err;
    EXPECT_NE(err.find("SampleRate changed to:48000\nSample rate = 48000\n"), std::string::npos) << err;
    std::vector<MemoryAudio::PortRecord> ports = MemoryAudio::ports();
    ASSERT_EQ(ports.size(), 2u);
    EXPECT_EQ(ports[0].name, "Vraxo Playback Server");
    // The queue holds two blocks and the fill point is one, both counted in samples: 44100 * 0.2 *
    // 2 channels = 17640, and twice that is 35280. At 48000 the same rule gives 19200 and 38400.
    EXPECT_EQ(ports[0].queueSamples, 35280);
    EXPECT_EQ(ports[0].fillPoints, std::vector<long>{17640});
    EXPECT_TRUE(ports[0].closed);
    EXPECT_EQ(ports[1].rate, 48000);
    EXPECT_EQ(ports[1].channels, 2);
    EXPECT_EQ(ports[1].queueSamples, 38400);
    EXPECT_EQ(ports[1].fillPoints, std::vector<long>{19200});
    EXPECT_EQ(MemoryAudio::outputFrames(), 8820 + 9600);
    EXPECT_EQ(VSound::server->getSampleRate(), 48000);
}

TEST_F(VraxoServerTest, UnsupportedRateWritesNothingUntilItChanges)
{
    AudioSettings::setParam(AL_OUTPUT_RATE, 0);
    CaptureStderr();
    VSound s;
    // Calls runCycle directly because runCycles insists on 0. The second call shows that a bad
    // rate left unchanged keeps failing.
    EXPECT_EQ(VSound::server->runCycle(), -1);
    EXPECT_EQ(VSound::server->runCycle(), -1);
    EXPECT_EQ(MemoryAudio::outputFrames(), 0);
    AudioSettings::setParam(AL_OUTPUT_RATE, 22050);
    EXPECT_EQ(VSound::server->runCycle(), 0);
    std::string err = GetCapturedStderr();
    EXPECT_NE(err.find("Unsupported sample rate on audio panel..\n"), std::string::npos) << err;
    EXPECT_NE(err.find("SampleRate changed to:22050\n"), std::string::npos) << err;
    EXPECT_EQ(MemoryAudio::outputFrames(), 4410);
}

TEST_F(VraxoServerTest, PanelRatesFollowTheirRules)
{
    struct Case {
        long output, input, source;
        bool knowsDigital;
        int expectOut, expectIn;
    } cases[] = {
        {48000, 44100, AL_INPUT_LINE, false, 48000, 44100},
        {AL_RATE_INPUTRATE, 32000, AL_INPUT_LINE, false, 32000, 32000},
        {AL_RATE_INPUTRATE, 32000, AL_INPUT_DIGITAL, false, -1, -1},
        {0, 0, AL_INPUT_LINE, true, -1, -2},
        {0, 0, AL_INPUT_LINE, false, -2, -2},
    };
    for (const Case& c : cases) {
        // Each case sets all four values, so nothing carries over from the case before. An output
        // set to follow the input gives 32000 for the line input at 32000, but -1 for the digital
        // input when its rate is not known.
        AudioSettings::setParam(AL_OUTPUT_RATE, c.output);
        AudioSettings::setParam(AL_INPUT_RATE, c.input);
        AudioSettings::setParam(AL_INPUT_SOURCE, c.source);
        AudioSettings::setDefault(AL_DIGITAL_INPUT_RATE, 0, c.knowsDigital);
        EXPECT_EQ(VraxoServer::getOutputRate(), c.expectOut) << c.output << " " << c.input;
        EXPECT_EQ(VraxoServer::getInputRate(), c.expectIn) << c.output << " " << c.input;
    }
}

TEST_F(VraxoServerTest, SourceStoppingItselfMidWalkLeavesTheOthersAlone)
{
    // The list is c, b, a, so b leaves from the middle while the walk stands on it, and a must
    // still be reached. Had b been mixed, the result would be 2999.
    ScriptedSound a(constant(1000)), b(constant(3000)), c(constant(5000));
    a.startPlaying();
    b.startPlaying();
    c.startPlaying();
    b.onCall = [&] { b.stopPlaying(); };  // the network source does this on a loss
    runCycles(1);
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(c.calls, 1);
    // b is no longer playing when the server looks: not mixed; divisor stays 3.
    expectAll(MemoryAudio::output(), 1999);  // 5000/3 -> 1666, + 1000/3 -> 1999
    EXPECT_EQ(VSound::server->getNumSound(), 2);
    a.stopPlaying();
    c.stopPlaying();
}

TEST_F(VraxoServerTest, SourceDestroyedInTheServerThreadIsNeverTouchedAgain)
{
    ScriptedSound a(constant(1000));
    // Made with new because both are deleted inside the cycle. Their destructors detach from the
    // server while its walk is under way on this same thread, so they cannot wait for the cycle to
    // end.
    auto* self = new ScriptedSound(constant(3000), 2, 1);
    auto* victim = new ScriptedSound(constant(7000));
    victim->startPlaying();
    self->startPlaying();
    a.startPlaying();
    // List: a, self, victim. self deletes victim (later in the walk) and
    // then itself, from its own getSamples.
    self->onCall = [&] {
        delete victim;
        delete self;
    };
    runCycles(1);  // ASan reports any use of the freed sources
    expectAll(MemoryAudio::output(), 333);  // only a: 1000/3
    EXPECT_EQ(VSound::server->getNumSound(), 1);
    runCycles(1);
    EXPECT_EQ(a.calls, 2);
    a.stopPlaying();
}

TEST_F(VraxoServerTest, SourcesJoinANewServerAfterTheOldOneIsGone)
{
    ScriptedSound a(constant(800));
    a.startPlaying();
    // The shutdown leaves the play flag of a set, so a has to be stopped before startPlaying will
    // list it on the new server. As b is never started, the divisor is 1 and the sample keeps its
    // full 800.
    VraxoServer::shutdownServer();
    ScriptedSound b(constant(0));  // makes a new server
    a.stopPlaying();               // not on the new list: only the not-found messages
    a.startPlaying();
    EXPECT_EQ(VSound::server->getNumSound(), 1);
    runCycles(1);
    EXPECT_EQ(MemoryAudio::output()[0], 800);
    a.stopPlaying();
}

TEST_F(VraxoServerTest, ThreadedServerStopsCooperativelyWhileSourcesPlay)
{
    VraxoServer::setStartMode(VraxoServer::StartMode::Thread);
    MemoryAudio::setRealTimePace(true);
    CaptureStderr();
    {
        ScriptedSound a(constant(500));
        a.startPlaying();
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The time limit makes a stuck server fail the check below instead of hanging the test.
        while (a.calls < 2 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_GE(a.calls, 2);
    }  // destroyed while the thread runs: waits for the cycle to let go
    // From now on the port write never completes by itself: only the stop
    // can end it.
    MemoryAudio::setStallWrites(true);
    // Longer than one block of 0.2 seconds, which gives the thread time to get into a stalled
    // write before the stop.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    VraxoServer::shutdownServer();
    std::string err = GetCapturedStderr();
    EXPECT_NE(err.find("VraxoServer destroyed, killing serverPID\nVraxoServer destructor called\n"),
              std::string::npos) << err;
}

}  // namespace
