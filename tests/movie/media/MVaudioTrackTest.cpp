// The audio medium: storing frames, reading them in two's complement, and
// rendering stretches across offsets, empty edits, scaled segments and
// backwards.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "movie/internal/MVaudioTrack.h"
#include "tests/movie/media/MediaFixture.h"

namespace {

// 16-bit big-endian mono samples.
Bytes words(std::vector<int> values)
{
    Bytes b;
    for (int v : values) {
        // The high byte goes first and both are masked, so a negative value keeps its two's
        // complement form: -256 becomes 0xFF 0x00.
        b.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
        b.push_back(static_cast<unsigned char>(v & 0xFF));
    }
    return b;
}

std::vector<int> run(int from, int to)  // from..to inclusive, either way
{
    std::vector<int> v;
    // Equal ends give one value, so the list is never empty; run(2, 0) gives 2, 1, 0, which is how
    // backward renders are spelled out.
    for (int i = from; from <= to ? i <= to : i >= to; from <= to ? ++i : --i) v.push_back(i);
    return v;
}

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<int> zeros(int n)
{
    // Parentheses pick the count-and-value constructor; braces would make a list of the two
    // numbers n and 0.
    return std::vector<int>(std::size_t(n), 0);
}

struct AudioTrack : MediaFixture {
    //! A track at 8000 frames a second: one time unit a frame.
    MVtrack* audio(MVmovie* movie, int width = 16, int channels = 1,
                   int format = DM_AUDIO_TWOS_COMPLEMENT)
    {
        Params p;
        // The defaults go in first because they include a format, which would otherwise replace
        // the one asked for.
        dmSetAudioDefaults(p, width, 8000.0, channels);
        dmParamsSetEnum(p, DM_AUDIO_FORMAT, format);
        MVtrack* track = nullptr;
        EXPECT_EQ(__mvMV_AddTrack(movie, DM_AUDIO, p, nullptr, &track), 0)
            << mvGetErrorStr(mvGetErrno());
        return track;
    }

    //! A track holding samples 0 to n - 1 in one chunk.
    MVtrack* counting(MVmovie* movie, int n)
    {
        // Each sample's value is its own frame number, so a rendered value tells which frame of
        // the track was played. This holds for n up to 32768, the reach of a signed 16-bit sample.
        MVtrack* track = audio(movie);
        Bytes samples = words(run(0, n - 1));
        EXPECT_EQ(__mvT_InsertFrames(track, 0, n, samples.data()), 0);
        return track;
    }

