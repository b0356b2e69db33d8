// The CD audio layer on a BIN/CUE image: table of contents, seeking,
// frames with their made-up Q sub-code, the parser and the time text.
#include "tests/platform/cdaudio/CDImage.h"

#include "platform/cdaudio/CDAudio.h"
#include "platform/cdaudio/CDAudioSettings.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// Reads a BIN/CUE image, written afresh into a temporary directory for each test, through the CD
// calls. Its two audio tracks last 150 and 75 frames, so track 2 starts at frame 150 and the
// lead-out at 225. The samples tell their own place on the disc, which lets a test work out what a
// read must give. Frames are read after a seek and can then be fed to a parser, whose callbacks
// gather what they are told in an Events record.
class CDAudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array.
        char tmpl[] = "/tmp/cdaudio-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        _dir = tmpl;
        _cue = CDImage::write(_dir, {150, 75});
        ASSERT_FALSE(_cue.empty());
    }
    void TearDown() override
    {
        std::string cmd = "rm -rf '" + _dir + "'";
        if (std::system(cmd.c_str()) != 0) ADD_FAILURE();
    }
    std::string _dir, _cue;
};

// What the parser reported, in order. Each parsed frame adds one entry to both rel and abs, so an
// index there is the number of the frame fed.
struct Events {
    std::vector<int> tracks;
    std::vector<std::string> rel, abs;
    int audioFrames = 0;
    int16_t firstLeft = 0;
};

std::string text(const CDTIMECODE& tc)
{
    // CDtimetoa leaves a character alone where it has no digit for it, so the colons, the dashes
    // and the end of the string come from here.
    char s[9] = "--:--:--";
    CDtimetoa(s, tc);
    return s;
}

void onEvent(void* arg, CDDATATYPES type, void* data)
{
    Events* e = static_cast<Events*>(arg);
    switch (type) {
    case cd_audio:
        // Only the first audio frame sets firstLeft; samples alternate left and right, so entry 0
        // is a left one.
        if (e->audioFrames++ == 0) e->firstLeft = static_cast<int16_t*>(data)[0];
        break;
    case cd_pnum: e->tracks.push_back(*static_cast<int*>(data)); break;
    case cd_ptime: e->rel.push_back(text(*static_cast<CDTIMECODE*>(data))); break;
    case cd_atime: e->abs.push_back(text(*static_cast<CDTIMECODE*>(data))); break;
    default: break;
    }
}

TEST_F(CDAudioTest, ImageShowsItsTracks)
{
    CDPLAYER* cd = CDopen(_cue.c_str(), "r");
    ASSERT_NE(cd, nullptr);
    CDSTATUS st;
    ASSERT_EQ(CDgetstatus(cd, &st), 1);
    EXPECT_EQ(st.state, CD_READY);
    EXPECT_EQ(st.first, 1);
    EXPECT_EQ(st.last, 2);
    EXPECT_NE(st.scsi_audio, 0);
    // The answer is the track's first frame counted from the start of track 1, without the
    // lead-in.
    EXPECT_EQ(CDseektrack(cd, 2), 150);
    EXPECT_EQ(CDseektrack(cd, 3), -1);
    CDclose(cd);
}

TEST_F(CDAudioTest, DefaultDriveComesFromTheSetting)
{
    CDAudioSettings::setDefaultDevice(_cue);
    CDPLAYER* cd = CDopen(nullptr, "r");
    EXPECT_NE(cd, nullptr);
    CDclose(cd);
    CDAudioSettings::setDefaultDevice(_dir + "/none.cue");
    // Cleared first, so that a value found afterwards comes from the failed opening.
    errno = 0;
    EXPECT_EQ(CDopen(nullptr, "r"), nullptr);
    EXPECT_NE(errno, 0);
}

