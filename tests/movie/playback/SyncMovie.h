// Picture against sound over ten seconds of real-time play: a 30 fps movie
// with a white frame every 30 frames and a 1 kHz burst at the start of
// every second (44.1 kHz mono). Each white frame's shown event is stamped
// on dmGetUST's clock as the event descriptor wakes the test, not with the
// event's own coarse stamp.
#ifndef TESTS_MOVIE_PLAYBACK_SYNCMOVIE_H
#define TESTS_MOVIE_PLAYBACK_SYNCMOVIE_H

#include <gtest/gtest.h>

#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "movie/api/MVevents.h"
#include "movie/api/MVplayback.h"
#include "platform/mediaparams/MediaStatus.h"
#include "tests/support/ExternalTool.h"

namespace SyncMovie {

constexpr int kSeconds = 10;
constexpr int kFps = 30;
constexpr int kRate = 44100;

//! Makes the movie at `path` with the encoder tool; false when it fails.
inline bool make(const std::string& path)
{
    return runFfmpeg(
        {"-f", "lavfi", "-i", "color=c=black:size=64x32:rate=30", "-f", "lavfi", "-i",
         "aevalsrc=if(lt(mod(t\\,1)\\,0.05)\\,0.5*sin(2*PI*1000*t)\\,0):s=44100", "-t",
         std::to_string(kSeconds), "-vf",
         "drawbox=x=0:y=0:w=iw:h=ih:color=white:t=fill:enable='eq(mod(n\\,30)\\,0)'", "-c:v",
         "qtrle", "-c:a", "pcm_s16be", "-ac", "1", path});
}

//! What a play showed: when each second's white frame arrived (second ->
//! dmGetUST ns) and how many frame events came.
struct Shown {
    std::map<int, int64_t> whiteAt;
    int frameEvents = 0;
    bool stopped = false;
    int dropped() const { return kSeconds * kFps - frameEvents; }
};

//! Plays the bound movie until its stopped event (or a minute without
//! events); `onWhite(second)` runs as each white frame's event is read.
inline Shown playToStop(MVid movie, const std::function<void(int)>& onWhite = {})
{
    Shown shown;
    int fd = -1;
    EXPECT_EQ(mvGetEventFD(&fd), 0);
    EXPECT_EQ(mvPlay(movie), 0);
    while (!shown.stopped) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 60000) <= 0) {
            ADD_FAILURE() << "no event within a minute";
            break;
        }
        int64_t now = 0;
        dmGetUST(&now);
        while (mvPendingEvents() > 0) {
            MVevent e{};
            mvNextEvent(&e);
            if (e.movie != movie) continue;
            if (e.kind == MV_EVENT_STOP) shown.stopped = true;
            if (e.kind != MV_EVENT_FRAME) continue;
            ++shown.frameEvents;
            if (e.frame % kFps != 0) continue;
            shown.whiteAt[e.frame / kFps] = now;
            if (onWhite) onWhite(e.frame / kFps);
        }
    }
    return shown;
}

//! The median of `lags` and their change from the first to the last (ms),
//! printed with the dropped frames.
inline std::pair<double, double> summary(const std::vector<double>& lags, const Shown& shown)
{
    std::vector<double> sorted = lags;
    std::sort(sorted.begin(), sorted.end());
    double median = sorted.empty() ? 0 : sorted[sorted.size() / 2];
    double change = lags.empty() ? 0 : lags.back() - lags.front();
    testing::Test::RecordProperty("median_lag_ms", std::to_string(median));
    testing::Test::RecordProperty("lag_change_ms", std::to_string(change));
    testing::Test::RecordProperty("dropped_frames", std::to_string(shown.dropped()));
    std::printf("median lag %.1f ms, change %.1f ms, %d of %d frames shown\n", median, change,
                shown.frameEvents, kSeconds * kFps);
    return {median, change};
}

}  // namespace SyncMovie

#endif