    //! A render in the track's own format; the samples written.
    static std::vector<int> render(MVtrack* track, int64_t time, int64_t duration, int direction,
                                   int* answer = nullptr)
    {
        // Room for 2048 samples of 16 bits. The 0xEE filler makes bytes that were counted but not
        // written show up as wrong samples.
        Bytes out(4096, 0xEE);
        uint32_t bytes = 0;
        int frames = 0;
        int a =
            __mvT_RenderToAudioBuffer(track, time, duration, 8000, direction, uint32_t(out.size()),
                                      &bytes, &frames, out.data(), nullptr, 1);
        // Handed over before the early return, since a failed render gives an empty list and only
        // the answer tells why.
        if (answer) *answer = a;
        std::vector<int> samples;
        if (a != 0) return samples;
        // Two bytes a frame is true only of 16-bit mono, so this helper does not suit the 8-bit
        // track further down.
        EXPECT_EQ(bytes, uint32_t(frames) * 2);
        for (uint32_t i = 0; i + 1 < bytes; i += 2)
            samples.push_back(int16_t(out[i] << 8 | out[i + 1]));
        return samples;
    }
};

// Offset 10, an empty edit of 20 at 60 and a rate-2.0 segment at 80: the
// offset and the gap are silence, the fast segment plays the directory
// frames it maps to.
TEST_F(AudioTrack, RenderAcrossOffsetEmptyEditAndFastSegment)
{
    MVmovie* movie = newMovie();
    MVtrack* track = counting(movie, 100);
    ASSERT_EQ(__mvT_SetOffset(track, 10, 8000), 0);
    ASSERT_EQ(__mvT_InsertGapAtTime(track, 60, 20, 8000), 0);
    ASSERT_EQ(__mvT_ScaleFramesAtTime(track, 80, 20, 8000, 0.5f), 0);
    // Each edit's time counts in the timeline left by the edits before it. 100 frames, the offset
    // of 10 and the gap of 20 make 130; halving the 20 units at 80 takes away 10.
    ASSERT_EQ(__mvT_GetDuration(track, 8000), 120);
    std::vector<int> expected = zeros(10) + run(0, 49) + zeros(20) + run(50, 68) + run(70, 99);
    EXPECT_EQ(render(track, 0, 120, 0), expected);
    // Past the end the render stops there.
    EXPECT_EQ(render(track, 115, 50, 0), run(95, 99));
}

// Backwards from the end and over a segment start into the one before.
TEST_F(AudioTrack, BackwardRenderFromTheEndAcrossSegmentStarts)
{
    MVmovie* movie = newMovie();
    MVtrack* track = counting(movie, 100);
    // Frames 0 to 49 stay at times 0 to 49, the gap takes 50 to 59, and frames 50 to 99 move to 60
    // to 109, so the end is 110.
    ASSERT_EQ(__mvT_InsertGapAtTime(track, 50, 10, 8000), 0);
    EXPECT_EQ(render(track, 110, 110, 1), run(99, 50) + zeros(10) + run(49, 0));
    // Going backwards, the time given is the exclusive upper end: times 54 to 50 lie in the gap,
    // and 49 to 45 play the frames of the same number.
    EXPECT_EQ(render(track, 55, 10, 1), zeros(5) + run(49, 45));
    // Ten are asked for but only times 2, 1 and 0 are left, so the render stops short without
    // failing.
    EXPECT_EQ(render(track, 3, 10, 1), run(2, 0));
}

TEST_F(AudioTrack, RendersOutsideTheTrackRenderNothing)
{
    MVmovie* movie = newMovie();
    MVtrack* track = counting(movie, 100);
    // Forward, a start must lie in 0 to 99; backward, in 1 to 100, because the time is where the
    // first frame ends. Forward from 99 and backward from 100 thus both play the last frame.
    const struct {
        int64_t time;
        int direction;
        int answer;
    } cases[] = {{100, 0, -1}, {-1, 0, -1}, {99, 0, 0}, {0, 1, -1}, {101, 1, -1}, {100, 1, 0}};
    for (const auto& c : cases) {
        int answer = 0;
        render(track, c.time, 1, c.direction, &answer);
        EXPECT_EQ(answer, c.answer) << c.time << " direction " << c.direction;
        if (c.answer) {
            EXPECT_EQ(mvGetErrno(), MV_NO_DATA_RENDERED);
        }
    }
}

TEST_F(AudioTrack, AChunkRenderedAgainIsReadOnce)
{
    MVmovie* movie = newMovie();
    MVtrack* track = counting(movie, 100);
    Bytes more = words(run(100, 109));
    ASSERT_EQ(__mvT_InsertFrames(track, 100, 10, more.data()), 0);
    // Cleared once, after the inserts, so the list gathers the reads of all the renders below.
    usedChunks().clear();
    EXPECT_EQ(render(track, 0, 10, 0), run(0, 9));
    EXPECT_EQ(render(track, 10, 10, 0), run(10, 19));
    EXPECT_EQ(usedChunks(), std::vector<int>{0});
    // Frames 95 to 99 come from chunk 0 and 100 to 104 from chunk 1. The list then gains only the
    // 1, so chunk 0 was still held from the earlier renders.
    EXPECT_EQ(render(track, 95, 10, 0), run(95, 104));
    EXPECT_EQ(usedChunks(), (std::vector<int>{0, 1}));
}

TEST_F(AudioTrack, VolumeAndMixing)
{
    MVmovie* movie = newMovie();
    MVtrack* track = counting(movie, 100);
    ASSERT_EQ(__mvT_SetPlayVolume(track, 0.5f), 0);
    // Halving 11 gives 5.5, which is cut to 5 rather than rounded up.
    EXPECT_EQ(render(track, 10, 3, 0), (std::vector<int>{5, 5, 6}));
    ASSERT_EQ(__mvT_SetPlayVolume(track, 0.0f), 0);
    // A silent track still renders: it answers 0 with zero samples, not the error for no data.
    EXPECT_EQ(render(track, 10, 3, 0), zeros(3));
    ASSERT_EQ(__mvT_SetPlayVolume(track, 1.0f), 0);
    // A second track adds into what the first wrote, in the output format.
    Bytes out = words({1000, 1000, 32767, 32767});
    Params stereo;
    dmSetAudioDefaults(stereo, 16, 8000.0, 2);
    uint32_t bytes = 0;
    int frames = 0;
    // The preset samples stand for the first track's output. The last argument is 2 here, and the
    // render adds to the buffer; render() passes 1, and its filler is overwritten.
    ASSERT_EQ(__mvT_RenderToAudioBuffer(track, 10, 2, 8000, 0, uint32_t(out.size()), &bytes,
                                        &frames, out.data(), stereo, 2),
              0);
    EXPECT_EQ(frames, 2);
    // Mono frames 10 and 11 go to both channels. 1000 + 10 gives 1010, while 32767 + 11 is held at
    // the 16-bit maximum instead of wrapping to a negative value.
    EXPECT_EQ(out, words({1010, 1010, 32767, 32767}));
}

TEST_F(AudioTrack, UnsignedTracksStoreUnsignedAndReadTwosComplement)
{
    MVmovie* movie = newMovie();
    MVtrack* track = audio(movie, 8, 1, DM_AUDIO_UNSIGNED);
    Bytes given = {0x00, 0x7F, 0x80, 0xFF};
    // The change to unsigned must happen in a copy, so the caller's buffer is compared with this
    // afterwards.
    Bytes kept = given;
    ASSERT_EQ(__mvT_InsertFrames(track, 0, 4, given.data()), 0);
    EXPECT_EQ(given, kept);
    Bytes stored(4);
    ASSERT_EQ(__mvT_ReadData(track, 0, 4, stored.data()), 0);
    // Stored bytes have the top bit flipped: 0x00 becomes 0x80 and 0x7F becomes 0xFF. ReadFrames
    // flips it back, ReadData does not.
    EXPECT_EQ(stored, (Bytes{0x80, 0xFF, 0x00, 0x7F}));
    Bytes back(4);
    ASSERT_EQ(__mvT_ReadFrames(track, 0, 4, 4, back.data()), 0);
    EXPECT_EQ(back, given);

    EXPECT_EQ(__mvT_ReadFrames(track, 2, 3, 4, back.data()), -1);
    EXPECT_EQ(mvGetErrno(), MV_FRAME_OUT_OF_RANGE);
    int end = 0;
    Bytes untouched(4, 0xEE);
    // Frames 2 to 4 overrun the four held, as in the failed read above, but the play version
    // answers 0, raises the end flag and writes nothing.
    EXPECT_EQ(__mvAT_Read2scompAudioPlay(track, 2, 3, 4, untouched.data(), &end, nullptr), 0);
    EXPECT_EQ(end, 1);
    EXPECT_EQ(untouched, Bytes(4, 0xEE));
    // Frames 1 to 3 just fit, so the flag is put back to 0 and the first byte is frame 1.
    EXPECT_EQ(__mvAT_Read2scompAudioPlay(track, 1, 3, 4, untouched.data(), &end, nullptr), 0);
    EXPECT_EQ(end, 0);
    EXPECT_EQ(untouched[0], 0x7F);
}

TEST_F(AudioTrack, FramesStoredAtATimeAreConvertedToTheirEntry)
{
    MVmovie* movie = newMovie();
    MVtrack* track = counting(movie, 10);
    Params bytes8;
    dmSetAudioDefaults(bytes8, 8, 8000.0, 1);
    Bytes small = {1, 2, 0xFF};
    ASSERT_EQ(__mvT_InsertFramesAtTime(track, 10, 3, 8000, small.data(), 3, bytes8, 0), 0);
    // Widening from 8 to 16 bits multiplies by 256, and 0xFF counts as -1, hence -256.
    EXPECT_EQ(render(track, 10, 3, 0), (std::vector<int>{256, 512, -256}));
    // A conversion that would give more frames than were given.
    Params slower;
    dmSetAudioDefaults(slower, 16, 4000.0, 1);
    Bytes two = words({1, 2});
    // Going from 4000 to 8000 frames a second would turn the two frames into four, more than the
    // two passed in.
    EXPECT_EQ(__mvT_InsertFramesAtTime(track, 13, 2, 8000, two.data(), 4, slower, 0), -1);
    EXPECT_EQ(mvGetErrno(), MV_BUFFER_TOO_SMALL);
    // An entry of another rate is refused before anything is stored.
    DMparams* faster = nullptr;
    dmParamsCreate(&faster);
    // All settings are copied from the track first, so the rate is the only difference that can
    // cause the refusal.
    dmParamsCopyAllElems(__mvT_GetParams(track), faster);
    dmParamsSetFloat(faster, DM_AUDIO_RATE, 16000.0);
    EXPECT_EQ(__mvT_AddDataParamsEntry(track, faster), -1);
    EXPECT_EQ(mvGetErrno(), MV_AUDIO_RATE_MISMATCH);
    // Adding straight to the directory goes round the check that just refused this entry, which
    // lets the insert's own rate check be reached.
    int entry = __mvDL_AddDataParamsEntry(__mvT_DirList(track), faster);
    ASSERT_GT(entry, 0);
    int chunks = __mvT_GetNumDataIndex(track);
    EXPECT_EQ(__mvT_InsertFramesAtTime(track, 13, 2, 8000, two.data(), 4, faster, entry), -1);
    EXPECT_EQ(mvGetErrno(), MV_AUDIO_RATE_MISMATCH);
    EXPECT_EQ(__mvT_GetNumDataIndex(track), chunks);
    // Ten frames and the three converted ones; the refused inserts added no time.
    EXPECT_EQ(__mvT_GetDuration(track, 8000), 13);
}

TEST_F(AudioTrack, CreationRefusesWhatCannotBeRendered)
{
    MVmovie* movie = newMovie();
    // Each row spoils one setting of an otherwise valid track. NaN compares false with everything,
    // so a plain test for a rate below 1 would let it through; it has to be reported as too small.
    const struct {
        const char* key;
        double value;
        const char* detail;
    } cases[] = {
        {DM_AUDIO_FORMAT, DM_AUDIO_FLOAT, "DM_AUDIO_FORMAT must be two's complement or unsigned"},
        {DM_AUDIO_WIDTH, 24, "DM_AUDIO_WIDTH must be at most 16"},
        {DM_AUDIO_WIDTH, 0, "DM_AUDIO_WIDTH must be at least 1"},
        {DM_AUDIO_CHANNELS, 0, "DM_AUDIO_CHANNELS must be at least 1"},
        // Values a file may hold: none may overflow a frame size or a scale.
        {DM_AUDIO_CHANNELS, 0x60000001, "DM_AUDIO_CHANNELS must be at most 65535"},
        {DM_AUDIO_RATE, 4294967104.0, "DM_AUDIO_RATE must be at most 2147483647"},
        {DM_AUDIO_RATE, std::nan(""), "DM_AUDIO_RATE must be at least 1"},
        {DM_AUDIO_RATE, HUGE_VAL, "DM_AUDIO_RATE must be at most 2147483647"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.value));
        Params p;
        dmSetAudioDefaults(p, 16, 8000.0, 1);
        // The table holds every value as a double, so the key decides which typed setter is used.
        // Keys are compared as strings, by content rather than by pointer.
        if (std::string(c.key) == DM_AUDIO_FORMAT)
            dmParamsSetEnum(p, c.key, int(c.value));
        else if (std::string(c.key) == DM_AUDIO_RATE)
            dmParamsSetFloat(p, c.key, c.value);
        else
            dmParamsSetInt(p, c.key, int(c.value));
        MVtrack* track = nullptr;
        EXPECT_EQ(__mvMV_AddTrack(movie, DM_AUDIO, p, nullptr, &track), -1);
        EXPECT_EQ(mvGetErrno(), MV_BAD_AUDIO_SETTINGS);
        EXPECT_EQ(mvGetErrorStr(mvGetErrno()),
                  std::string("Bad settings for audio track: ") + c.detail);
    }
    // Both the channels and the rate are absent; the message names the channels.
    Params missing;
    dmParamsSetEnum(missing, DM_AUDIO_FORMAT, DM_AUDIO_TWOS_COMPLEMENT);
    dmParamsSetInt(missing, DM_AUDIO_WIDTH, 16);
    MVtrack* track = nullptr;
    EXPECT_EQ(__mvMV_AddTrack(movie, DM_AUDIO, missing, nullptr, &track), -1);
    EXPECT_EQ(mvGetErrorStr(mvGetErrno()),
              std::string("Bad settings for audio track: param missing: DM_AUDIO_CHANNELS"));
    // None of the refused creations may leave a track behind in the movie.
    EXPECT_EQ(__mvMV_GetNumTracks(movie), 0);
}

}  // namespace

namespace {

// A duration from a file may count more frames than an int holds: the
// length is the largest int, of image and audio tracks alike.
TEST_F(AudioTrack, LengthsBeyondAnIntAreHeldToIt)
{
    MVmovie* movie = newMovie();
    MVtrack* sound = audio(movie);
    MVtrack* image = imageTrack(movie, 4, 2);
    ASSERT_NE(image, nullptr);
    for (MVtrack* track : {sound, image}) {
        // The shift is done in 64 bits, as it would overflow an int. At 600 units a second this is
        // about 1.5e16 frames of 8000 Hz sound, far above INT_MAX.
        ASSERT_EQ(__mvT_SetDuration(track, int64_t(1) << 50, 600), 0);
        EXPECT_EQ(__mvT_GetLength(track), INT_MAX) << __mvT_GetMedium(track);
    }
}

}  // namespace
