// Picture against sound through the clock-paced in-memory device: each
// burst's start takes the play time the device recorded; the lag is the
// white frame's arrival after it.
#include "tests/movie/playback/PlaybackFixture.h"

#include <fcntl.h>

#include <cstdlib>

#include "movie/api/MVmovieFile.h"
#include "tests/movie/playback/SyncMovie.h"

namespace {

using SyncMovie::kRate;
using SyncMovie::kSeconds;

struct PlaybackSync : PlaybackFixture {
    void TearDown() override
    {
        PlaybackFixture::TearDown();
        if (opened) mvClose(opened);
    }
    MVid opened = 0;
};

TEST_F(PlaybackSync, WhiteFramesKeepStepWithTheBursts)
{
    std::string path = temp.file("sync.mov");
    ASSERT_TRUE(SyncMovie::make(path));
    ASSERT_EQ(mvOpenFile(path.c_str(), O_RDONLY, &opened), DM_SUCCESS)
        << mvGetErrorStr(mvGetErrno());
    bind(opened);
    MemoryAudio::clear();  // also ends the clock pace
    MemoryAudio::setClockPace(true);
    drainEvents();
    SyncMovie::Shown shown = SyncMovie::playToStop(opened);
    ASSERT_TRUE(shown.stopped);

    // Each burst's start takes the play time the paced device recorded.
    std::vector<int16_t> sound = MemoryAudio::output();
    std::vector<int64_t> playTimes = MemoryAudio::playTimes();
    ASSERT_EQ(sound.size(), playTimes.size());
    std::vector<double> lags;  // ms, picture after sound positive
    for (const auto& [second, at] : shown.whiteAt) {
        size_t from = size_t(second) * kRate, to = std::min(sound.size(), from + kRate / 2);
        size_t onset = from;
        while (onset < to && std::abs(sound[onset]) < 1000) ++onset;
        if (onset == to || second == 0) continue;  // the first shows before play starts
        lags.push_back(double(at - playTimes[onset]) / 1e6);
    }
    ASSERT_GE(lags.size(), size_t(kSeconds - 3))
        << "white frames shown of " << shown.frameEvents << " frame events";
    auto [median, change] = SyncMovie::summary(lags, shown);
    EXPECT_LE(std::abs(median), 150.0);
    EXPECT_LE(std::abs(change), 2 * 1000.0 / SyncMovie::kFps);
}

}  // namespace
