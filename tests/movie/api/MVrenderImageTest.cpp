// mvRenderMovieToImageBuffer of one simple image track: copied out without
// drawing.
#include "movie/api/MVrender.h"
#include "tests/movie/api/OwnMediaFixture.h"

namespace {

using Bytes = std::vector<unsigned char>;

struct RenderImage : OwnMediaFixture {};

TEST_F(RenderImage, OneSimpleTrackIsCopiedInTheAskedLayout)
{
    MVid movie = create("simple.mv");
    addImage(movie, 2);  // frame i: every byte i + 1
    // Deliberately unlike the 4 x 2 output, so a render that swapped in its own view rectangle and
    // did not put it back would show in the check below.
    MVrect before{3, 4, 5, 6};
    mvSetMovieRect(movie, before);
    DMparams* layout = nullptr;
    dmParamsCreate(&layout);
    dmSetImageDefaults(layout, 4, 2, DM_PACKING_RGBX_BYTES);
    // One extra pixel a row puts rows 5 pixels, or 20 bytes, apart, so two rows need the 40 bytes
    // of out.
    dmParamsSetInt(layout, MV_IMAGE_STRIDE, 1);
    Bytes out(5 * 2 * 4, 0x55);
    // Frame 1 starts at 1/15 s.
    ASSERT_EQ(mvRenderMovieToImageBuffer(movie, 1, 15, out.data(), layout), 0) << mvGetErrno();
    for (int y = 0; y < 2; ++y) {
        // Only the three colour bytes are compared; the fourth byte of a pixel is left open.
        for (int x = 0; x < 4; ++x)
            for (int b = 0; b < 3; ++b) EXPECT_EQ(out[size_t((y * 5 + x) * 4 + b)], 2) << x;
        EXPECT_EQ(out[size_t((y * 5 + 4) * 4)], 0x55);  // the stride's pixel
    }
    MVrect after{};
    mvGetMovieRect(movie, &after);
    EXPECT_EQ(after.x0, 3);
    EXPECT_EQ(after.y1, 6);
    // Two frames at 15 a second cover times 0 and 1, so time 2 is already the end.
    EXPECT_EQ(mvRenderMovieToImageBuffer(movie, 2, 15, out.data(), layout), -1);
    EXPECT_EQ(mvGetErrno(), MV_TIME_OUT_OF_RANGE);
    dmParamsDestroy(layout);
}

}  // namespace
