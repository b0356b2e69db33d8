// File sources: loading, the copy path, finishing and looping, resampling
// and pitch, and files the source must refuse.
#include "tests/libvraxo/VraxoTestSupport.h"

#include <dirent.h>

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

class VSoundFileTest : public VraxoTest {
protected:
    // A stereo ramp: left 10*k, right 3 - 7*k (distinct, signed).
    std::vector<Sample> ramp(int frames)
    {
        std::vector<Sample> s;
        for (int k = 0; k < frames; ++k) {
            // Samples are 16 bits wide, so long ramps wrap: frame 3277 gives 32770, stored as
            // -32766. Expected values come from the same casts and wrap alike.
            s.push_back(static_cast<Sample>(10 * k));
            s.push_back(static_cast<Sample>(3 - 7 * k));
        }
        return s;
    }

    std::string rampFile(int rate, int frames)
    {
        std::string f = path("ramp" + std::to_string(rate) + "_" + std::to_string(frames) + ".wav");
        writeWav(f, rate, 2, ramp(frames));
        return f;
    }
};

// The count includes ".", ".." and the descriptor that opendir itself holds, so only the
// difference between two calls means anything.
int openDescriptors()
{
    int n = 0;
    DIR* d = opendir("/proc/self/fd");
    while (readdir(d)) ++n;
    closedir(d);
    return n;
}

TEST_F(VSoundFileTest, LoadPrintsWhatItFound)
{
    std::string f = path("short.wav");
    writeWav(f, 44100, 2, ramp(10));
    VSoundFile s;
    CaptureStderr();
    EXPECT_EQ(s.loadFile(f.c_str()), 10);
    EXPECT_EQ(GetCapturedStderr(),
              "VSoundFile::setFileName - fileName set to " + f + "\nOpening file " + f +
                  "\nReading parameters and setting up:\n2 channels\n44100 samples/second\n10 frames\n"
                  "buffer size = 40\n10 frames read\nTotal Time = 0.000227 seconts\n");
    EXPECT_EQ(s.getSampleRate(), 44100);
    EXPECT_EQ(s.getNChannels(), 2);
    EXPECT_EQ(s.getTotalSamples(), 20);
}

TEST_F(VSoundFileTest, NonLoopingFileEndsWithZerosAndLeavesTheList)
{
    VSoundFile s;
    ASSERT_EQ(s.loadFile(rampFile(44100, 10000).c_str()), 10000);
    s.startPlaying();
    CaptureStderr();
    // Two cycles ask for 17640 frames: the second block holds the file's last 1180 and then 7640
    // frames of silence.
    runCycles(2);
    std::string err = GetCapturedStderr();
    EXPECT_NE(err.find("Finished\nSound removed from server (len = 0)\n"), std::string::npos) << err;
    std::vector<Sample> out = MemoryAudio::output();
    std::vector<Sample> expect = ramp(10000);
    expect.resize(2 * 2 * 8820, 0);
    EXPECT_EQ(out, expect);
    EXPECT_EQ(VSound::server->getNumSound(), 0);
    // Leaving the server's list does not clear the source's own playing state, so the test still
    // stops it.
    EXPECT_TRUE(s.isPlaying());
    s.stopPlaying();
}

TEST_F(VSoundFileTest, LoopingFileWrapsWithoutAGap)
{
    VSoundFile s;
    ASSERT_EQ(s.loadFile(rampFile(44100, 5000).c_str()), 5000);
    s.enableLoop();
    s.startPlaying();
    runCycles(2);
    std::vector<Sample> out = MemoryAudio::output();
    std::vector<Sample> one = ramp(5000);
    ASSERT_EQ(out.size(), 2u * 2 * 8820);
    // The output is three passes of 5000 frames and 2640 of a fourth. The first wrap falls inside
    // block one; block two starts 3820 frames into a pass.
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], one[i % one.size()]) << i;
    EXPECT_EQ(VSound::server->getNumSound(), 1);
    s.stopPlaying();
}

// Output frame 2k is buffer frame k, frame 2k+1 halfway to frame k+1.
void expectHalfSteps(const std::vector<Sample>& out, const std::vector<Sample>& in, int frames)
{
    for (int j = 0; j < frames; ++j) {
        int k = j / 2;
        for (int c = 0; c < 2; ++c) {
            // The input must reach one frame past the last k, since b is read for even j too:
            // 17640 output frames need 8821 input frames.
            float a = in[2 * k + c], b = in[2 * (k + 1) + c];
            // The cast to int cuts toward zero: halfway between the right samples 3 and -4 is
            // -0.5, giving 0, and between -4 and -11 it is -7.5, giving -7.
            Sample expect = (j % 2 == 0) ? static_cast<Sample>(a) : static_cast<Sample>(static_cast<int>(a + (b - a) * 0.5f));
            ASSERT_EQ(out[2 * j + c], expect) << "frame " << j << " channel " << c;
        }
    }
}

