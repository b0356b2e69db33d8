// An MPEG-1 system stream made by the encoder tool plays in a window to its
// end: every frame is decoded on the way, the last one stays shown, and the
// sound reaches the in-memory device.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <algorithm>
#include <cstdlib>

#include "movie/api/MVmovieFile.h"
#include "movie/api/MVtracks.h"
#include "tests/movie/playback/PlaybackFixture.h"
#include "tests/support/ExternalTool.h"

namespace {

struct PlaybackMpeg1 : PlaybackFixture {
    void TearDown() override
    {
        PlaybackFixture::TearDown();
        if (opened) mvClose(opened);
    }

    //! One second at 25 frames a second, with a 1 kHz tone at 44.1 kHz.
    MVid openStream()
    {
        std::string path = temp.file("tone.mpg");
        EXPECT_TRUE(runFfmpeg({"-f", "lavfi", "-i", "testsrc=size=32x16:rate=25:duration=1",
                               "-f", "lavfi", "-i", "sine=frequency=1000:sample_rate=44100:duration=1",
                               "-c:v", "mpeg1video", "-c:a", "mp2", "-ac", "1", "-f", "mpeg", path}));
        EXPECT_EQ(mvOpenFile(path.c_str(), O_RDONLY, &opened), DM_SUCCESS)
            << mvGetErrorStr(mvGetErrno());
        return opened;
    }

    MVid opened = 0;
};

TEST_F(PlaybackMpeg1, PlaysToItsEndWithItsSound)
{
    MVid m = openStream();
    ASSERT_NE(m, MVid(0));
    bind(m);
    MemoryAudio::clear();  // also ends the clock pace
    MemoryAudio::setClockPace(true);
    drainEvents();
    ASSERT_EQ(mvPlay(m), 0) << mvGetErrorStr(mvGetErrno());
    std::vector<MVevent> events = eventsUntilStop(m, 60);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, MV_EVENT_STOP);
    EXPECT_TRUE(std::none_of(events.begin(), events.end(),
                             [](const MVevent& e) { return e.kind == MV_EVENT_ERROR; }));

    MVid image = 0;
    ASSERT_EQ(mvFindTrackByMedium(m, DM_IMAGE, &image), DM_SUCCESS);
    int frames = mvGetTrackLength(image);
    EXPECT_EQ(frames, 25) << "the decoder found the stream's end";
    MVplayback* p = instance(m);
    EXPECT_EQ(p->displayedFrame, frames - 1);
    EXPECT_GE(p->frameCount, frames);

    // About a second of the tone (peak 4096): mostly away from zero, and
    // crossing it near 2000 times.
    std::vector<int16_t> sound = playedSound(m);
    EXPECT_NEAR(double(sound.size()), 44100, 44100 * 0.15);
    int loud = 0, crossings = 0;
    for (size_t i = 1; i < sound.size(); ++i) {
        if (std::abs(sound[i]) > 1000) ++loud;
        if ((sound[i - 1] < 0) != (sound[i] < 0)) ++crossings;
    }
    EXPECT_GT(loud, int(sound.size()) / 2);
    EXPECT_NEAR(crossings, 2000, 300);
}

}  // namespace
