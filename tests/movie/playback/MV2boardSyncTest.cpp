// The board engine with sound through the clock-paced memory sink: the
// start synchronisation, lost synchronisation in every-frame mode, missing
// frame-time calls and close with the sink stalled.
#include "tests/movie/playback/MV2fixture.h"

namespace {

class MV2boardSync : public MV2fixture {
protected:
    void SetUp() override
    {
        MV2fixture::SetUp();
        BoardSwitches::setInstalled(true);
        MemoryAudio::setClockPace(true);
    }
    void TearDown() override
    {
        MV2fixture::TearDown();
        MemoryAudio::setClockPace(false);
        MemoryAudio::setStallWrites(false);
    }

    //! A 30 fps board movie of `frames` frames with 8000 Hz sound (sample i
    //! is i).
    MVid movieWithSound(int frames)
    {
        MVid m = jpegMovie(frames, 64, 32, 30);
        audio(m, frames * 8000 / 30, 8000);
        return m;
    }
};

TEST_F(MV2boardSync, PlayStartsWithSilenceThenTheMoviesSound)
{
    MVid m = movieWithSound(20);
    MV2player* p = bindPlayer(m);
    ASSERT_EQ(p->engine, MV2_BOARD);
    ASSERT_EQ(p->audioOn, 1);
    mv2Play(p);
    eventsUntilStop(m);
    std::vector<int16_t> out = MemoryAudio::output();
    // Silence: n = 15 still copies (half a second) make m = 4000 frames,
    // and the evening out adds at most as many again.
    std::size_t lead = 0;
    while (lead < out.size() && out[lead] == 0) ++lead;
    std::size_t start = lead - 1;  // the movie's sample 0 is 0 as well
    EXPECT_GE(start, 4000u);
    EXPECT_LE(start, 8000u);
    ASSERT_GT(out.size(), start + 4000);
    int mismatches = 0;
    for (int i = 0; i < 4000; ++i) mismatches += out[start + std::size_t(i)] != i;
    EXPECT_EQ(mismatches, 0);
}

TEST_F(MV2boardSync, EveryFrameModeStopsWithError69WhenTheOutputPauses)
{
    MVid m = movieWithSound(90);
    MV2player* p = bindPlayer(m);
    mv2SetPlayEveryFrame(p, 1);
    drainEvents();
    mv2Play(p);
    ASSERT_TRUE(waitFor([&] { return mv2GetCurrentFrame(p) >= 5; }));
    BoardSwitches::pauseOutput(300);
    std::vector<MVevent> events = eventsUntilStop(m);
    auto lost = std::find_if(events.begin(), events.end(), [](const MVevent& e) {
        return e.kind == MV_EVENT_ERROR && e.error == 69;
    });
    ASSERT_NE(lost, events.end());
    EXPECT_LT(events.back().frame, 88);  // stopped before the end
}

TEST_F(MV2boardSync, MissingFrameTimeCallsFallBackToTheQueueFill)
{
    BoardSwitches::setFrameTimeMissing(true);
    MVid m = movieWithSound(12);
    MV2player* p = bindPlayer(m);
    testing::internal::CaptureStderr();
    mv2Play(p);
    std::vector<MVevent> events = eventsUntilStop(m);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "WARNING: AL synch calls not available\n");
    EXPECT_EQ(events.back().kind, MV_EVENT_STOP);
}

TEST_F(MV2boardSync, CloseEndsTheEngineWithTheSinkAndOutputStalled)
{
    MVid m = movieWithSound(60);
    MV2player* p = bindPlayer(m);
    mv2Play(p);
    ASSERT_TRUE(waitFor([&] { return p->state.load() == MV2_PLAYING; }));
    MemoryAudio::setStallWrites(true);
    BoardSwitches::setOutputStall(true);
    forget(p);
    EXPECT_EQ(mv2Unbind(p), 0);
}

}  // namespace
