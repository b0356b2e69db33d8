// The live input source over the in-memory input device.
#include "tests/libvraxo/VraxoTestSupport.h"

#include <algorithm>
#include <chrono>
#include <thread>

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

class VSoundInputTest : public VraxoTest {};

std::vector<Sample> pattern(int samples)
{
    std::vector<Sample> s(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i) s[i] = static_cast<Sample>((i * 37) % 20000 - 10000);
    return s;
}

TEST_F(VSoundInputTest, OpensAReadPortAtTheInputRate)
{
    VSoundInput in;
    CaptureStderr();
    EXPECT_EQ(in.openPort("mic"), 0);
    EXPECT_EQ(GetCapturedStderr(),
              "VSoundInput::openPort - Sample rate = 44100\nTotal Time = 1.000000 seconds\n"
              "VSoundIntput::openPort - opened audio port\n");
    std::vector<MemoryAudio::PortRecord> ports = MemoryAudio::ports();
    ASSERT_EQ(ports.size(), 1u);
    EXPECT_EQ(ports[0].name, "mic");
    EXPECT_FALSE(ports[0].output);
    EXPECT_EQ(ports[0].queueSamples, 44100);
}

TEST_F(VSoundInputTest, NoInputRateOrNoPortMeansNoStart)
{
    struct Case {
        const char* what;
        long rate, source;
        const char* device;
    } cases[] = {
        {"digital input", 44100, AL_INPUT_DIGITAL, "memory"},
        {"no rate", 0, AL_INPUT_LINE, "memory"},
        {"device cannot record", 44100, AL_INPUT_LINE, "sndfile:/nonexistent/x.wav"},
    };
    for (const Case& c : cases) {
        AudioSettings::setParam(AL_INPUT_RATE, c.rate);
        AudioSettings::setParam(AL_INPUT_SOURCE, c.source);
        AudioSettings::setDevice(c.device);
        VSoundInput in;
        CaptureStderr();
        EXPECT_EQ(in.openPort("mic"), -1) << c.what;
        GetCapturedStderr();
        // Playing it is refused cycle by cycle instead of waiting forever.
        std::vector<Sample> block(2 * 8820);
        CaptureStderr();
        EXPECT_EQ(in.getSamples(0.2f, 44100, 2, block.data()), -1) << c.what;
        EXPECT_EQ(GetCapturedStderr(), "VSoundInput::getSamples - input port not open\n");
    }
}

TEST_F(VSoundInputTest, InputAtTheServerRateIsPlayedAsItCame)
{
    VSoundInput in;
    ASSERT_EQ(in.openPort("mic"), 0);
    std::vector<Sample> fed = pattern(2 * 2 * 8820);
    MemoryAudio::feedInput(fed);
    in.startPlaying();
    CaptureStderr();
    runCycles(2);
    std::string err = GetCapturedStderr();
    EXPECT_NE(err.find("before read: want:8820 \t have:35280\nafter: want:8820 \t have:17640\n"),
              std::string::npos) << err;
    EXPECT_EQ(MemoryAudio::output(), fed);
    in.stopPlaying();
}

TEST_F(VSoundInputTest, InputAtHalfTheRateIsResampled)
{
    AudioSettings::setParam(AL_INPUT_RATE, 22050);
    VSoundInput in;
    ASSERT_EQ(in.openPort("mic"), 0);
    std::vector<Sample> fed = pattern(2 * 4410);
    MemoryAudio::feedInput(fed);
    std::vector<Sample> out(2 * 8820);
    CaptureStderr();
    ASSERT_EQ(in.getSamples(0.2f, 44100, 2, out.data()), 0);
    EXPECT_EQ(GetCapturedStderr(), "8820\n");
    // The first output frame lies on the join with the previous record (none
    // yet: the first frame held), so input frame k plays at output 2k + 1.
    EXPECT_EQ(out[0], fed[0]);
    for (int j = 1; j < 8820; j += 2) {
        EXPECT_EQ(out[2 * j], fed[j - 1]) << j;
        EXPECT_EQ(out[2 * j + 1], fed[j]) << j;
    }
}

TEST_F(VSoundInputTest, StoppingTheServerWakesTheWaitForInput)
{
    VraxoServer::setStartMode(VraxoServer::StartMode::Thread);
    VSoundInput in;
    ASSERT_EQ(in.openPort("mic"), 0);
    in.startPlaying();  // nothing is ever fed: the server waits in ticks
    EXPECT_LT(timedShutdownOfBlockedServer(), std::chrono::seconds(1));
}

TEST_F(VSoundInputTest, ReopeningAfterAStopWaitsUntilTheWaitForInputIsLeft)
{
    VraxoServer::setStartMode(VraxoServer::StartMode::Thread);
    MemoryAudio::setRealTimePace(true);
    AudioSettings::setParam(AL_INPUT_RATE, 22050);
    CaptureStderr();
    {
        Watched<VSoundInput> in;
        ASSERT_EQ(in.openPort("mic"), 0);
        in.startPlaying();  // nothing is fed: the server waits for a block at 22050
        ASSERT_TRUE(eventually([&] { return in.serverWaitsInside(); }));
        in.stopPlaying();
        // A lower rate makes a smaller buffer: the old wait must not go on
        // to read its block into it.
        AudioSettings::setParam(AL_INPUT_RATE, 8000);
        ASSERT_EQ(in.openPort("mic"), 0);
        MemoryAudio::feedInput(pattern(2 * 4410));
        in.startPlaying();
        EXPECT_TRUE(eventually([] {
            std::vector<Sample> out = MemoryAudio::output();
            return std::any_of(out.begin(), out.end(), [](Sample v) { return v != 0; });
        }));
        in.stopPlaying();
    }
    VraxoServer::shutdownServer();
    GetCapturedStderr();
}

}  // namespace
