// The CD source on a two-track BIN/CUE image: playing through the server
// with the track and time callbacks, block boundaries inside CD frames,
// seeking, looping and the open failures.
#include "tests/libvraxo/VraxoTestSupport.h"
#include "tests/platform/cdaudio/CDImage.h"

#include "platform/cdaudio/CDAudioSettings.h"

#include <algorithm>
#include <condition_variable>
#include <future>
#include <mutex>

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

class VSoundCDTest : public VraxoTest {
protected:
    void SetUp() override
    {
        VraxoTest::SetUp();
        _cue = CDImage::write(_dir, {150, 75});  // 2 s and 1 s
        CDAudioSettings::setDefaultDevice(_cue);
    }
    std::string _cue;
};

struct Seen {
    std::vector<int> tracks;
    int absCalls = 0, trackTimeCalls = 0;
    void* absData = nullptr;
    void* trackTimeData = nullptr;
};
Seen seen;

void onTrack(int track, void* data)
{
    static_cast<Seen*>(data)->tracks.push_back(track);
}

TEST_F(VSoundCDTest, DiscPlaysThroughTheServerWithItsCallbacks)
{
    seen = Seen();
    VSoundCD cd;
    CaptureStderr();
    ASSERT_EQ(cd.openCD(), 0);
    EXPECT_EQ(GetCapturedStderr(), "CD player ready for playback.\n");
    EXPECT_EQ(cd.getNTracks(), 2);
    EXPECT_EQ(cd.getCurrentTrack(), 1);
    EXPECT_STREQ(cd.getAbsTimeString(), "--:--:--");
    EXPECT_STREQ(cd.getTrackTimeString(), "--:--:--");
    int absMarker = 0, trackMarker = 0;
    cd.setTrackCallback(onTrack, &seen);
    cd.setAbsTimeCallback([](void* d) { seen.absCalls++; seen.absData = d; }, &absMarker);
    cd.setTrackTimeCallback([](void* d) { seen.trackTimeCalls++; seen.trackTimeData = d; }, &trackMarker);
    cd.startPlaying();
    runCycles(10);  // 2 s: all of track 1
    EXPECT_EQ(seen.tracks, std::vector<int>{1});
    EXPECT_STREQ(cd.getAbsTimeString(), "00:03:74");    // frame 149 + 150
    EXPECT_STREQ(cd.getTrackTimeString(), "00:01:74");
    runCycles(6);  // track 2, then into the lead-out
    EXPECT_EQ(seen.tracks, (std::vector<int>{1, 2, CD_LEADOUT_TRACK}));
    EXPECT_EQ(seen.absCalls, 16 * 15);
    EXPECT_EQ(seen.trackTimeCalls, 16 * 15);
    EXPECT_EQ(seen.absData, &absMarker);
    EXPECT_EQ(seen.trackTimeData, &trackMarker);
    CaptureStderr();
    runCycles(1);  // past the last track: finished, dropped without a message of its own
    EXPECT_EQ(GetCapturedStderr(), "Sound removed from server (len = 0)\n");
    // What played is the disc, sample for sample, then the silent lead-out.
    std::vector<Sample> out = MemoryAudio::output();
    ASSERT_EQ(out.size(), 17u * 2 * 8820);
    for (long n = 0; n < 225 * 588; ++n) {
        ASSERT_EQ(out[2 * n], CDImage::leftAt(n)) << n;
        ASSERT_EQ(out[2 * n + 1], n < 150 * 588 ? 1000 : 2000) << n;
    }
    for (size_t i = 2 * 225 * 588; i < 16u * 2 * 8820; ++i) ASSERT_EQ(out[i], 0) << i;
    cd.stopPlaying();
}

TEST_F(VSoundCDTest, BlocksInsideACDFrameKeepTheSurplus)
{
    VSoundCD cd;
    ASSERT_EQ(cd.openCD(), 0);
    // 0.1 s = 4410 frames = 7.5 CD frames: 8 are read, half of one is kept.
    std::vector<Sample> a(2 * 4410), b(2 * 4410);
    ASSERT_EQ(cd.getSamples(0.1f, 44100, 2, a.data()), 0);
    ASSERT_EQ(cd.getSamples(0.1f, 44100, 2, b.data()), 0);
    for (long n = 0; n < 4410; ++n) {
        ASSERT_EQ(a[2 * n], CDImage::leftAt(n)) << n;
        ASSERT_EQ(b[2 * n], CDImage::leftAt(4410 + n)) << n;
    }
}

