// Listening test: two generated tones, each a looping sound file, mixed by
// the server into the WAV file sink; the file's spectrum must show both
// tones and nothing loud elsewhere.
#include "tests/libvraxo/VraxoTestSupport.h"

#include <sndfile.h>

#include <cmath>

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

class MixSpectrumTest : public VraxoTest {};

std::vector<Sample> tone(double hz, int rate, int frames, double amplitude)
{
    std::vector<Sample> s;
    for (int k = 0; k < frames; ++k) {
        Sample v = static_cast<Sample>(amplitude * std::sin(2.0 * M_PI * hz * k / rate));
        s.push_back(v);
        s.push_back(v);
    }
    return s;
}

// Magnitude of one frequency in a channel, normalised to the amplitude of a
// full-scale sine (Goertzel).
double level(const std::vector<short>& frames, int channels, double hz, int rate)
{
    size_t n = frames.size() / static_cast<size_t>(channels);
    double w = 2.0 * M_PI * hz / rate, coeff = 2.0 * std::cos(w), s1 = 0, s2 = 0;
    for (size_t i = 0; i < n; ++i) {
        double s0 = frames[i * channels] + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    return 2.0 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(n) / 32768.0;
}

TEST_F(MixSpectrumTest, TwoTonesShowAsTwoPeaks)
{
    std::string wav = path("mix.wav");
    AudioSettings::setDevice("sndfile:" + wav);
    // Whole periods in one second, so that the loops join smoothly.
    writeWav(path("a.wav"), 44100, 2, tone(440.0, 44100, 44100, 20000.0));
    writeWav(path("b.wav"), 22050, 2, tone(1250.0, 22050, 22050, 20000.0));
    CaptureStderr();
    {
        VSoundFile a, b;
        ASSERT_EQ(a.loadFile(path("a.wav").c_str()), 44100);
        ASSERT_EQ(b.loadFile(path("b.wav").c_str()), 22050);  // resampled
        a.enableLoop();
        b.enableLoop();
        a.startPlaying();
        b.startPlaying();
        runCycles(10);
    }
    VraxoServer::shutdownServer();  // closes the file
    GetCapturedStderr();

    SF_INFO info{};
    SNDFILE* f = sf_open(wav.c_str(), SFM_READ, &info);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(info.samplerate, 44100);
    EXPECT_EQ(info.channels, 2);
    ASSERT_EQ(info.frames, 10 * 8820);
    std::vector<short> frames(static_cast<size_t>(info.frames) * 2);
    ASSERT_EQ(sf_readf_short(f, frames.data(), info.frames), info.frames);
    sf_close(f);

    // Each tone at 20000/32768 of full scale, halved by the two-source divisor.
    double expect = 10000.0 / 32768.0;
    EXPECT_NEAR(level(frames, 2, 440.0, 44100), expect, 0.02);
    EXPECT_NEAR(level(frames, 2, 1250.0, 44100), expect, 0.02);
    for (double hz : {200.0, 700.0, 900.0, 2000.0, 5000.0, 10000.0})
        EXPECT_LT(level(frames, 2, hz, 44100), 0.01) << hz << " Hz";
}

}  // namespace