TEST_F(VSoundFileTest, HalfRateFileUsesEachFrameTwiceInterpolated)
{
    VSoundFile s;
    ASSERT_EQ(s.loadFile(rampFile(22050, 22050).c_str()), 22050);
    s.startPlaying();
    // The source advances half a file frame per output frame, so the second cycle starts at file
    // frame 4410; a position lost between blocks would show from output frame 8820 on.
    runCycles(2);
    expectHalfSteps(MemoryAudio::output(), ramp(22050), 2 * 8820);
    s.stopPlaying();
}

TEST_F(VSoundFileTest, HalfPitchAtTheServerRateSlowsDown)
{
    VSoundFile s;
    ASSERT_EQ(s.loadFile(rampFile(44100, 20000).c_str()), 20000);
    s.setPitchShift(0.5f);
    s.startPlaying();
    runCycles(1);
    expectHalfSteps(MemoryAudio::output(), ramp(20000), 8820);
    s.stopPlaying();
}

TEST_F(VSoundFileTest, DoublePitchSkipsFramesAndEndsAtHalfTime)
{
    VSoundFile s;
    ASSERT_EQ(s.loadFile(rampFile(44100, 8820).c_str()), 8820);
    s.setPitchShift(2.0f);
    std::vector<Sample> out(2 * 8820);
    CaptureStderr();
    // A return of 1 says the source ended within this block; it is 0 while the source goes on.
    EXPECT_EQ(s.getSamples(0.2f, 44100, 2, out.data()), 1);
    EXPECT_EQ(GetCapturedStderr(), "We're not looping, so fininsh\nFinished\n");
    std::vector<Sample> in = ramp(8820);
    for (int j = 0; j < 4410; ++j) {
        // The inner 2 is the pitch step, the outer one the channel count: output frame 4409 is
        // file frame 8818.
        ASSERT_EQ(out[2 * j], in[2 * (2 * j)]) << j;
        ASSERT_EQ(out[2 * j + 1], in[2 * (2 * j) + 1]) << j;
    }
    // The end comes after exactly 4410 output frames.
    for (int i = 2 * 4410; i < 2 * 8820; ++i) ASSERT_EQ(out[i], 0) << i;
}

TEST_F(VSoundFileTest, LastFrameIsNeverInterpolatedPastTheBuffer)
{
    // 3 frames at half pitch: the last frame's partner is itself (no loop)
    // or the first frame (loop); ASan catches a read past the buffer.
    std::string f = path("three.wav");
    writeWav(f, 44100, 2, {100, 100, 200, 200, 300, 300});
    for (bool loop : {false, true}) {
        VSoundFile s;
        ASSERT_EQ(s.loadFile(f.c_str()), 3);
        if (loop) s.enableLoop();
        s.setPitchShift(0.5f);
        std::vector<Sample> out(12);
        // The six output frames sit at file positions 0, 0.5, 1, 1.5, 2 and 2.5. Index 8 is the
        // left sample at 2, index 10 the one at 2.5, where the last frame needs a partner.
        s.getSamples(6.0f / 44100.0f, 44100, 2, out.data());
        EXPECT_EQ(out[8], 300);
        EXPECT_EQ(out[10], loop ? 200 : 300) << loop;  // halfway to 100, or to 300
    }
}