TEST_F(VSoundCDTest, SeekingAndLooping)
{
    VSoundCD cd;
    ASSERT_EQ(cd.openCD(), 0);
    EXPECT_EQ(cd.seekToTrack(3), -10);
    EXPECT_EQ(cd.getCurrentTrack(), 1);
    ASSERT_EQ(cd.seekToTrack(2), 0);
    cd.enableLoop();
    std::vector<Sample> block(2 * 8820);
    ASSERT_EQ(cd.getSamples(0.2f, 44100, 2, block.data()), 0);
    EXPECT_EQ(block[1], 2000);
    EXPECT_EQ(block[0], CDImage::leftAt(150 * 588));
    for (int i = 0; i < 5; ++i) ASSERT_EQ(cd.getSamples(0.2f, 44100, 2, block.data()), 0);
    EXPECT_EQ(cd.getCurrentTrack(), CD_LEADOUT_TRACK);
    ASSERT_EQ(cd.getSamples(0.2f, 44100, 2, block.data()), 0);  // back to track 1
    EXPECT_EQ(cd.getCurrentTrack(), 1);
    EXPECT_EQ(block[1], 1000);
}

TEST_F(VSoundCDTest, OpenFailuresAndRefusedRequests)
{
    {
        CDAudioSettings::setDefaultDevice(path("none.cue"));
        VSoundCD cd;
        CaptureStderr();
        EXPECT_EQ(cd.openCD(), -11);
        EXPECT_EQ(GetCapturedStderr().rfind("CD drive not found (errno = ", 0), 0u);
        std::vector<Sample> block(2 * 8820);
        CaptureStderr();
        EXPECT_EQ(cd.getSamples(0.2f, 44100, 2, block.data()), -1);
        EXPECT_EQ(GetCapturedStderr(), "VSoundCD::getSamples - CD not open\n");
    }
    {
        CDAudioSettings::setDefaultDevice(CDImage::write(_dir, {20}, true));
        VSoundCD cd;
        CaptureStderr();
        EXPECT_EQ(cd.openCD(), -12);
        EXPECT_EQ(GetCapturedStderr(), "CD not loaded with audio CD\n");
    }
    CDAudioSettings::setDefaultDevice(CDImage::write(_dir, {20}));
    VSoundCD cd;
    ASSERT_EQ(cd.openCD(), 0);
    std::vector<Sample> block(8820);
    CaptureStderr();
    EXPECT_EQ(cd.getSamples(0.2f, 44100, 1, block.data()), -1);
    EXPECT_EQ(cd.setPitchShift(2.0f), -1);
    EXPECT_EQ(GetCapturedStderr(),
              "Can't support server channels != source channels\nPitchShift not supported on live CD objects\n");
    EXPECT_EQ(cd.getPitchShift(), 1.0f);
}

// Holds the server thread inside a block: the first report that passes
// waits until the test opens the gate.
struct Gate {
    std::mutex lock;
    std::condition_variable changed;
    bool inside = false, open = false;

    static void hold(void* data)
    {
        Gate* g = static_cast<Gate*>(data);
        std::unique_lock<std::mutex> l(g->lock);
        if (g->inside) return;
        g->inside = true;
        g->changed.notify_all();
        g->changed.wait(l, [g] { return g->open; });
    }
};

TEST_F(VSoundCDTest, ReloadAfterAStopWaitsUntilTheCycleLeaves)
{
    VraxoServer::setStartMode(VraxoServer::StartMode::Thread);
    MemoryAudio::setRealTimePace(true);
    CaptureStderr();
    {
        VSoundCD cd;
        ASSERT_EQ(cd.openCD(), 0);
        Gate gate;
        cd.setTrackTimeCallback(Gate::hold, &gate);
        cd.startPlaying();
        {
            std::unique_lock<std::mutex> l(gate.lock);
            ASSERT_TRUE(gate.changed.wait_for(l, std::chrono::seconds(20), [&] { return gate.inside; }));
        }
        // The reload must not free the parser and buffers the block is using.
        auto reload = std::async(std::launch::async, [&] {
            cd.stopPlaying();
            return cd.openCD();
        });
        // A reload that waits asks the cycle to leave the source.
        EXPECT_TRUE(eventually([&] {
            return readableNow(VSound::server->getAbortFD()) ||
                   reload.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        }));
        {
            std::lock_guard<std::mutex> l(gate.lock);
            gate.open = true;
        }
        gate.changed.notify_all();
        EXPECT_EQ(reload.get(), 0);
        // The reloaded disc plays from track 1 (right channel 1000).
        cd.startPlaying();
        EXPECT_TRUE(eventually([] {
            std::vector<Sample> out = MemoryAudio::output();
            return std::find(out.begin(), out.end(), 1000) != out.end();
        }));
        cd.stopPlaying();
    }
    VraxoServer::shutdownServer();
    GetCapturedStderr();
}

}  // namespace
