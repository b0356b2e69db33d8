// mvRenderMovieToAudioBuffer over the library's own audio medium.
#include "movie/api/MVrender.h"
#include "movie/internal/MVmodel.h"
#include "tests/movie/api/OwnMediaFixture.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Reads the i-th 16-bit sample, high byte first: bytes 0x05 0x14 give 1300. The index counts
// samples and not frames, so in stereo frame n starts at index 2n. The buffer must hold at least
// 2i + 2 bytes.
int16_t sampleAt(const Bytes& b, int i)
{
    return int16_t(uint16_t(b[size_t(i) * 2] << 8 | b[size_t(i) * 2 + 1]));
}

struct RenderAudio : OwnMediaFixture {};

// Renders 600 frames from tracks of 800, 400 and 800 frames, so the soft track ends inside the
// rendered span and each case has a level before and after that point.
TEST_F(RenderAudio, EnabledTracksMixAndTheMovieVolumeScales)
{
    MVid movie = create("mix.mv");
    MVid loud = addAudio(movie, 800, 1000);
    MVid soft = addAudio(movie, 400, 300);
    MVid muted = addAudio(movie, 800, 5000);
    // At 5000 this track would stand out in every sum if a disabled track were mixed in.
    mvSetTrackEnable(muted, 0);
    struct Case {
        const char* what;
        float volume;
        bool softOn;
        int16_t early, late;  // samples before and after the soft track ends
    } cases[] = {
        {"two tracks added", 1.0f, true, 1300, 1000},
        {"one track", 1.0f, false, 1000, 1000},
        {"at half volume", 0.5f, true, 650, 500},
    };
    for (const Case& c : cases) {
        // Volume and enable state are both set on every pass, so no case depends on the one
        // before. At half volume (1000 + 300) * 0.5 gives 650, and 500 once the soft track has
        // ended.
        __mvMV_SetPlayVolume(reinterpret_cast<MVmovie*>(movie), c.volume);
        mvSetTrackEnable(soft, c.softOn);
        // The filler shows where writing stops: 600 mono frames of 2 bytes fill 1200 bytes, and
        // byte 1200 must still be 0x55.
        Bytes out(2000, 0x55);
        uint32_t bytes = 0;
        int frames = 0;
        ASSERT_EQ(mvRenderMovieToAudioBuffer(movie, 0, 600, 8000, 0, uint32_t(out.size()), &bytes,
                                             &frames, out.data(), nullptr),
                  0)
            << c.what << ": " << mvGetErrno();
        EXPECT_EQ(frames, 600) << c.what;
        EXPECT_EQ(bytes, 1200u) << c.what;
        EXPECT_EQ(sampleAt(out, 0), c.early) << c.what;
        // Sample 399 is the last one that the 400-frame soft track reaches.
        EXPECT_EQ(sampleAt(out, 399), c.early) << c.what;
        EXPECT_EQ(sampleAt(out, 599), c.late) << c.what;
        EXPECT_EQ(out[1200], 0x55) << c.what;
    }
    EXPECT_EQ(mvGetTrackLength(loud), 800);
}

TEST_F(RenderAudio, TheCallersFormatWinsKeyByKey)
{
    MVid movie = create("format.mv");
    // The two bytes of 0x1234 differ, so swapped bytes would show.
    addAudio(movie, 800, 0x1234);
    DMparams* format = nullptr;
    dmParamsCreate(&format);
    // Only the channel count is given. 100 frames of 2 channels at 2 bytes make the 400 bytes
    // expected below.
    dmParamsSetInt(format, DM_AUDIO_CHANNELS, 2);
    Bytes out(4000);
    uint32_t bytes = 0;
    int frames = 0;
    ASSERT_EQ(mvRenderMovieToAudioBuffer(movie, 0, 100, 8000, 0, uint32_t(out.size()), &bytes,
                                         &frames, out.data(), format),
              0)
        << mvGetErrno();
    // Stereo from the caller, 16 bits and 8000 Hz from the track.
    EXPECT_EQ(frames, 100);
    EXPECT_EQ(bytes, 400u);
    // Samples 0 and 1 are the two channels of frame 0; the mono sample must appear in both.
    EXPECT_EQ(sampleAt(out, 0), 0x1234);
    EXPECT_EQ(sampleAt(out, 1), 0x1234);
    dmParamsDestroy(format);
}

TEST_F(RenderAudio, BackwardFromTheEnd)
{
    MVid movie = create("backward.mv");
    addAudio(movie, 800, 77);
    Bytes out(400);
    uint32_t bytes = 0;
    int frames = 0;
    // Time 800 is the end of the track. With direction 1 the span runs back from there, so 100
    // frames come out although no sound lies after that time.
    ASSERT_EQ(mvRenderMovieToAudioBuffer(movie, 800, 100, 8000, 1, uint32_t(out.size()), &bytes,
                                         &frames, out.data(), nullptr),
              0)
        << mvGetErrno();
    EXPECT_EQ(frames, 100);
    EXPECT_EQ(sampleAt(out, 0), 77);
    EXPECT_EQ(sampleAt(out, 99), 77);
}

}  // namespace
