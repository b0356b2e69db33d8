/*
 * Checks the movie-wide calls: bounding and view rectangles, user data, frame boundaries,
 * rendering of audio and images into caller buffers, and window unbinding. SetUp makes a fresh
 * movie for each test, which adds the tracks it needs and passes their records to the public calls
 * as handles through id. The table-driven tests set the errno to a known value before a case, then
 * compare status and errno, so a stale error cannot pass for a new one. Buffers filled with 0x55
 * show which bytes a call wrote.
 */
#include <vector>

#include "movie/api/MVrender.h"
#include "movie/internal/MVerrno.h"
#include "tests/movie/support/MovieFixture.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A handle is the record's own address, so tests can mix the fixture's record pointers with the
// public calls.
MVid id(const void* record)
{
    return reinterpret_cast<MVid>(record);
}

bool operator==(const MVrect& a, const MVrect& b)
{
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

// The base SetUp has to run before newMovie, which belongs to the base fixture.
struct Render : MovieFixture {
    MVmovie* movie = nullptr;
    void SetUp() override
    {
        MovieFixture::SetUp();
        movie = newMovie();
    }

    //! `count` frames of 16-bit mono audio, all zero.
    static void fillAudio(MVtrack* track, int count)
    {
        // Two bytes a frame, zeroed by the vector: 800 frames give 1600 bytes, which is 0.1 s at
        // 8000 Hz.
        Bytes samples(size_t(count) * 2);
        ASSERT_EQ(mvInsertFrames(id(track), 0, count, uint32_t(samples.size()), samples.data()),
                  0);
    }
};

TEST_F(Render, BoundingRectanglesJoinTracksAndTakeTheMovieMatrix)
{
    MVtrack* image = addImage(movie, 15.0, 320, 240);
    MVrect rect{};
    ASSERT_EQ(mvGetMovieBoundingRect(id(movie), &rect), 0);
    EXPECT_TRUE(rect == (MVrect{0, 0, 320, 240}));
    // The third column holds the offset, so the corner (320, 240) maps to 2 * 320 + 10 = 650 and 2
    // * 240 + 5 = 485.
    const float scaled[3][3] = {{2, 0, 10}, {0, 2, 5}, {0, 0, 1}};
    ASSERT_EQ(mvSetMovieMatrix2d(id(movie), scaled), 0);
    ASSERT_EQ(mvGetMovieBoundingRect(id(movie), &rect), 0);
    EXPECT_TRUE(rect == (MVrect{10, 5, 650, 485}));
    float back[3][3];
    ASSERT_EQ(mvGetMovieMatrix2d(id(movie), back), 0);
    EXPECT_EQ(back[1][2], 5.0f);
    // Back to identity, so that only the track's matrix acts on the next result.
    ASSERT_EQ(mvSetMovieMatrix2dIdentity(id(movie)), 0);
    // The audio track's empty rectangle sits at the origin.
    const float moved[3][3] = {{1, 0, 100}, {0, 1, 50}, {0, 0, 1}};
    ASSERT_EQ(mvSetTrackMatrix2d(id(image), moved), 0);
    addAudio(movie);
    // The moved image covers 100, 50 to 420, 290. Joining it with the empty rectangle at the
    // origin pulls the top left corner to 0, 0.
    ASSERT_EQ(mvGetMovieBoundingRect(id(movie), &rect), 0);
    EXPECT_TRUE(rect == (MVrect{0, 0, 420, 290}));
    // A track's handle is refused even though it is a valid record, because the call wants a
    // movie.
    EXPECT_EQ(mvGetMovieBoundingRect(id(image), &rect), -1);
    EXPECT_EQ(mvGetErrno(), MV_BAD_ID);
}

TEST_F(Render, ViewRectangleAndUserData)
{
    ASSERT_EQ(mvSetMovieRect(id(movie), MVrect{1, 2, 30, 40}), 0);
    MVrect rect{};
    ASSERT_EQ(mvGetMovieRect(id(movie), &rect), 0);
    EXPECT_TRUE(rect == (MVrect{1, 2, 30, 40}));
    ASSERT_EQ(mvSetMovieUserData(id(movie), 99), 0);
    EXPECT_EQ(mvGetMovieUserData(id(movie)), 99u);
    EXPECT_EQ(mvGetMovieRect(id(movie), nullptr), -1);
    EXPECT_EQ(mvGetErrno(), MV_BAD_PARAM);
}

TEST_F(Render, MovieBoundaryTakesTheNearestOverListedTracks)
{
    // One frame a unit in scale 30: one track ends at 10, one at 5.
    imageWithChunks(movie, 10);
    imageWithChunks(movie, 5);
    MVtrack* audio = addAudio(movie);
    fillAudio(audio, 800);  // 0.1 s: 3 units, not listed
    // The boundary search looks only at tracks whose medium is in this list, so the audio track's
    // end at 3 must not turn up as a result.
    const int images[] = {DM_IMAGE};
    struct Case {
        int64_t time;
        int direction;
        int status;
        int64_t boundary;
        int error;
    } cases[] = {
        {7, 0, 0, 5, 0},  // the shorter track's end beats the next frame at 8
        {3, 0, 0, 4, 0},
        {7, 1, 0, 6, 0},  // the frame's own start is where we are: one before
        {5, 1, 0, 4, 0},
        {0, 1, 0, 0, 0},
        {10, 0, -1, 0, MV_TIME_OUT_OF_RANGE},
        {-1, 1, -1, 0, MV_TIME_OUT_OF_RANGE},
        {3, 2, -1, 0, MV_BAD_PARAM},
    };
    for (const Case& c : cases) {
        mvClearErrno();
        int64_t b = -5;
        EXPECT_EQ(mvGetMovieBoundary(id(movie), c.time, 30, c.direction, 0, 1, images, &b),
                  c.status)
            << c.time << " direction " << c.direction;
        // The table's boundary means nothing for a refused case, so it is compared on success
        // only.
        if (c.status == 0) {
            EXPECT_EQ(b, c.boundary) << c.time << " direction " << c.direction;
        }
        EXPECT_EQ(mvGetErrno(), c.error) << c.time;
    }
    int64_t b = 0;
    // On the shorter track's end the search moves on by one, also in a scale
    // finer than the movie's (whose duration there is smaller).
    ASSERT_EQ(mvGetMovieBoundary(id(movie), 1000, 6000, 0, 0, 1, images, &b), 0);
    EXPECT_EQ(b, 1001);
    EXPECT_EQ(mvGetMovieBoundary(id(movie), 10, 600, 0, 0, 1, images, nullptr), -1);
    EXPECT_EQ(mvGetErrno(), MV_BAD_PARAM);
    // No listed track: the starting value.
    const int none[] = {999};
    ASSERT_EQ(mvGetMovieBoundary(id(movie), 10, 600, 1, 0, 1, none, &b), 0);
    EXPECT_EQ(b, 0);
}

TEST_F(Render, AudioWithoutTracksIsRefusedAndWithoutRenderersIsSilence)
{
    Bytes buffer(4000, 0x55);
    uint32_t bytes = 0;
    int frames = 0;
    MVtrack* image = addImage(movie, 15.0);
    // The movie now has content but no audio track, so the refusal below comes from the missing
    // track and not from an empty movie.
    ASSERT_EQ(mvInsertFrames(id(image), 0, 1, 32, buffer.data()), 0);
    EXPECT_EQ(mvRenderMovieToAudioBuffer(id(movie), 0, 400, 8000, 0, uint32_t(buffer.size()),
                                         &bytes, &frames, buffer.data(), nullptr),
              -1);
    EXPECT_EQ(mvGetErrno(), MV_NO_TRACK);
    MVtrack* audio = addAudio(movie);  // 16-bit mono, 8000 Hz
    fillAudio(audio, 800);
    struct Case {
        const char* what;
        bool enabled;
        int format, width;
        // Bytes offered to the call. With 100 bytes and 2 bytes a frame only 50 of the 400 frames
        // asked for fit, and the call still succeeds with the smaller count.
        uint32_t room;
        int frames;
        // Silence in an unsigned format is the middle of the range: 0x7FFF, high byte first, for
        // 16 bits and 0x7F for 8 bits.
        unsigned char first, second;
    } cases[] = {
        {"disabled: zero silence", false, 0, 0, 4000, 400, 0, 0},
        {"a track with no renderer is passed over", true, 0, 0, 4000, 400, 0, 0},
        {"unsigned 16-bit", false, DM_AUDIO_UNSIGNED, 16, 4000, 400, 0x7F, 0xFF},
        {"unsigned 8-bit", false, DM_AUDIO_UNSIGNED, 8, 4000, 400, 0x7F, 0x7F},
        {"cut to the buffer", false, 0, 0, 100, 50, 0, 0},
    };
    for (const Case& c : cases) {
        // A successful render must leave the errno alone, so an arbitrary value is planted here
        // and expected back at the end of the case.
        __mvSetErrno(1234);
        std::fill(buffer.begin(), buffer.end(), 0x55);
        mvSetTrackEnable(id(audio), c.enabled);
        Params format;
        // A zero format leaves the list empty, and the output then has 2 bytes a frame like the
        // track.
        if (c.format) {
            dmParamsSetEnum(format, DM_AUDIO_FORMAT, c.format);
            dmParamsSetInt(format, DM_AUDIO_WIDTH, c.width);
        }
        ASSERT_EQ(mvRenderMovieToAudioBuffer(id(movie), 0, 400, 8000, 0, c.room, &bytes, &frames,
                                             buffer.data(), format),
                  0)
            << c.what;
        EXPECT_EQ(frames, c.frames) << c.what;
        int frameSize = c.width == 8 ? 1 : 2;
        EXPECT_EQ(bytes, uint32_t(c.frames * frameSize)) << c.what;
        EXPECT_EQ(buffer[0], c.first) << c.what;
        EXPECT_EQ(buffer[1], c.second) << c.what;
        // The first byte past the reported size must still hold the fill. At most 800 of the 4000
        // bytes are written, so the index stays inside the buffer.
        EXPECT_EQ(buffer[bytes], 0x55) << c.what;
        EXPECT_EQ(mvGetErrno(), 1234) << c.what;
    }
}

TEST_F(Render, AudioTimeRange)
{
    fillAudio(addAudio(movie), 800);
    // Room for the 80 frames asked for, which take 160 bytes.
    Bytes buffer(200);
    uint32_t bytes = 0;
    int frames = 0;
    struct Case {
        int64_t time;
        int direction, status, error;
    } cases[] = {
        {0, 0, 0, 0},   {0, 1, -1, MV_TIME_OUT_OF_RANGE}, {800, 1, 0, 0},
        {800, 0, -1, MV_TIME_OUT_OF_RANGE}, {10, 2, -1, MV_BAD_PARAM},
    };
    for (const Case& c : cases) {
        mvClearErrno();
        EXPECT_EQ(mvRenderMovieToAudioBuffer(id(movie), c.time, 80, 8000, c.direction,
                                             uint32_t(buffer.size()), &bytes, &frames,
                                             buffer.data(), nullptr),
                  c.status)
            << c.time << " direction " << c.direction;
        EXPECT_EQ(mvGetErrno(), c.error);
    }
}

TEST_F(Render, ImageBufferWithoutEnabledImagesIsZeroes)
{
    MVtrack* image = addImage(movie, 15.0);
    Bytes frame(32, 9);
    ASSERT_EQ(mvInsertFrames(id(image), 0, 1, 32, frame.data()), 0);
    mvSetTrackEnable(id(image), 0);
    Params layout;
    dmSetImageDefaults(layout, 4, 2, DM_PACKING_RGBX);
    // The picture takes 4 * 2 * 4 = 32 bytes; the 8 bytes beyond it reveal an overrun.
    Bytes out(40, 0x55);
    ASSERT_EQ(mvRenderMovieToImageBuffer(id(movie), 0, 15, out.data(), layout), 0);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 32), Bytes(32, 0));
    EXPECT_EQ(out[32], 0x55);
    // One frame at 15 a second ends at time 1. The range is checked although the only track is
    // disabled.
    EXPECT_EQ(mvRenderMovieToImageBuffer(id(movie), 1, 15, out.data(), layout), -1);
    EXPECT_EQ(mvGetErrno(), MV_TIME_OUT_OF_RANGE);
    // A width without a height does not describe a picture, so the layout is refused before
    // anything is drawn.
    Params noHeight;
    dmParamsSetInt(noHeight, DM_IMAGE_WIDTH, 4);
    EXPECT_EQ(mvRenderMovieToImageBuffer(id(movie), 0, 15, out.data(), noHeight), -1);
    EXPECT_EQ(mvGetErrno(), MV_BAD_PARAM);
    EXPECT_EQ(mvRenderMovieToImageBuffer(id(movie), 0, 15, nullptr, layout), -1);
    EXPECT_EQ(mvGetErrno(), MV_BAD_PARAM);
    // A movie without duration accepts any time.
    MVmovie* empty = newMovie();
    EXPECT_EQ(mvRenderMovieToImageBuffer(id(empty), 5, 15, out.data(), layout), 0);
}

TEST_F(Render, UnbindingWithoutPlayback)
{
    // Unbinding a movie that was never bound succeeds, and so does a zero handle, which makes the
    // call usable in cleanup. The plain window variant fails regardless.
    EXPECT_EQ(mvUnbindOpenGLWindow(id(movie)), 0);
    EXPECT_EQ(mvUnbindOpenGLWindow(0), 0);
    EXPECT_EQ(mvUnbindWindow(id(movie)), -1);
    EXPECT_EQ(mvGetErrno(), MV_OPENGL_UNIMPLEMENTED);
}

}  // namespace
