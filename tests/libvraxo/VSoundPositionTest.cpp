// The play position of buffer and file sources: where a sound ends, how
// exact it stays as the sound plays on, and what a pitch change keeps.
#include "tests/libvraxo/VraxoTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

// A stereo pattern whose every frame differs from its neighbours:
// left k % 30000 - 15000, right its negative.
std::vector<Sample> framePattern(int frames)
{
    std::vector<Sample> s;
    for (int k = 0; k < frames; ++k) {
        // Frame 29999 holds 14999 and frame 30000 starts over at -15000, so frames 30000 apart
        // look alike.
        Sample v = static_cast<Sample>(k % 30000 - 15000);
        s.push_back(v);
        s.push_back(static_cast<Sample>(-v));
    }
    return s;
}

// Samples held in memory, always played through reSample.
class MemorySound : public VSoundBuffer {
public:
    MemorySound(int rate, int channels, const std::vector<Sample>& samples)
    {
        sampleRate = rate;
        nChannels = channels;
        // bufferSize counts bytes and totalSamples counts samples over all channels. The size has
        // to be set first, as the allocation uses it.
        bufferSize = static_cast<uint32_t>(samples.size() * sizeof(Sample));
        totalSamples = static_cast<int>(samples.size());
        sampleBuffer = static_cast<Sample*>(std::malloc(bufferSize));
        std::copy(samples.begin(), samples.end(), sampleBuffer);
        // The time goes by frames, not samples: 88200 stereo samples at 44100 are 44100 frames, or
        // 1 second.
        totalTime = (1.0 / rate) * static_cast<double>(samples.size() / static_cast<size_t>(channels));
    }
    // The sound must leave the server while it is still a MemorySound. Once this destructor is
    // through, a virtual getSamples would no longer reach the override below.
    ~MemorySound() override { detachFromServer(); }
    int getSamples(float nSeconds, int serverRate, int serverChannels, Sample* buf) override
    {
        return reSample(nSeconds, serverRate, serverChannels, buf);
    }
};

class VSoundPositionTest : public VraxoTest {
protected:
    std::string patternFile(int frames)
    {
        std::string f = path("pattern" + std::to_string(frames) + ".wav");
        writeWav(f, 44100, 2, framePattern(frames));
        return f;
    }
};

TEST_F(VSoundPositionTest, NonLoopingFileEndsOnceAfterItsLastSample)
{
    // Lengths of whole 0.2 s blocks end exactly at a block's end: the next
    // block finds the position at the end.
    struct Case {
        const char* what;
        int frames;
    } cases[] = {{"3.0 s", 132300}, {"0.2 s", 8820}, {"3.1 s", 136710}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryAudio::clear();
        VSoundFile s;
        ASSERT_EQ(s.loadFile(patternFile(c.frames).c_str()), c.frames);
        s.startPlaying();
        // The blocks that hold the sound, rounded up, and three more of silence: 136710 frames
        // take 16 blocks, so 19 are run.
        int blocks = (c.frames + 8819) / 8820 + 3;
        CaptureStderr();
        runCycles(blocks);
        std::string err = GetCapturedStderr();
        std::vector<Sample> expect = framePattern(c.frames);
        // Pads the pattern with zeros to the length of the output, so the comparison also covers
        // the silence after the last sample.
        expect.resize(static_cast<size_t>(blocks) * 2 * 8820, 0);
        ASSERT_EQ(MemoryAudio::output(), expect);
        EXPECT_EQ(VSound::server->getNumSound(), 0);
        size_t first = err.find("Finished\n");
        EXPECT_NE(first, std::string::npos) << err;
        // Searching on from one character past the first hit finds a second report, if there is
        // one.
        EXPECT_EQ(err.find("Finished\n", first + 1), std::string::npos) << "finished twice";

        // Started again, it plays from its beginning.
        s.stopPlaying();
        MemoryAudio::clear();
        s.startPlaying();
        runCycles(1);
        std::vector<Sample> again = framePattern(std::min(c.frames, 8820));
        again.resize(2 * 8820, 0);
        EXPECT_EQ(MemoryAudio::output(), again);
        s.stopPlaying();
    }
}

TEST_F(VSoundPositionTest, BlockStartingAtTheEndIsSilentAndFinishes)
{
    VSoundFile s;
    ASSERT_EQ(s.loadFile(patternFile(8820).c_str()), 8820);
    std::vector<Sample> out(2 * 8820);
    // This block takes the last frame and still returns 0. The end is reported only by the next
    // block, which finds nothing left to play.
    ASSERT_EQ(s.getSamples(0.2f, 44100, 2, out.data()), 0);
    EXPECT_EQ(s.getFramePosition(), 8820.0);
    CaptureStderr();
    EXPECT_EQ(s.getSamples(0.2f, 44100, 2, out.data()), 1);
    EXPECT_EQ(GetCapturedStderr(), "Finished\n");
    EXPECT_EQ(out, std::vector<Sample>(2 * 8820, 0));
}

TEST_F(VSoundPositionTest, LoopingFileAtTheServerRateNeverSkipsAFrame)
{
    // 8000 blocks are 26.7 minutes: a position grown by 0.2 s per block
    // slips a frame after about 25.
    const int frames = 30000, blocks = 8000;
    VSoundFile s;
    ASSERT_EQ(s.loadFile(patternFile(frames).c_str()), frames);
    s.enableLoop();
    std::vector<Sample> in = framePattern(frames), out(2 * 8820);
    for (long long n = 0; n < blocks; ++n) {
        ASSERT_EQ(s.getSamples(0.2f, 44100, 2, out.data()), 0);
        // Frames of the file at both ends of the block. Block 3 runs from 26460 to 35279, which is
        // 5279 after the wrap, so it crosses the loop's join.
        long long first = n * 8820 % frames, last = (n * 8820 + 8819) % frames;
        ASSERT_EQ(out[0], in[static_cast<size_t>(2 * first)]) << "block " << n;
        ASSERT_EQ(out[2 * 8819], in[static_cast<size_t>(2 * last)]) << "block " << n;
    }
    // 8000 blocks are 70560000 frames, exactly 2352 rounds of the file, so the position must be
    // back at 0 and not at 30000.
    EXPECT_EQ(s.getFramePosition(), static_cast<double>(blocks * 8820LL % frames));
}

