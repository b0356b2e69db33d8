// The audio port over its three kinds of device: memory, WAV file and ALSA.
#include "platform/audio/AudioPort.h"
#include "platform/audio/AudioSettings.h"
#include "platform/audio/MemoryAudio.h"

#include <gtest/gtest.h>

#include <sndfile.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <cstdarg>
#include <string>
#include <thread>
#include <vector>

namespace {

// Exercises the audio port through each backend that AudioSettings::setDevice can select here,
// checking the data that arrives, blocking and aborting, error reports and parameter limits. Every
// test starts from reset settings, an empty memory device and a fresh default configuration, which
// it may change before opening ports. The error handler is process-wide like the settings, so it
// is swapped out on construction and put back in TearDown.
class AudioPortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AudioSettings::reset();
        MemoryAudio::clear();
        _config = alNewConfig();
    }
    void TearDown() override
    {
        alFreeConfig(_config);
        alSetErrorHandler(_savedHandler);
        MemoryAudio::clear();
        AudioSettings::reset();
    }
    ALconfig _config;
    // Runs while the fixture is being constructed, ahead of SetUp, so errors provoked on purpose
    // do not reach the previous handler.
    ALerrfunc _savedHandler = alSetErrorHandler(nullptr);
};

// At file scope because the handler is a plain function and receives no pointer to the test.
std::string lastError;
// Formats into a fixed buffer, so a message longer than 255 characters is cut short.
void recordError(long, const char* format, ...)
{
    char buf[256];
    va_list args;
    va_start(args, format);
    vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    lastError = buf;
}

TEST_F(AudioPortTest, MemoryPortsRecordOutputAndServeInput)
{
    AudioSettings::setDevice("memory");
    alSetQueueSize(_config, 1000);
    ALport out = alOpenPort("out", "w", _config);
    ASSERT_NE(out, nullptr);
    alSetFillPoint(out, 400);
    // Three stereo frames, the configuration's default being two channels; frame calls take 3
    // where the vector holds 6 samples.
    std::vector<int16_t> frames = {1, -1, 2, -2, 3, -3};
    EXPECT_EQ(alWriteFrames(out, frames.data(), 3), 3);
    EXPECT_EQ(MemoryAudio::output(), frames);
    EXPECT_EQ(MemoryAudio::outputFrames(), 3);
    alClosePort(out);

    ALport in = alOpenPort("in", "r", _config);
    ASSERT_NE(in, nullptr);
    MemoryAudio::feedInput({7, 8, 9, 10});
    // The fill level counts samples while alReadFrames counts frames, so reading 2 frames empties
    // the 4 samples.
    EXPECT_EQ(alGetFilled(in), 4);
    std::vector<int16_t> got(4);
    EXPECT_EQ(alReadFrames(in, got.data(), 2), 2);
    EXPECT_EQ(got, (std::vector<int16_t>{7, 8, 9, 10}));
    EXPECT_EQ(alGetFilled(in), 0);
    alClosePort(in);

    // Records are kept in the order of opening and outlive their ports, so both can be inspected
    // after closing.
    std::vector<MemoryAudio::PortRecord> ports = MemoryAudio::ports();
    ASSERT_EQ(ports.size(), 2u);
    EXPECT_EQ(ports[0].queueSamples, 1000);
    EXPECT_EQ(ports[0].fillPoints, std::vector<long>{400});
    EXPECT_TRUE(ports[0].closed);
    EXPECT_FALSE(ports[1].output);
}

TEST_F(AudioPortTest, AbortDescriptorEndsBlockedReadsAndPacedWrites)
{
    AudioSettings::setDevice("memory");
    // Nothing reads the eventfd, so after one write it stays readable and ends both the blocked
    // read and the later paced write.
    int abortFd = eventfd(0, EFD_CLOEXEC);
    ALport in = alOpenPort("in", "r", _config);
    ALport out = alOpenPort("out", "w", _config);
    alSetAbortFD(in, abortFd);
    alSetAbortFD(out, abortFd);
    MemoryAudio::setRealTimePace(true);
    std::thread trigger([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // An eventfd write takes exactly 8 bytes, hence the 64-bit type.
        uint64_t one = 1;
        EXPECT_EQ(write(abortFd, &one, sizeof one), 8);
    });
    auto start = std::chrono::steady_clock::now();
    std::vector<int16_t> buf(2 * 44100);
    // This read blocks until the trigger fires at about 50 ms; the write after it then finds the
    // descriptor already signalled.
    EXPECT_EQ(alReadFrames(in, buf.data(), 100), -1);  // nothing is ever fed
    EXPECT_EQ(alWriteFrames(out, buf.data(), 44100), -1);  // a second of paced output
    // Without the abort the write alone would last about a second, so 500 ms tells the two apart
    // even on a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    // Joined before the descriptor is closed, because the thread writes to it.
    trigger.join();
    MemoryAudio::setRealTimePace(false);
    alClosePort(in);
    alClosePort(out);
    close(abortFd);
}

