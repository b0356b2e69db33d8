// Rendering an image track's frame into a caller's picture: rows with extra
// pixels, tracks placed by their matrix, and the frame read by number.
#include <gtest/gtest.h>

#include <cstring>

#include "movie/internal/MVimageTrack.h"
#include "tests/movie/media/MediaFixture.h"

namespace {

struct ImageBuffer : MediaFixture {
    //! A picture layout of W x H, packing 1001, bottom row first.
    static void layout(DMparams* p, int w, int h, int stride = 0)
    {
        dmSetImageDefaults(p, w, h, DM_PACKING_RGBX);
        if (stride) dmParamsSetInt(p, MV_IMAGE_STRIDE, stride);
    }

    static void translate(MVtrack* track, float x, float y)
    {
        float m[3][3] = {{1, 0, x}, {0, 1, y}, {0, 0, 1}};
        __mvT_SetMatrix2d(track, m);
    }

    //! A track of one test picture.
    MVtrack* oneFrame(MVmovie* movie, int w, int h, int seed = 0)
    {
        MVtrack* track = imageTrack(movie, w, h);
        EXPECT_NE(track, nullptr);
        Bytes frame = testPicture(w, h, seed);
        EXPECT_EQ(__mvT_InsertFrames(track, 0, 1, frame.data()), 0);
        return track;
    }
};

TEST_F(ImageBuffer, ExtraPixelsOfEachRowAreLeftAlone)
{
    MVmovie* movie = newMovie();
    MVtrack* track = oneFrame(movie, 8, 4);
    Params p;
    layout(p, 8, 4, 16);
    Bytes picture(std::size_t(8 + 16) * 4 * 4, 0xEE);
    ASSERT_EQ(__mvIT_RenderToImageBuffer(track, 0, __mvT_GetTimeScale(track), picture.data(), p), 0)
        << mvGetErrorStr(mvGetErrno());
    Bytes frame = testPicture(8, 4);
    for (int y = 0; y < 4; ++y) {
        const unsigned char* row = &picture[std::size_t(y) * 24 * 4];
        EXPECT_EQ(Bytes(row, row + 32), Bytes(&frame[std::size_t(y) * 32], &frame[(y + 1) * 32u]));
        EXPECT_EQ(Bytes(row + 32, row + 96), Bytes(64, 0xEE)) << "row " << y;
    }
}

// A lone track moved by its matrix fills the picture: its place counts
// from the movie's bounding rectangle and is clipped to the picture.
TEST_F(ImageBuffer, AMovedTrackFillsThePictureWithinItsBounds)
{
    MVmovie* movie = newMovie();
    MVtrack* track = oneFrame(movie, 32, 24);
    translate(track, 100, 50);
    Params p;
    layout(p, 32, 24);
    Bytes picture(32 * 24 * 4 + 64, 0xEE);
    ASSERT_EQ(__mvIT_RenderToImageBuffer(track, 0, __mvT_GetTimeScale(track), picture.data(), p),
              0);
    EXPECT_EQ(Bytes(picture.begin(), picture.begin() + 32 * 24 * 4), testPicture(32, 24));
    EXPECT_EQ(Bytes(picture.end() - 64, picture.end()), Bytes(64, 0xEE));

    // Shown beside a second track at double the movie rectangle: the first
    // lies in the picture's left half, scaled to it.
    MVtrack* second = oneFrame(movie, 32, 24, 5);
    translate(second, 132, 50);
    __mvMV_SetRect(movie, 0, 0, 64, 24);
    Params wide;
    layout(wide, 64, 24);
    Bytes both(64 * 24 * 4, 0xEE);
    ASSERT_EQ(__mvIT_RenderToImageBuffer(second, 0, __mvT_GetTimeScale(second), both.data(), wide),
              0);
    Bytes frame = testPicture(32, 24, 5);
    for (int y = 0; y < 24; ++y) {
        EXPECT_EQ(Bytes(&both[std::size_t(y) * 256], &both[std::size_t(y) * 256 + 128]),
                  Bytes(128, 0))
            << "row " << y;
        EXPECT_EQ(Bytes(&both[std::size_t(y) * 256 + 128], &both[std::size_t(y + 1) * 256]),
                  Bytes(&frame[std::size_t(y) * 128], &frame[std::size_t(y + 1) * 128]));
    }
}

// Reading by number gives the track's whole frame, whatever other tracks
// widen the movie to; matrix and rectangle stay as they were.
TEST_F(ImageBuffer, FramesByNumberIgnoreThePlaceAndKeepIt)
{
    MVmovie* movie = newMovie();
    MVtrack* track = oneFrame(movie, 32, 24);
    MVtrack* other = oneFrame(movie, 32, 24, 3);
    translate(other, -40, 0);
    float m[3][3] = {{2, 0, 7}, {0, 2, 9}, {0, 0, 1}};
    __mvT_SetMatrix2d(track, m);
    __mvMV_SetRect(movie, 1, 2, 3, 4);
    EXPECT_EQ(readFrame(track, 0, 32 * 24 * 4), testPicture(32, 24));
    Bytes tooSmall(10);
    EXPECT_EQ(__mvIT_ReadRGBXImage(track, 0, uint32_t(tooSmall.size()), tooSmall.data()), -1);
    EXPECT_EQ(mvGetErrno(), MV_BUFFER_TOO_SMALL);
    float after[3][3];
    __mvT_GetMatrix2d(track, after);
    EXPECT_EQ(std::memcmp(after, m, sizeof m), 0);
    int32_t rect[4];
    __mvMV_GetRect(movie, rect);
    EXPECT_EQ(std::vector<int32_t>(rect, rect + 4), (std::vector<int32_t>{1, 2, 3, 4}));
}

// At the track's end, before its offset and in gaps, a zero picture.
TEST_F(ImageBuffer, OutsideTheDataThePictureIsZero)
{
    MVmovie* movie = newMovie();
    MVtrack* track = oneFrame(movie, 8, 4);
    int32_t scale = __mvT_GetTimeScale(track);
    Params p;
    layout(p, 8, 4);
    for (int64_t t : {__mvT_GetDuration(track, scale), int64_t(-1)}) {
        Bytes picture(8 * 4 * 4, 0xEE);
        ASSERT_EQ(__mvIT_RenderToImageBuffer(track, t, scale, picture.data(), p), 0);
        EXPECT_EQ(picture, Bytes(picture.size(), 0)) << t;
    }
    EXPECT_EQ(__mvIT_IsTrackSimple(track), 1);
    float flipped[3][3] = {{1, 0, 0}, {0, -1, 0}, {0, 0, 1}};
    __mvT_SetMatrix2d(track, flipped);
    EXPECT_EQ(__mvIT_IsTrackSimple(track), 0);
}

// Top-row-first and grey pictures come out in the caller's layout.
TEST_F(ImageBuffer, PicturesInOtherLayouts)
{
    MVmovie* movie = newMovie();
    MVtrack* track = oneFrame(movie, 8, 4);
    Bytes frame = testPicture(8, 4);
    Params top;
    layout(top, 8, 4);
    dmParamsSetEnum(top, DM_IMAGE_ORIENTATION, DM_TOP_TO_BOTTOM);
    Bytes picture(8 * 4 * 4);
    ASSERT_EQ(__mvIT_RenderToImageBuffer(track, 0, __mvT_GetTimeScale(track), picture.data(), top),
              0);
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(Bytes(&picture[std::size_t(y) * 32], &picture[std::size_t(y + 1) * 32]),
                  Bytes(&frame[std::size_t(3 - y) * 32], &frame[std::size_t(4 - y) * 32]));
    Params rgba;
    layout(rgba, 8, 4);
    dmParamsSetEnum(rgba, DM_IMAGE_PACKING, DM_PACKING_RGBX_BYTES);
    ASSERT_EQ(__mvIT_RenderToImageBuffer(track, 0, __mvT_GetTimeScale(track), picture.data(), rgba),
              0);
    // R, G, B from X, B, G, R.
    EXPECT_EQ(picture[0], frame[3]);
    EXPECT_EQ(picture[1], frame[2]);
    EXPECT_EQ(picture[2], frame[1]);
}

}  // namespace
