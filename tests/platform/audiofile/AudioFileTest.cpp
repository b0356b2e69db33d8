// Audio files through libsndfile: identification, parameters, 16-bit reads
// of other sample formats, and descriptors left to the caller.
#include "platform/audiofile/AudioFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sndfile.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// The process id in the name keeps two runs of the tests at the same moment from sharing a file in
// /tmp.
std::string tempName(const char* tail)
{
    return "/tmp/audiofile-" + std::to_string(getpid()) + tail;
}

TEST(AudioFileTest, ReadsAnAiffOfFloatsAs16Bit)
{
    std::string name = tempName(".aiff");
    SF_INFO info{};
    info.samplerate = 32000;
    info.channels = 1;
    info.format = SF_FORMAT_AIFF | SF_FORMAT_FLOAT;
    SNDFILE* w = sf_open(name.c_str(), SFM_WRITE, &info);
    ASSERT_NE(w, nullptr);
    const float v[3] = {0.5f, -0.5f, 0.0f};
    sf_writef_float(w, v, 3);
    sf_close(w);

    int fd = open(name.c_str(), O_RDONLY);
    // The descriptor is identified and then opened with no seek by the caller in between, so what
    // identification reads must not spoil the open.
    EXPECT_EQ(afIdentifyFD(fd), AF_FILE_AIFF);
    AFfilehandle f = afOpenFD(fd, "r", AF_NULL_FILESETUP);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(afGetChannels(f, AF_DEFAULT_TRACK), 1);
    EXPECT_EQ(afGetRate(f, AF_DEFAULT_TRACK), 32000.0);
    EXPECT_EQ(afGetFrameCount(f, AF_DEFAULT_TRACK), 3);
    EXPECT_EQ(afGetChannels(f, 7), -1);  // no such track
    EXPECT_EQ(afSetVirtualSampleFormat(f, AF_DEFAULT_TRACK, AF_SAMPFMT_TWOSCOMP, 16), 0);
    // Four frames are asked of a file that holds three. The count comes back as 3, and the 9 left
    // in the last slot shows that nothing is written past the frames read.
    int16_t got[4] = {9, 9, 9, 9};
    EXPECT_EQ(afReadFrames(f, AF_DEFAULT_TRACK, got, 4), 3);
    // Half of full scale is 0.5 * 32768 = 16384; the tolerance of 1 leaves room for rounding or a
    // scale of 32767.
    EXPECT_NEAR(got[0], 16384, 1);
    EXPECT_NEAR(got[1], -16384, 1);
    EXPECT_EQ(got[3], 9);
    afCloseFile(f);
    // The descriptor stays open and usable.
    EXPECT_EQ(lseek(fd, 0, SEEK_SET), 0);
    close(fd);
    unlink(name.c_str());
}

TEST(AudioFileTest, UnknownFilesAreNotAudio)
{
    std::string name = tempName(".txt");
    FILE* t = fopen(name.c_str(), "w");
    // Bytes 8 to 11 are " not" where a wave file has "WAVE", so a check of the first four bytes
    // alone would be fooled.
    fputs("RIFF but not really a wave file", t);
    fclose(t);
    int fd = open(name.c_str(), O_RDONLY);
    EXPECT_EQ(afIdentifyFD(fd), AF_FILE_UNKNOWN);
    EXPECT_EQ(afOpenFD(fd, "r", AF_NULL_FILESETUP), nullptr);
    EXPECT_EQ(afOpenFD(fd, "w", AF_NULL_FILESETUP), nullptr);
    close(fd);
    unlink(name.c_str());
    EXPECT_EQ(afIdentifyFD(-1), AF_FILE_UNKNOWN);
}

}  // namespace