TEST_F(AudioPortTest, FileDeviceWritesAWav)
{
    // The process id keeps test runs going on at the same time from sharing a file.
    std::string file = "/tmp/audioport-" + std::to_string(getpid()) + ".wav";
    AudioSettings::setDevice("sndfile:" + file);
    // Set before the port opens, and expected back from the WAV header below.
    AudioSettings::setParam(AL_OUTPUT_RATE, 22050);
    ALport out = alOpenPort("out", "w", _config);
    ASSERT_NE(out, nullptr);
    std::vector<int16_t> frames = {100, -100, 200, -200};
    EXPECT_EQ(alWriteFrames(out, frames.data(), 2), 2);
    // Closed before reading, so that the file is finished when libsndfile opens it.
    alClosePort(out);
    // sf_open expects a zeroed format field when reading anything but raw files.
    SF_INFO info{};
    SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(info.samplerate, 22050);
    EXPECT_EQ(info.frames, 2);
    std::vector<short> got(4);
    sf_readf_short(f, got.data(), 2);
    EXPECT_EQ(got, (std::vector<short>{100, -100, 200, -200}));
    sf_close(f);
    unlink(file.c_str());
    EXPECT_EQ(alOpenPort("in", "r", _config), nullptr);  // a file cannot record
}

TEST_F(AudioPortTest, AlsaNullDeviceTakesDataAndAMissingDeviceIsReported)
{
    AudioSettings::setDevice("null");
    // 35280 samples are 17640 stereo frames, so the block of 8820 frames fills half the queue.
    alSetQueueSize(_config, 35280);
    ALport out = alOpenPort("out", "w", _config);
    ASSERT_NE(out, nullptr);
    std::vector<int16_t> block(2 * 8820);
    EXPECT_EQ(alWriteFrames(out, block.data(), 8820), 8820);
    alClosePort(out);

    AudioSettings::setDevice("no_such_alsa_device");
    // Installed only for the failing open; TearDown restores the saved handler. The message must
    // name the device that was asked for.
    alSetErrorHandler(recordError);
    lastError.clear();
    EXPECT_EQ(alOpenPort("out", "w", _config), nullptr);
    EXPECT_NE(lastError.find("no_such_alsa_device"), std::string::npos) << lastError;
}

TEST_F(AudioPortTest, ConfigurationRefusesWhatPortsCannotDo)
{
    EXPECT_EQ(alSetChannels(_config, 3), -1);
    EXPECT_EQ(alSetWidth(_config, 3), -1);
    EXPECT_EQ(alSetSampFmt(_config, 2), -1);
    EXPECT_EQ(alSetQueueSize(_config, 0), -1);
    EXPECT_EQ(alOpenPort("x", "rw", _config), nullptr);
    // The same configuration still accepts a valid value after the refusals.
    EXPECT_EQ(alSetChannels(_config, 1), 0);
}

TEST_F(AudioPortTest, PanelParametersAreSettable)
{
    AudioSettings::setParam(AL_OUTPUT_RATE, 48000);
    // Pairs of parameter and value. Only the output rate was changed, so the input rate still
    // reads its default of 44100.
    long pv[6] = {AL_OUTPUT_RATE, 0, AL_INPUT_RATE, 0, 999, 123};
    EXPECT_EQ(ALgetparams(AL_DEFAULT_DEVICE, pv, 6), 0);
    EXPECT_EQ(pv[1], 48000);
    EXPECT_EQ(pv[3], 44100);
    EXPECT_EQ(pv[5], 123);  // unknown parameter: left alone
    // Device number 2 is refused as a whole, unlike an unknown parameter, which the call passes
    // over while still succeeding.
    EXPECT_EQ(ALgetparams(2, pv, 6), -1);
    // A negative default means none is known until setDefault supplies one.
    EXPECT_LT(ALgetdefault(AL_DEFAULT_DEVICE, AL_DIGITAL_INPUT_RATE), 0);
    AudioSettings::setDefault(AL_DIGITAL_INPUT_RATE, 48000);
    EXPECT_EQ(ALgetdefault(AL_DEFAULT_DEVICE, AL_DIGITAL_INPUT_RATE), 48000);
}

}  // namespace