// Largest difference of the left channel from the ideal sine in the first
// minute and in the fourth.
struct SineError {
    double early = 0, late = 0;
};

SineError resampledSineError(int bufferRate, int serverRate)
{
    const double freq = 1234.5, amp = 20000.0, pi = 3.14159265358979323846;
    // One second more than the 240 that are played, so the sound does not end inside the measured
    // stretch.
    const int seconds = 241;
    std::vector<Sample> mono(static_cast<size_t>(bufferRate) * seconds);
    for (size_t n = 0; n < mono.size(); ++n)
        mono[n] = static_cast<Sample>(std::lround(amp * std::sin(2 * pi * freq * static_cast<double>(n) / bufferRate)));
    MemorySound s(bufferRate, 1, mono);
    SineError e;
    // 0.2f lies slightly above 0.2, so cutting off the fraction gives 8820 frames at 44100 and not
    // 8819.
    int blockFrames = static_cast<int>(0.2f * static_cast<float>(serverRate));
    std::vector<Sample> out(static_cast<size_t>(2 * blockFrames));
    // Counts output frames over all blocks and is never reset. The ideal sine therefore follows
    // the total time played, and a position that drifts shows as a growing error.
    long long k = 0;
    for (int block = 0; block < 5 * 240; ++block) {
        if (s.getSamples(0.2f, serverRate, 2, out.data()) != 0) break;
        // With five blocks a second, the first minute is blocks 0 to 299 and the fourth is blocks
        // 900 to 1199.
        bool early = block < 5 * 60, late = block >= 5 * 180;
        for (int j = 0; j < blockFrames; ++j, ++k) {
            if (!early && !late) continue;
            double ideal = amp * std::sin(2 * pi * freq * static_cast<double>(k) / serverRate);
            double err = std::fabs(out[static_cast<size_t>(2 * j)] - ideal);
            double& worst = early ? e.early : e.late;
            worst = std::max(worst, err);
        }
    }
    return e;
}

TEST_F(VSoundPositionTest, ResampledSoundIsAsExactInItsFourthMinuteAsInItsFirst)
{
    struct Case {
        int bufferRate, serverRate;
    } cases[] = {{48000, 44100}, {22050, 48000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bufferRate) + " on " + std::to_string(c.serverRate));
        SineError e = resampledSineError(c.bufferRate, c.serverRate);
        // Linear interpolation alone stays within about 400 here.
        EXPECT_GT(e.early, 0.0);
        EXPECT_LT(e.early, 450.0);
        // The late error is held against the early one because a drift adds to what interpolation
        // costs anyway. In the 48000 buffer, a position off by a tenth of a frame is wrong by
        // about 320 where the sine is steepest.
        EXPECT_LE(e.late, e.early + 2.0) << "first minute " << e.early << ", fourth " << e.late;
    }
}

TEST_F(VSoundPositionTest, PitchChangeKeepsThePosition)
{
    struct Case {
        float pitch;
    } cases[] = {{2.0f}, {0.5f}, {1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        VSoundFile s;
        ASSERT_EQ(s.loadFile(patternFile(5 * 44100).c_str()), 5 * 44100);
        std::vector<Sample> in = framePattern(5 * 44100), out(2 * 8820);
        // Five blocks of 8820 frames bring the position to exactly 44100.
        for (int i = 0; i < 5; ++i) ASSERT_EQ(s.getSamples(0.2f, 44100, 2, out.data()), 0);
        ASSERT_EQ(s.getFramePosition(), 44100.0);  // 1 s in
        s.setPitchShift(c.pitch);
        ASSERT_EQ(s.getSamples(0.2f, 44100, 2, out.data()), 0);
        // The block goes on from frame 44100 at the new speed.
        EXPECT_EQ(out[0], in[2 * 44100]);
        // The last output frame lies 8819 steps after the first. At pitch 1.5 that is 57328.5,
        // between frames 57328 (12328) and 57329 (12329); the mean 12328.5 is cut to 12328.
        double lastPos = 44100.0 + 8819.0 * c.pitch;
        int f = static_cast<int>(lastPos);
        float a = in[static_cast<size_t>(2 * f)], b = in[static_cast<size_t>(2 * (f + 1))];
        float d = static_cast<float>(lastPos - f);
        EXPECT_EQ(out[2 * 8819], static_cast<Sample>(static_cast<int>(a + (b - a) * d)));
        EXPECT_DOUBLE_EQ(s.getFramePosition(), 44100.0 + 8820.0 * c.pitch);
        // Back to 1.0, the copy goes on from there.
        s.setPitchShift(1.0f);
        ASSERT_EQ(s.getSamples(0.2f, 44100, 2, out.data()), 0);
        // A whole number for all three pitches (61740, 48510 and 57330), so the copy resumes
        // exactly on a frame.
        int next = static_cast<int>(44100.0 + 8820.0 * c.pitch);
        EXPECT_EQ(out[0], in[static_cast<size_t>(2 * next)]);
    }
}

}  // namespace
