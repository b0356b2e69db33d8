// Movie sound through the in-memory device: what is played at each speed,
// silence when disabled, the device's rate, the port across changes of the
// sound, and stops and closes that cut blocked waits short.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "tests/movie/playback/PlaybackFixture.h"

namespace {

struct PlaybackAudio : PlaybackFixture {
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        MemoryAudio::setClockPace(true);
    }

    //! Plays the movie once and answers what the device played.
    std::vector<int16_t> playOnce(MVid m)
    {
        MemoryAudio::clear();
        MemoryAudio::setClockPace(true);
        drainEvents();
        EXPECT_EQ(mvPlay(m), 0);
        eventsUntilStop(m);
        return playedSound(m);
    }
};

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

TEST_F(PlaybackAudio, TheRecordingIsTheMoviesSoundAtEachSpeed)
{
    MVid m = movie(15, 30);
    audio(m, 4000, 8000);
    bind(m);
    std::vector<int16_t> forward = playOnce(m);
    ASSERT_EQ(forward.size(), 4000u);
    for (int i = 0; i < 4000; ++i) ASSERT_EQ(forward[size_t(i)], i) << "sample " << i;

    ASSERT_EQ(mvSetCurrentFrame(m, 14), 0);
    ASSERT_EQ(mvSetPlaySpeed(m, -1.0), 0);
    std::vector<int16_t> backward = playOnce(m);
    ASSERT_EQ(backward.size(), 4000u);
    for (int i = 0; i < 4000; ++i) ASSERT_EQ(backward[size_t(i)], 3999 - i) << "sample " << i;

    ASSERT_EQ(mvSetCurrentFrame(m, 0), 0);
    ASSERT_EQ(mvSetPlaySpeed(m, 2.0), 0);
    std::vector<int16_t> fast = playOnce(m);
    EXPECT_NEAR(double(fast.size()), 2000, 15);
    for (size_t i = 1; i < fast.size(); ++i) ASSERT_GT(fast[i], fast[i - 1]) << "sample " << i;
}

TEST_F(PlaybackAudio, PlayIsPacedFromItsFirstFrame)
{
    // Half a second of sound: the port's queue would take all of it at once.
    MVid m = movie(15, 30);
    audio(m, 4000, 8000);
    bind(m);
    MemoryAudio::clear();
    MemoryAudio::setClockPace(true);
    drainEvents();
    Clock::time_point start = Clock::now();
    ASSERT_EQ(mvPlay(m), 0);
    std::vector<int> shown;
    for (const MVevent& e : eventsUntilStop(m))
        if (e.kind == MV_EVENT_FRAME) shown.push_back(e.frame);
    // Play takes the sound's time, 14 frame periods, however loaded the
    // machine (which may still miss a frame when a decode runs late);
    // unpaced, the first ticks ran to the last frame at once.
    EXPECT_GE(secondsSince(start), 14 / 30.0 - 0.05);
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(shown.back(), 14);

    std::vector<int16_t> out = MemoryAudio::output();
    size_t primed = size_t(instance(m)->primedSamples.load());
    ASSERT_GT(primed, 0u);
    ASSERT_EQ(out.size(), primed + 4000);
    EXPECT_EQ(std::count(out.begin(), out.begin() + long(primed), 0), long(primed));
}

TEST_F(PlaybackAudio, DisabledSoundStillPlaysSilenceOfTheRightLength)
{
    MVid m = movie(15, 30);
    audio(m, 4000, 8000);
    bind(m);
    ASSERT_EQ(mvSetEnableAudio(m, 0), 0);
    std::vector<int16_t> played = playOnce(m);
    ASSERT_EQ(played.size(), 4000u);
    EXPECT_EQ(std::count(played.begin(), played.end(), 0), 4000);
}

TEST_F(PlaybackAudio, DeviceRateAndRenderedRate)
{
    MVid odd = movie(3, 15);
    audio(odd, 800, 22254);
    bind(odd);
    long pv[2] = {AL_OUTPUT_RATE, 0};
    ALgetparams(AL_DEFAULT_DEVICE, pv, 2);
    EXPECT_EQ(pv[1], 22050) << "the device is set to its nearest rate";
    EXPECT_EQ(instance(odd)->outputRate, 22254) << "the movie renders at its own";

    MVid primary = movie(3, 15);
    audio(primary, 800, 44100);
    bind(primary);
    mvSetPrimaryAudio(primary);
    EXPECT_EQ(mvGetPrimaryAudio(), primary);
    ALgetparams(AL_DEFAULT_DEVICE, pv, 2);
    EXPECT_EQ(pv[1], 44100);
    struct Case {
        double rate, rendered;
    } cases[] = {{44000, 44000}, {22050, 44100}};
    for (const Case& c : cases) {
        MVid m = movie(3, 15);
        audio(m, 800, c.rate);
        bind(m);
        EXPECT_EQ(instance(m)->outputRate, c.rendered) << c.rate;
    }
    MVid silent = movie(3, 15);
    bind(silent);
    mvSetPrimaryAudio(silent);
    EXPECT_EQ(mvGetPrimaryAudio(), primary) << "a movie without sound cannot be primary";
    mvUnbindOpenGLWindow(primary);
    EXPECT_EQ(mvGetPrimaryAudio(), MVid(7));
}

