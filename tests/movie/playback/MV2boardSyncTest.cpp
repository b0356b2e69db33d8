// The board engine with sound through the clock-paced memory sink: the
// start synchronisation, lost synchronisation in every-frame mode, missing
// frame-time calls and close with the sink stalled.
#include "tests/movie/playback/MV2fixture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/board/BoardVideoOutput.h"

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

// White at the start of every second, dark grey otherwise.
void beaconColour(int frame, uint8_t rgb[3])
{
    uint8_t level = frame % 30 == 0 ? 255 : 40;
    rgb[0] = rgb[1] = rgb[2] = level;
}

// Times (ns) at which runs of non-zero samples begin after at least `gap`
// silent samples.
std::vector<int64_t> beepStarts(const std::vector<int16_t>& samples,
                                const std::vector<int64_t>& times, int gap)
{
    std::vector<int64_t> starts;
    int quiet = gap;
    for (std::size_t i = 0; i < samples.size() && i < times.size(); ++i) {
        if (samples[i] != 0 && quiet >= gap) starts.push_back(times[i]);
        quiet = samples[i] == 0 ? quiet + 1 : 0;
    }
    return starts;
}

TEST_F(MV2boardSync, WhiteFramesComeOutWithTheirBeeps)
{
    // A white frame and a beep at every second; the board's output times
    // against the sink's play times.
    constexpr int seconds = 5, rate = 8000;
    MVid m = jpegMovie(seconds * 30 + 10, 64, 32, 30, true, "JPEG", beaconColour);
    DMparams* params = nullptr;
    dmParamsCreate(&params);
    dmSetAudioDefaults(params, 16, rate, 1);
    MVid track = 0;
    ASSERT_EQ(mvAddTrack(m, DM_AUDIO, params, nullptr, &track), 0);
    dmParamsDestroy(params);
    Bytes sound;
    for (int i = 0; i < (seconds * 30 + 10) * rate / 30; ++i) {
        int16_t v = i % rate < rate / 30 ? int16_t(i % 2 ? 10000 : -10000) : 0;
        sound.push_back(uint8_t(uint16_t(v) >> 8));
        sound.push_back(uint8_t(v));
    }
    ASSERT_EQ(mvInsertFrames(track, 0, int(sound.size() / 2), uint32_t(sound.size()),
                             sound.data()), 0);

    MV2player* p = bindPlayer(m);
    BoardVideoOutput::instance().setRecording(true);
    mv2Play(p);
    eventsUntilStop(m, 60);
    std::vector<BoardVideoOutput::Shown> shown = BoardVideoOutput::instance().recorded();
    BoardVideoOutput::instance().setRecording(false);

    // The white runs that follow dark ones: seconds 1, 2, ... of the movie
    // (second 0 is white from the still frame on).
    std::vector<int64_t> white;
    bool wasWhite = true;
    for (const auto& field : shown) {
        bool isWhite = (field.centre & 0xff) > 200;
        if (isWhite && !wasWhite) white.push_back(field.time);
        wasWhite = isWhite;
    }
    std::vector<int64_t> beeps = beepStarts(MemoryAudio::output(), MemoryAudio::playTimes(), 100);
    ASSERT_GE(beeps.size(), std::size_t(seconds));
    // Each white run against the beep nearest to it: the frame the engine
    // drops to catch up with the sound may be a white one.
    std::vector<double> offsets;
    for (int64_t w : white) {
        int64_t beep = *std::min_element(beeps.begin(), beeps.end(), [w](int64_t a, int64_t b) {
            return std::llabs(a - w) < std::llabs(b - w);
        });
        offsets.push_back(double(w - beep) / 1e6);
    }
    ASSERT_GE(offsets.size(), std::size_t(seconds - 2));
    std::vector<double> sorted = offsets;
    std::sort(sorted.begin(), sorted.end());
    double frameMs = 1000.0 / 30;
    EXPECT_LT(std::fabs(sorted[sorted.size() / 2]), frameMs);
    EXPECT_LT(std::fabs(offsets.back() - offsets.front()), frameMs);
    for (double o : offsets) std::printf("white - beep: %.1f ms\n", o);
}

}  // namespace