TEST_F(VSoundFileTest, MonoFilePlaysOnBothChannelsOfTheServer)
{
    // 0.4 s of a mono ramp, at the server's rate (copied) and at half of it
    // (resampled): both stay listed and play the ramp on both channels.
    std::vector<Sample> mono(17640);
    // k is unsigned, so the difference wraps for small k; the cast keeps the low 16 bits, which
    // gives -20000 for k = 0.
    for (size_t k = 0; k < mono.size(); ++k) mono[k] = static_cast<Sample>(3 * k - 20000);
    for (int rate : {44100, 22050}) {
        SCOPED_TRACE(rate);
        std::string f = path("mono" + std::to_string(rate) + ".wav");
        writeWav(f, rate, 1, mono);
        VSoundFile s;
        ASSERT_EQ(s.loadFile(f.c_str()), 17640);
        // Without this the second rate's output would follow the first's, and the size check below
        // would fail.
        MemoryAudio::clear();
        s.startPlaying();
        CaptureStderr();
        runCycles(2);
        std::string err = GetCapturedStderr();
        EXPECT_EQ(err.find("ServerChannels"), std::string::npos) << err;
        // At 44100 the two cycles use up exactly the 17640 frames, yet the source is still listed:
        // a file ending on a block boundary is not dropped with that block.
        EXPECT_EQ(VSound::server->getNumSound(), 1);
        std::vector<Sample> out = MemoryAudio::output();
        ASSERT_EQ(out.size(), 2u * 2 * 8820);
        for (int j = 0; j < 2 * 8820; ++j) {
            ASSERT_EQ(out[2 * j], out[2 * j + 1]) << j;
            if (rate == 44100) {
                ASSERT_EQ(out[2 * j], mono[j]) << j;
            } else if (j % 2 == 0) {
                ASSERT_EQ(out[2 * j], mono[j / 2]) << j;
            }
        }
        s.stopPlaying();
    }
}

TEST_F(VSoundFileTest, RefusedFilesLeaveNoSamplesAndNoDescriptors)
{
    std::string text = path("notes.txt");
    std::FILE* t = std::fopen(text.c_str(), "w");
    std::fputs("this is not a sound\n", t);
    std::fclose(t);
    std::string missing = path("missing.wav");
    struct Case {
        std::string file, message;
    } cases[] = {
        {text, "File '" + text + "' is not of a supported audio file type\n"},
        {missing, "Error opening file " + missing + "\n"},
    };
    for (const Case& c : cases) {
        VSoundFile s;
        // Both counts are taken outside the capture, because the capture itself keeps a descriptor
        // open while it runs.
        int before = openDescriptors();
        CaptureStderr();
        EXPECT_EQ(s.loadFile(c.file.c_str()), -1);
        std::string err = GetCapturedStderr();
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_EQ(openDescriptors(), before);
        EXPECT_EQ(s.getTotalSamples(), 0);
    }
}

TEST_F(VSoundFileTest, TruncatedFilePlaysOnlyWhatWasRead)
{
    std::string f = path("cut.wav");
    writeWav(f, 44100, 2, ramp(1000));
    // Claim 100000 frames in the data chunk; only 1000 are there.
    std::FILE* w = std::fopen(f.c_str(), "r+b");
    // Byte 40 holds the data chunk's size only when a 16-byte format chunk comes directly before
    // that chunk. The r+b mode changes the header in place and keeps the samples.
    std::fseek(w, 40, SEEK_SET);
    unsigned char size[4] = {0x40, 0x1a, 0x06, 0x00};  // 400000 bytes
    std::fwrite(size, 1, 4, w);
    std::fclose(w);
    VSoundFile s;
    int r = s.loadFile(f.c_str());
    EXPECT_EQ(r, 1000);
    // Length and time must follow from the 1000 frames really read, not from the header's claim;
    // this total counts both channels, hence 2000.
    EXPECT_EQ(s.getTotalSamples(), 2000);
    EXPECT_NEAR(s.getTotalTime(), 1000.0 / 44100, 1e-9);
}

TEST_F(VSoundFileTest, ReloadingKeepsThePlayPosition)
{
    VSoundFile s;
    ASSERT_EQ(s.loadFile(rampFile(44100, 20000).c_str()), 20000);
    std::vector<Sample> out(2 * 8820);
    ASSERT_EQ(s.getSamples(0.2f, 44100, 2, out.data()), 0);
    ASSERT_EQ(s.loadCurrentFile(), 20000);
    ASSERT_EQ(s.getSamples(0.2f, 44100, 2, out.data()), 0);
    // The reload keeps the position at frame 8820, where the first block stopped; a rewind would
    // give 0 here. In 16 bits 88200 wraps to 22664.
    EXPECT_EQ(out[0], static_cast<Sample>(10 * 8820));
}

TEST_F(VSoundFileTest, PlayingWithoutSamplesIsSkipped)
{
    VSoundFile empty;
    ScriptedSound other(constant(900));
    empty.startPlaying();
    other.startPlaying();
    CaptureStderr();
    runCycles(1);
    std::string err = GetCapturedStderr();
    EXPECT_NE(err.find("VSoundFile::getSamples - no samples loaded\n"), std::string::npos) << err;
    // The source without samples still counts in the divisor: 900 over two listed sources is 450.
    EXPECT_EQ(MemoryAudio::output()[0], 450);
    empty.stopPlaying();
    other.stopPlaying();
}

}  // namespace
