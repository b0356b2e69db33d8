// Picture against sound over ten seconds of real-time play: a white frame
// every 30 frames and a tone burst every second of a 30 fps movie. Each
// white frame's shown event is stamped on dmGetUST's clock as it arrives,
// each burst's start takes the play time the paced in-memory device
// recorded; their difference is the lag.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "movie/api/MVmovieFile.h"
#include "platform/mediaparams/MediaStatus.h"
#include "tests/movie/playback/PlaybackFixture.h"
#include "tests/support/ExternalTool.h"

namespace {

constexpr int kSeconds = 10;
constexpr int kRate = 44100;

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
    ASSERT_TRUE(runFfmpeg(
        {"-f", "lavfi", "-i", "color=c=black:size=64x32:rate=30", "-f", "lavfi", "-i",
         "aevalsrc=if(lt(mod(t\\,1)\\,0.05)\\,0.5*sin(2*PI*1000*t)\\,0):s=44100", "-t",
         std::to_string(kSeconds), "-vf",
         "drawbox=x=0:y=0:w=iw:h=ih:color=white:t=fill:enable='eq(mod(n\\,30)\\,0)'", "-c:v",
         "qtrle", "-c:a", "pcm_s16be", "-ac", "1", path}));
    ASSERT_EQ(mvOpenFile(path.c_str(), O_RDONLY, &opened), DM_SUCCESS)
        << mvGetErrorStr(mvGetErrno());
    bind(opened);
    MemoryAudio::clear();  // also ends the clock pace
    MemoryAudio::setClockPace(true);
    drainEvents();
    int fd = -1;
    ASSERT_EQ(mvGetEventFD(&fd), 0);
    ASSERT_EQ(mvPlay(opened), 0);

    std::map<int, int64_t> shownAt;  // white frame's second -> arrival
    int frameEvents = 0;
    bool stopped = false;
    while (!stopped) {
        pollfd p{fd, POLLIN, 0};
        ASSERT_GT(poll(&p, 1, 60000), 0) << "no event within a minute";
        int64_t now = 0;
        dmGetUST(&now);
        while (mvPendingEvents() > 0) {
            MVevent e{};
            mvNextEvent(&e);
            if (e.movie != opened) continue;
            if (e.kind == MV_EVENT_STOP) stopped = true;
            if (e.kind != MV_EVENT_FRAME) continue;
            ++frameEvents;
            if (e.frame % 30 == 0) shownAt[e.frame / 30] = now;
        }
    }

    std::vector<int16_t> sound = MemoryAudio::output();
    std::vector<int64_t> playTimes = MemoryAudio::playTimes();
    ASSERT_EQ(sound.size(), playTimes.size());
    std::vector<double> lags;  // ms, picture after sound positive
    for (const auto& [second, shown] : shownAt) {
        size_t from = size_t(second) * kRate, to = std::min(sound.size(), from + kRate / 2);
        size_t onset = from;
        while (onset < to && std::abs(sound[onset]) < 1000) ++onset;
        if (onset == to || second == 0) continue;  // the first shows before play starts
        lags.push_back(double(shown - playTimes[onset]) / 1e6);
    }
    ASSERT_GE(lags.size(), size_t(kSeconds - 3))
        << "white frames shown of " << frameEvents << " frame events";
    std::vector<double> sorted = lags;
    std::sort(sorted.begin(), sorted.end());
    double median = sorted[sorted.size() / 2];
    double change = lags.back() - lags.front();
    RecordProperty("median_lag_ms", std::to_string(median));
    RecordProperty("lag_change_ms", std::to_string(change));
    RecordProperty("dropped_frames", std::to_string(kSeconds * 30 - frameEvents));
    std::printf("median lag %.1f ms, change %.1f ms, %d of %d frames shown\n", median, change,
                frameEvents, kSeconds * 30);
    EXPECT_LE(std::abs(median), 150.0);
    EXPECT_LE(std::abs(change), 2 * 1000.0 / 30);
}

}  // namespace
