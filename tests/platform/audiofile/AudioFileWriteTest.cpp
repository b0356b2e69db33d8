// Writing audio files: each file format holds the samples handed over in a
// big-endian virtual format, the forms libsndfile must produce (AIFF-C as
// 'AIFC'/'sowt', SD2 with its side file), and refused set-ups.
#include "platform/audiofile/AudioFile.h"

#include <gtest/gtest.h>

#include <sndfile.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/movie/storage/TempDir.h"

namespace {

// 16-bit big-endian samples of a ramp over both signs.
std::vector<unsigned char> bigEndianRamp(int frames, int channels, std::vector<short>* values)
{
    std::vector<unsigned char> bytes;
    for (int i = 0; i < frames * channels; ++i) {
        // The ramp starts at -30000 and climbs by 517: sample 58 is -14, sample 59 is 503, sample
        // 116 is 29972, and sample 117 wraps to -29511. The odd step varies both bytes, so swapped
        // bytes or channels show up in a comparison.
        short v = static_cast<short>((i * 517) % 60000 - 30000);
        values->push_back(v);
        // The cast to unsigned short comes before the shift so that a negative sample yields its
        // plain high byte: -30000 is 0x8AD0, stored as 0x8A, 0xD0.
        bytes.push_back(static_cast<unsigned char>(static_cast<unsigned short>(v) >> 8));
        bytes.push_back(static_cast<unsigned char>(v & 0xff));
    }
    return bytes;
}

// Reads the file through libsndfile itself, not the code under test, which converts any stored
// form to 16 bits. The caller passes a zeroed info, as sf_open needs for reading, and gets the
// file's parameters back in it. A file that cannot be opened gives an empty vector, so the
// comparison fails instead of the test crashing.
std::vector<short> readAll(const std::string& name, SF_INFO* info)
{
    SNDFILE* f = sf_open(name.c_str(), SFM_READ, info);
    if (!f) return {};
    // The read counts frames but the buffer holds single samples, hence the product with the
    // channels.
    std::vector<short> out(static_cast<size_t>(info->frames * info->channels));
    sf_readf_short(f, out.data(), info->frames);
    sf_close(f);
    return out;
}

std::string fileBytes(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(AudioFileWriteTest, EachFormatHoldsTheSamplesInItsOwnForm)
{
    // Both AIFF variants map to one libsndfile type, so the type check cannot tell them apart; the
    // header bytes are compared further down for that.
    struct Case {
        int format;
        int sndfileType;
        const char* leaf;
    } cases[] = {
        {AF_FILE_AIFFC, SF_FORMAT_AIFF, "a.aifc"}, {AF_FILE_AIFF, SF_FORMAT_AIFF, "a.aiff"},
        {AF_FILE_NEXTSND, SF_FORMAT_AU, "a.au"},   {AF_FILE_WAVE, SF_FORMAT_WAV, "a.wav"},
        {AF_FILE_SD2, SF_FORMAT_SD2, "a.sd2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leaf);
        TempDir dir;
        std::string name = dir.file(c.leaf);
        // The set-up describes the file to be made; the virtual calls after the open describe the
        // samples in memory. Keeping the two apart lets big-endian input go into formats that
        // store another order.
        AFfilesetup setup = afNewFileSetup();
        afInitFileFormat(setup, c.format);
        afInitRate(setup, AF_DEFAULT_TRACK, 22050.0);
        afInitChannels(setup, AF_DEFAULT_TRACK, 2);
        AFfilehandle file = afOpenFile(name.c_str(), "w", setup);
        // Freed before the handle is checked, so a failed open leaks no set-up; the open file must
        // therefore not depend on it any more.
        afFreeFileSetup(setup);
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(afSetVirtualByteOrder(file, AF_DEFAULT_TRACK, AF_BYTEORDER_BIGENDIAN), 0);
        ASSERT_EQ(afSetVirtualChannels(file, AF_DEFAULT_TRACK, 2), 0);
        ASSERT_EQ(afSetVirtualSampleFormat(file, AF_DEFAULT_TRACK, AF_SAMPFMT_TWOSCOMP, 16), 0);
        std::vector<short> expected;
        std::vector<unsigned char> bytes = bigEndianRamp(1000, 2, &expected);
        // The 1000 frames go in as two writes to show that the second continues where the first
        // ended. A frame is 2 channels of 2 bytes, so the second write starts 600 * 4 = 2400 bytes
        // in.
        EXPECT_EQ(afWriteFrames(file, AF_DEFAULT_TRACK, bytes.data(), 600), 600);
        EXPECT_EQ(afWriteFrames(file, AF_DEFAULT_TRACK, bytes.data() + 600 * 4, 400), 400);
        // The file must be closed before it is read back, since buffered data and the lengths in
        // the header may be complete only then.
        ASSERT_EQ(afCloseFile(file), 0);

        SF_INFO info{};
        std::vector<short> got = readAll(name, &info);
        EXPECT_EQ(info.format & SF_FORMAT_TYPEMASK, c.sndfileType);
        EXPECT_EQ(info.samplerate, 22050);
        EXPECT_EQ(info.channels, 2);
        EXPECT_EQ(got, expected);
        // AIFF files begin with "FORM", a four-byte size and then the form type, which is why the
        // type is looked for at offset 8.
        std::string head = fileBytes(name).substr(0, 12);
        if (c.format == AF_FILE_AIFFC) {
            EXPECT_EQ(head.substr(8, 4), "AIFC");
            // "sowt" marks little-endian 16-bit samples in AIFF-C. Together with the equal samples
            // above it shows that the big-endian input was swapped on its way into the file.
            EXPECT_NE(fileBytes(name).find("sowt"), std::string::npos);
        }
        if (c.format == AF_FILE_AIFF) {
            EXPECT_EQ(head.substr(8, 4), "AIFF");
        }
        if (c.format == AF_FILE_SD2) {
            EXPECT_EQ(access(dir.file("._a.sd2").c_str(), F_OK), 0);
        }
    }
}

TEST(AudioFileWriteTest, NarrowAndFloatVirtualFormatsConvert)
{
    // Each row holds the same few levels in another sample format, with the 16-bit values they
    // must become. Unsigned 8-bit is centred on 0x80: 0xC0 is 192 - 128 = 64, times 256 is 16384,
    // and 0x00 gives -32768. In 24 bits 0x400000 / 256 is 16384, and the float 0x3F000000 is 0.5,
    // or half of full scale.
    struct Case {
        int sampleFormat, width;
        std::vector<unsigned char> bytes;  // big-endian, mono
        std::vector<short> expected;       // as 16-bit
    } cases[] = {
        {AF_SAMPFMT_UNSIGNED, 8, {0x80, 0xC0, 0x00}, {0, 16384, -32768}},
        {AF_SAMPFMT_TWOSCOMP, 24, {0x40, 0x00, 0x00, 0xC0, 0x00, 0x00}, {16384, -16384}},
        {AF_SAMPFMT_FLOAT, 32, {0x3F, 0x00, 0x00, 0x00, 0xBF, 0x00, 0x00, 0x00}, {16384, -16384}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        TempDir dir;
        std::string name = dir.file("n.wav");
        AFfilesetup setup = afNewFileSetup();
        afInitFileFormat(setup, AF_FILE_WAVE);
        afInitRate(setup, AF_DEFAULT_TRACK, 8000.0);
        afInitChannels(setup, AF_DEFAULT_TRACK, 1);
        AFfilehandle file = afOpenFile(name.c_str(), "w", setup);
        afFreeFileSetup(setup);
        ASSERT_NE(file, nullptr);
        afSetVirtualByteOrder(file, AF_DEFAULT_TRACK, AF_BYTEORDER_BIGENDIAN);
        ASSERT_EQ(afSetVirtualSampleFormat(file, AF_DEFAULT_TRACK, c.sampleFormat, c.width), 0);
        // The rows are mono, so each expected value is one frame, whatever its size: the float
        // row's 8 bytes make 2 frames, not 8.
        int frames = static_cast<int>(c.expected.size());
        EXPECT_EQ(afWriteFrames(file, AF_DEFAULT_TRACK, c.bytes.data(), frames), frames);
        afCloseFile(file);
        SF_INFO info{};
        EXPECT_EQ(readAll(name, &info), c.expected);
    }
}

TEST(AudioFileWriteTest, EightBitSetUpStoresEightBitPcm)
{
    TempDir dir;
    std::string name = dir.file("e.aiff");
    AFfilesetup setup = afNewFileSetup();
    afInitFileFormat(setup, AF_FILE_AIFF);
    afInitRate(setup, AF_DEFAULT_TRACK, 8000.0);
    afInitChannels(setup, AF_DEFAULT_TRACK, 1);
    // Here the stored format is chosen in the set-up and no virtual format is set after the open,
    // so samples are handed over in the file's own form, one signed byte each.
    afInitSampleFormat(setup, AF_DEFAULT_TRACK, AF_SAMPFMT_TWOSCOMP, 8);
    AFfilehandle file = afOpenFile(name.c_str(), "w", setup);
    afFreeFileSetup(setup);
    ASSERT_NE(file, nullptr);
    const signed char samples[2] = {64, -64};
    EXPECT_EQ(afWriteFrames(file, AF_DEFAULT_TRACK, samples, 2), 2);
    afCloseFile(file);
    SF_INFO info{};
    // Widening 8 to 16 bits multiplies by 256: 64 becomes 16384 and -64 becomes -16384.
    EXPECT_EQ(readAll(name, &info), (std::vector<short>{16384, -16384}));
    EXPECT_EQ(info.format & SF_FORMAT_SUBMASK, SF_FORMAT_PCM_S8);
}

TEST(AudioFileWriteTest, RefusesBadSetUpsAndReadOnlyUse)
{
    TempDir dir;
    std::string name = dir.file("bad.aiff");
    AFfilesetup setup = afNewFileSetup();
    afInitFileFormat(setup, 5);
    EXPECT_EQ(afOpenFile(name.c_str(), "w", setup), nullptr);
    afInitFileFormat(setup, AF_FILE_AIFF);
    EXPECT_EQ(afOpenFile(name.c_str(), "r", setup), nullptr);
    EXPECT_EQ(afOpenFile(name.c_str(), "w", nullptr), nullptr);
    // The format is a good one again by now, so the zero channel count is what gets this set-up
    // refused.
    afInitChannels(setup, AF_DEFAULT_TRACK, 0);
    EXPECT_EQ(afOpenFile(name.c_str(), "w", setup), nullptr);
    // One channel is put back first, which leaves the 16-bit width of the float format as the
    // reason for the refusal.
    afInitChannels(setup, AF_DEFAULT_TRACK, 1);
    afInitSampleFormat(setup, AF_DEFAULT_TRACK, AF_SAMPFMT_FLOAT, 16);
    EXPECT_EQ(afOpenFile(name.c_str(), "w", setup), nullptr);
    EXPECT_EQ(afOpenFile(dir.file("no/such/dir.aiff").c_str(), "w", setup), nullptr);
    afFreeFileSetup(setup);
    // A null handle answers -1 even for zero frames, so it cannot be mistaken for a write of
    // nothing that succeeded.
    EXPECT_EQ(afWriteFrames(nullptr, AF_DEFAULT_TRACK, nullptr, 0), -1);
}

}  // namespace
