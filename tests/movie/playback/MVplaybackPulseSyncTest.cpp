// Picture against sound through ALSA "default" and the private sound
// server, which plays at its own pace: each burst's play time comes from
// the port's frame-time calls, read as its white frame's event arrives.
// The lag must hold steady; its size and the dropped frames are reported.
#include "tests/movie/playback/PlaybackFixture.h"

#include <fcntl.h>

#include <cstdlib>
#include <fstream>
#include <mutex>

#include "movie/api/MVmovieFile.h"
#include "tests/movie/playback/SyncMovie.h"

namespace {

using SyncMovie::kRate;
using SyncMovie::kSeconds;

struct PlaybackPulseSync : PlaybackFixture {
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        std::ifstream file(ORELANE_PULSE_SOCKET_FILE);
        std::string socket;
        ASSERT_TRUE(std::getline(file, socket)) << "no sound server: is the pulse fixture running?";
        setenv("PULSE_SERVER", ("unix:" + socket).c_str(), 1);
        AudioSettings::setDevice("default");
    }
    void TearDown() override
    {
        PlaybackFixture::TearDown();
        if (opened) mvClose(opened);
    }
    MVid opened = 0;
};

//! A port frame and when it plays (dmGetUST ns).
struct FrameTime {
    int64_t frame = 0, ust = 0;
};

// Read under the instance's port lock, between the pacing thread's writes.
FrameTime portClock(MVplayback* p)
{
    std::lock_guard<std::mutex> port(p->portLock);
    FrameTime t;
    EXPECT_EQ(ALgetframetime(p->audioPort, &t.frame, &t.ust), 0);
    return t;
}

int64_t framesWritten(MVplayback* p)
{
    std::lock_guard<std::mutex> port(p->portLock);
    int64_t next = 0;
    EXPECT_EQ(ALgetframenumber(p->audioPort, &next), 0);
    return next;
}

TEST_F(PlaybackPulseSync, WhiteFramesKeepStepWithTheBurstsThroughTheSoundServer)
{
    std::string path = temp.file("sync.mov");
    ASSERT_TRUE(SyncMovie::make(path));
    ASSERT_EQ(mvOpenFile(path.c_str(), O_RDONLY, &opened), DM_SUCCESS)
        << mvGetErrorStr(mvGetErrno());
    bind(opened);
    MVplayback* p = instance(opened);
    ASSERT_NE(p->audioPort, nullptr) << "no port on the sound server";
    drainEvents();
    // The movie's sample 0 goes to the port after what it holds now.
    int64_t base = framesWritten(p);
    std::map<int, FrameTime> clockAt;
    SyncMovie::Shown shown =
        SyncMovie::playToStop(opened, [&](int second) { clockAt[second] = portClock(p); });
    ASSERT_TRUE(shown.stopped);

    long pv[2] = {AL_OUTPUT_RATE, 0};
    ALgetparams(AL_DEFAULT_DEVICE, pv, 2);
    ASSERT_EQ(pv[1], kRate) << "the port plays at the movie's rate";
    std::vector<double> lags;  // ms, picture after sound positive
    for (const auto& [second, at] : shown.whiteAt) {
        if (second == 0) continue;  // shown before play starts
        const FrameTime& t = clockAt[second];
        // The burst starts at the second's first sample.
        int64_t burst = base + int64_t(second) * kRate;
        double playsAt = double(t.ust) + double(burst - t.frame) * 1e9 / kRate;
        lags.push_back((double(at) - playsAt) / 1e6);
    }
    ASSERT_GE(lags.size(), size_t(kSeconds - 3))
        << "white frames shown of " << shown.frameEvents << " frame events";
    auto [median, change] = SyncMovie::summary(lags, shown);
    (void)median;  // reported only: the server's latency is its own
    EXPECT_LE(std::abs(change), 2 * 1000.0 / SyncMovie::kFps);
}

}  // namespace