TEST_F(PlaybackAudio, TheNextFrameIsReadBeforeItsTickAndShownAtIt)
{
    MVid m = movie(30, 30);
    audio(m, 8000, 8000);
    bind(m);
    MVplayback* p = instance(m);
    // The clock holds at the first write: no tick comes.
    MemoryAudio::setStallWrites(true);
    drainEvents();
    ASSERT_EQ(mvPlay(m), 0);
    EXPECT_TRUE(waitFor([&] { return p->preparedFrame == 1; })) << "frame 1 is read ahead";
    EXPECT_EQ(p->displayedFrame, 0) << "and not shown before its tick";
    EXPECT_EQ(mvPendingEvents(), 0);
    // The first writes go in at once and tick frames 1 and 2 in a burst:
    // the frame read ahead is shown, not skipped.
    MemoryAudio::setStallWrites(false);
    std::vector<MVevent> events = eventsUntilStop(m);
    auto first = std::find_if(events.begin(), events.end(),
                              [&](const MVevent& e) { return e.kind == MV_EVENT_FRAME && e.movie == m; });
    ASSERT_NE(first, events.end());
    EXPECT_EQ(first->frame, 1);
}

TEST_F(PlaybackAudio, EveryFrameModeAfterAFrameReadAheadShowsEachFrameOnce)
{
    MVid m = movie(30, 30);
    audio(m, 8000, 8000);
    bind(m);
    MVplayback* p = instance(m);
    MemoryAudio::setStallWrites(true);
    drainEvents();
    ASSERT_EQ(mvPlay(m), 0);
    ASSERT_TRUE(waitFor([&] { return p->preparedFrame == 1; }));
    ASSERT_EQ(mvSetPlayEveryFrame(m, 1), 0);
    std::vector<MVevent> events = eventsUntilStop(m);
    MemoryAudio::setStallWrites(false);
    std::vector<int> shown;
    for (const MVevent& e : events)
        if (e.kind == MV_EVENT_FRAME && e.movie == m) shown.push_back(e.frame);
    // Every-frame play goes on from frame 0, shown again when it starts at
    // rest, or from the frame read ahead when that arrives after the switch.
    ASSERT_FALSE(shown.empty());
    EXPECT_LE(shown.front(), 1);
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_EQ(shown[i], shown[i - 1] + 1) << "event " << i;
    EXPECT_EQ(shown.back(), 29);
}

TEST_F(PlaybackAudio, AWidthChangeKeepsThePortAChannelChangeReopensIt)
{
    MVid m = movie(3, 15);
    MVid track = audio(m, 800, 8000);
    bind(m);
    MVplayback* p = instance(m);
    ASSERT_NE(p->audioPort, nullptr);
    size_t opened = MemoryAudio::ports().size();
    struct Case {
        int width, channels;
        bool reopened;
    } cases[] = {{8, 1, false}, {16, 1, false}, {16, 2, true}, {8, 2, false}};
    for (const Case& c : cases) {
        ASSERT_EQ(mvRemoveTrack(m, track), 0) << mvGetErrno();
        DMparams* params = nullptr;
        dmParamsCreate(&params);
        dmSetAudioDefaults(params, c.width, 8000, c.channels);
        ASSERT_EQ(mvAddTrack(m, DM_AUDIO, params, nullptr, &track), 0) << mvGetErrno();
        dmParamsDestroy(params);
        // The samples' arrival is the change the instance follows.
        Bytes samples(size_t(800 * c.channels * c.width / 8), 0);
        ASSERT_EQ(mvInsertFrames(track, 0, 800, uint32_t(samples.size()), samples.data()), 0);
        EXPECT_EQ(MemoryAudio::ports().size() > opened, c.reopened) << c.width << " bits, " << c.channels;
        EXPECT_EQ(p->portChannels, c.channels);
        EXPECT_EQ(p->portWidth, c.width / 8);
        opened = MemoryAudio::ports().size();
    }
}

TEST_F(PlaybackAudio, StopAndCloseReturnAtOnceWhileTheDeviceStalls)
{
    MVid m = movie(300, 30);
    audio(m, 80000, 8000);
    bind(m);
    MemoryAudio::setStallWrites(true);
    ASSERT_EQ(mvPlay(m), 0);
    ASSERT_TRUE(waitFor([&] { return instance(m)->playing == 1; }));
    Clock::time_point t = Clock::now();
    ASSERT_EQ(mvStop(m), 0);
    EXPECT_LT(secondsSince(t), 2.0);
    ASSERT_EQ(mvPlay(m), 0);
    t = Clock::now();
    ASSERT_EQ(mvUnbindOpenGLWindow(m), 0);
    EXPECT_LT(secondsSince(t), 2.0);
    MemoryAudio::setStallWrites(false);
}

TEST_F(PlaybackAudio, StopAndCloseCutALongFrameDelayShort)
{
    MVid m = movie(3, 0.25);
    bind(m);
    ASSERT_EQ(mvSetPlaySpeed(m, 0.05), 0);
    EXPECT_EQ(instance(m)->frameDelay, 80000000);
    ASSERT_EQ(mvPlay(m), 0);
    Clock::time_point t = Clock::now();
    ASSERT_EQ(mvStop(m), 0);
    EXPECT_LT(secondsSince(t), 2.0);
    ASSERT_EQ(mvPlay(m), 0);
    t = Clock::now();
    ASSERT_EQ(mvUnbindOpenGLWindow(m), 0);
    EXPECT_LT(secondsSince(t), 2.0);
}

}  // namespace
