// The older port interface over the in-memory device: sample formats,
// channel counts, device parameters and the clock-paced sink.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "platform/audio/AudioPortCompat.h"
#include "platform/audio/AudioSettings.h"
#include "platform/audio/MemoryAudio.h"
#include "platform/base/ByteOrder.h"

namespace {

// Drives the older AL port calls against the in-memory device and checks what reached it:
// converted samples, port records, play times and counters. Device choice, parameters and recorded
// output are shared by the whole process, so the fixture resets them before and after each test.
// Tests open ports through open(), write big-endian samples, and then read the results from
// MemoryAudio.
struct AudioPortCompat : ::testing::Test {
    void SetUp() override
    {
        AudioSettings::reset();
        AudioSettings::setDevice("memory");
        MemoryAudio::clear();
    }
    void TearDown() override
    {
        MemoryAudio::clear();
        AudioSettings::reset();
    }

    // Returns a port the caller must close. The configuration is freed right after opening, so the
    // port has to work without it. The queue length counts samples, not frames.
    static ALport open(int width, int channels, int format, long queue = 4000)
    {
        ALconfig c = ALnewconfig();
        EXPECT_EQ(ALsetwidth(c, width), 0);
        EXPECT_EQ(ALsetchannels(c, channels), 0);
        EXPECT_EQ(ALsetsampfmt(c, format), 0);
        EXPECT_EQ(ALsetqueuesize(c, queue), 0);
        ALport port = ALopenport("test", "w", c);
        ALfreeconfig(c);
        return port;
    }
};

TEST_F(AudioPortCompat, BigEndianSamplesOfEveryFormatBecomeSixteenBits)
{
    // Narrow samples are scaled up and wide ones cut down: 0x40 becomes 0x4000, and 0x123456 keeps
    // its top 16 bits, 0x1234. The 24-bit samples sit sign-extended in 4-byte words, so ff 80 00
    // 00 is the lowest value, -32768.
    struct Case {
        const char* what;
        int width, format;
        std::vector<unsigned char> bytes;  // two samples, big-endian
        int16_t first, second;
    } cases[] = {
        {"8-bit", AL_SAMPLE_8, AL_SAMPFMT_TWOSCOMP, {0x40, 0x80}, 0x4000, -32768},
        {"16-bit", AL_SAMPLE_16, AL_SAMPFMT_TWOSCOMP, {0x12, 0x34, 0xff, 0xfe}, 0x1234, -2},
        {"24-bit in words", AL_SAMPLE_24, AL_SAMPFMT_TWOSCOMP,
         {0x00, 0x12, 0x34, 0x56, 0xff, 0x80, 0x00, 0x00}, 0x1234, -32768},
    };
    for (const Case& c : cases) {
        // Drops the previous case's output, since the comparison below is against everything
        // recorded.
        MemoryAudio::clear();
        ALport port = open(c.width, 1, c.format);
        ASSERT_NE(port, nullptr) << c.what;
        ASSERT_EQ(ALwritesamps(port, const_cast<unsigned char*>(c.bytes.data()), 2), 0) << c.what;
        EXPECT_EQ(MemoryAudio::output(), (std::vector<int16_t>{c.first, c.second})) << c.what;
        ALcloseport(port);
    }
    for (int format : {AL_SAMPFMT_FLOAT, AL_SAMPFMT_DOUBLE}) {
        MemoryAudio::clear();
        // The width stays at 16 bits here, yet samples are read as 4 or 8 bytes: the
        // floating-point format decides their size.
        ALport port = open(AL_SAMPLE_16, 1, format);
        // Room for two doubles; the float case uses the first 8 bytes.
        unsigned char bytes[16];
        if (format == AL_SAMPFMT_FLOAT) {
            byteorder::writeBEFloat(bytes, 0.5f);
            byteorder::writeBEFloat(bytes + 4, -2.0f);
        } else {
            byteorder::writeBEDouble(bytes, 0.5);
            byteorder::writeBEDouble(bytes + 8, -2.0);
        }
        ASSERT_EQ(ALwritesamps(port, bytes, 2), 0);
        // Full scale is 1.0, so 0.5 gives 0.5 * 32768 = 16384, while -2.0 is out of range and is
        // clipped to -32768 instead of wrapping.
        EXPECT_EQ(MemoryAudio::output(), (std::vector<int16_t>{16384, -32768})) << format;
        ALcloseport(port);
    }
    ALconfig c = ALnewconfig();
    EXPECT_EQ(ALsetwidth(c, 3), -1);
    EXPECT_EQ(ALsetchannels(c, 3), -1);
    EXPECT_EQ(ALsetsampfmt(c, 2), -1);
    ALfreeconfig(c);
}

TEST_F(AudioPortCompat, FourChannelsAreMixedToTwoAndPortsAreCounted)
{
    // Parameters and values alternate, and the length passed counts array elements, not pairs. The
    // -1 values prove that the call really stored the zeros.
    long pv[4] = {AL_OUTPUT_COUNT, -1, AL_INPUT_COUNT, -1};
    ALgetparams(AL_DEFAULT_DEVICE, pv, 4);
    EXPECT_EQ(pv[1], 0);
    EXPECT_EQ(pv[3], 0);
    ALport port = open(AL_SAMPLE_16, AL_4CHANNEL, AL_SAMPFMT_TWOSCOMP);
    ASSERT_NE(port, nullptr);
    ALgetparams(AL_DEFAULT_DEVICE, pv, 4);
    EXPECT_EQ(pv[1], 1);
    unsigned char frame[8];
    const int16_t samples[4] = {100, 200, 300, -400};
    for (int i = 0; i < 4; ++i) byteorder::writeBE16(frame + 2 * i, uint16_t(samples[i]));
    // The count is in samples, so 4 is a single four-channel frame.
    ASSERT_EQ(ALwritesamps(port, frame, 4), 0);
    // Channels 0 and 2 are averaged into the left and 1 and 3 into the right: (100 + 300) / 2 =
    // 200 and (200 - 400) / 2 = -100.
    EXPECT_EQ(MemoryAudio::output(), (std::vector<int16_t>{200, -100}));
    long readOnly[2] = {AL_OUTPUT_COUNT, 5};
    EXPECT_EQ(ALsetparams(AL_DEFAULT_DEVICE, readOnly, 2), -1);
    ALcloseport(port);
    ALgetparams(AL_DEFAULT_DEVICE, pv, 4);
    EXPECT_EQ(pv[1], 0);
}

TEST_F(AudioPortCompat, PortsFollowTheDeviceRate)
{
    ALport port = open(AL_SAMPLE_16, 1, AL_SAMPFMT_TWOSCOMP);
    unsigned char two[4] = {0, 1, 0, 2};
    ASSERT_EQ(ALwritesamps(port, two, 2), 0);
    // Changed while the port is open; the write after it must pick up the new rate.
    long rate[2] = {AL_OUTPUT_RATE, 22050};
    ASSERT_EQ(ALsetparams(AL_DEFAULT_DEVICE, rate, 2), 0);
    ASSERT_EQ(ALwritesamps(port, two, 2), 0);
    std::vector<MemoryAudio::PortRecord> ports = MemoryAudio::ports();
    // One port was opened, but the device records two: the new rate shows up as a second record,
    // and the output of both adds up to 4 frames.
    ASSERT_EQ(ports.size(), 2u);
    EXPECT_EQ(ports[0].rate, 44100);
    EXPECT_EQ(ports[1].rate, 22050);
    EXPECT_EQ(MemoryAudio::outputFrames(), 4);
    ALcloseport(port);
}

TEST_F(AudioPortCompat, TheClockPacedSinkDrainsAtThePortsRate)
{
    long rate[2] = {AL_OUTPUT_RATE, 8000};
    ALsetparams(AL_DEFAULT_DEVICE, rate, 2);
    MemoryAudio::setClockPace(true);
    // A queue of 800 samples lasts 0.1 s at 8000 a second, so the writes below have to block once
    // it is full.
    ALport port = open(AL_SAMPLE_16, 1, AL_SAMPFMT_TWOSCOMP, 800);
    std::vector<unsigned char> block(400 * 2, 0);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i) ASSERT_EQ(ALwritesamps(port, block.data(), 400), 0);
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // 4000 samples at 8000 a second, of which at most a queue of 800 ahead.
    EXPECT_GE(took, 0.35);
    EXPECT_LE(ALgetfilled(port), 800);
    std::vector<int64_t> times = MemoryAudio::playTimes();
    ASSERT_EQ(times.size(), 4000u);
    // Play times are in nanoseconds: 1e9 / 8000 = 125000 between samples, with 2 allowed for
    // rounding.
    for (size_t i = 1; i < times.size(); ++i) ASSERT_NEAR(double(times[i] - times[i - 1]), 125000, 2);
    int64_t frame = 0, ust = 0, next = 0;
    ASSERT_EQ(ALgetframetime(port, &frame, &ust), 0);
    ASSERT_EQ(ALgetframenumber(port, &next), 0);
    EXPECT_EQ(next, 4000);
    EXPECT_LE(frame, next);
    // The frame being heard can trail the next one to be written by no more than the queue, so it
    // lies between 3200 and 4000.
    EXPECT_GE(frame, next - 800);
    ALcloseport(port);
}

}  // namespace