TEST_F(CDAudioTest, FramesCarryTheDiscAudioAndAMadeUpQ)
{
    CDPLAYER* cd = CDopen(_cue.c_str(), "r");
    ASSERT_NE(cd, nullptr);
    CDseektrack(cd, 2);
    std::vector<CDFRAME> frames(2);
    ASSERT_EQ(CDreadda(cd, frames.data(), 2), 2);
    // The samples lie low byte first. Frame 151 starts at disc sample 151 * 588 = 88788, which
    // modulo 30000 is 28788.
    int16_t left = static_cast<int16_t>(frames[1].audio[0] | (frames[1].audio[1] << 8));
    EXPECT_EQ(left, CDImage::leftAt(151 * 588));
    const unsigned char* q = frames[1].subcode;
    EXPECT_EQ(q[0], 0x01);  // audio, position Q
    EXPECT_EQ(q[1], 0x02);  // track 2
    EXPECT_EQ(q[2], 0x01);  // index 1
    EXPECT_EQ(std::vector<int>(q + 3, q + 6), (std::vector<int>{0x00, 0x00, 0x01}));  // 00:00:01 in the track
    // 151 + 150 = 301 frames, at 75 to the second, are 4 seconds and 1 frame.
    EXPECT_EQ(std::vector<int>(q + 7, q + 10), (std::vector<int>{0x00, 0x04, 0x01}));  // 151 + 150 lead-in frames
    CDclose(cd);
}

TEST_F(CDAudioTest, ParserReportsTrackChangesAndTimes)
{
    CDPLAYER* cd = CDopen(_cue.c_str(), "r");
    ASSERT_NE(cd, nullptr);
    CDPARSER* p = CDcreateparser();
    Events e;
    for (CDDATATYPES t : {cd_audio, cd_pnum, cd_ptime, cd_atime}) CDaddcallback(p, t, onEvent, &e);
    CDseektrack(cd, 1);
    std::vector<CDFRAME> frames(30);
    // Frames 148..151 cross into track 2; 223..226 into the lead-out.
    for (int start : {148, 223}) {
        // Seeking here goes by track, so a frame inside one is reached by reading and dropping the
        // frames before it.
        CDseektrack(cd, 1);
        std::vector<CDFRAME> skip(static_cast<size_t>(start));
        ASSERT_EQ(CDreadda(cd, skip.data(), start), start);
        ASSERT_EQ(CDreadda(cd, frames.data(), 4), 4);
        for (int i = 0; i < 4; ++i) CDparseframe(p, &frames[i]);
    }
    // A track is reported when it changes: frames 223 and 224 are still in track 2 and add
    // nothing, and 225 brings the lead-out.
    EXPECT_EQ(e.tracks, (std::vector<int>{1, 2, CD_LEADOUT_TRACK}));
    EXPECT_EQ(e.audioFrames, 8);
    EXPECT_EQ(e.firstLeft, CDImage::leftAt(148 * 588));
    // Frame 148 is 75 + 73, so 1 second and 73 frames. Entry 2 is frame 150, where the track time
    // starts again while the disc time reads 300 frames, 4 seconds.
    EXPECT_EQ(e.rel[0], "00:01:73");
    EXPECT_EQ(e.rel[2], "00:00:00");
    EXPECT_EQ(e.abs[2], "00:04:00");
    EXPECT_EQ(e.rel[6], "00:00:00");  // lead-out starts at 225
    CDdeleteparser(p);
    CDclose(cd);
}

TEST_F(CDAudioTest, TimeTextWritesOnlyTheDigits)
{
    char s[9] = "--:--:--";
    CDtimetoa(s, CDTIMECODE{0x12, 0x34, 0x5a});
    // The low half of 0x5a is not a decimal digit, so its dash stays.
    EXPECT_STREQ(s, "12:34:5-");
}

TEST_F(CDAudioTest, DataDiscHasNoAudio)
{
    // This replaces the image that SetUp wrote in the same directory.
    std::string cue = CDImage::write(_dir, {20}, true);
    CDPLAYER* cd = CDopen(cue.c_str(), "r");
    ASSERT_NE(cd, nullptr);
    CDSTATUS st;
    CDgetstatus(cd, &st);
    EXPECT_EQ(st.scsi_audio, 0);
    CDclose(cd);
}

}  // namespace
