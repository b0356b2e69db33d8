// The converter against sws_scale on the same planes: every (Y, U, V) of
// 4:2:0 and 4:2:2, limited and full range, many sizes, both row orders,
// padded rows, and nothing written outside the frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include "platform/cl/ClYuvConverter.h"
#include "tests/platform/cl/ClConverterTesting.h"

namespace {

// Each layout comes in limited range and then, as the J format, in full range.
constexpr int kFormats[] = {AV_PIX_FMT_YUV420P, AV_PIX_FMT_YUVJ420P, AV_PIX_FMT_YUV422P,
                            AV_PIX_FMT_YUVJ422P};

// True for 4:2:2, which halves the chroma across but not down, so two rows of pixels have two rows
// of chroma. In 4:2:0 they share one.
bool twoChromaRows(int format)
{
    return format == AV_PIX_FMT_YUV422P || format == AV_PIX_FMT_YUVJ422P;
}

TEST(ClYuvConverter, EveryLumaAndChromaTripleAsTheScalerGivesIt)
{
    // 2048 x 2048 blocks of 2 x 2 pixels sharing one (U, V); each pair
    // (U, V) has 64 blocks, whose four lumas run through 0..255. A 4:2:2
    // block's two chroma rows hold the same pair.
    constexpr int side = 4096;
    for (int format : kFormats) {
        ClTestPicture picture(format, side, side, 0);
        const int rowsPerBlock = twoChromaRows(format) ? 2 : 1;
        for (int by = 0; by < side / 2; ++by)
            for (int bx = 0; bx < side / 2; ++bx) {
                // For block row 17 this fills chroma rows 34 and 35 in 4:2:2, and row 17 alone in
                // 4:2:0.
                for (int r = 0; r < rowsPerBlock; ++r) {
                    picture.at(1, bx, by * rowsPerBlock + r) = uint8_t(bx >> 3);
                    picture.at(2, bx, by * rowsPerBlock + r) = uint8_t(by >> 3);
                }
                // The upper bits of bx and by choose the chroma and the lower three the luma.
                // Block (83, 17) has U 10, V 2 and luma 4 * (1 * 8 + 3) = 44, so its pixels are 44
                // to 47. The last of the 64 blocks starts at 252 and ends at 255, so nothing
                // wraps.
                int luma = 4 * ((by & 7) * 8 + (bx & 7));
                picture.at(0, 2 * bx, 2 * by) = uint8_t(luma);
                picture.at(0, 2 * bx + 1, 2 * by) = uint8_t(luma + 1);
                picture.at(0, 2 * bx, 2 * by + 1) = uint8_t(luma + 2);
                picture.at(0, 2 * bx + 1, 2 * by + 1) = uint8_t(luma + 3);
            }
        SwsContext* scaler = clTestScaler(format, side, side);
        ASSERT_NE(scaler, nullptr);
        ClYuvConverter converter;
        ASSERT_TRUE(converter.prepare(scaler, format, side, side)) << "format " << format;
        // The comparison still scales with this scaler, so it is freed only afterwards.
        clExpectAsTheScaler(converter, scaler, picture);
        sws_freeContext(scaler);
    }
}

TEST(ClYuvConverter, SizesRowOrdersAndPaddingAsTheScalerGivesThem)
{
    // The same converter meets covered and uncovered sizes in turn, so neither may depend on what
    // the one before it left behind.
    ClYuvConverter converter;
    // The closing predicate holds where both sides are even, so that each chroma sample has its
    // full share of pixels: 354 x 242 is in, 34 x 7 and 31 x 6 are out.
    clExpectSizesAsTheScaler(
        converter, {AV_PIX_FMT_YUV420P, AV_PIX_FMT_YUVJ420P, AV_PIX_FMT_YUV422P, AV_PIX_FMT_YUVJ422P},
        {{640, 480, 0, 0}, {2, 2, 0, 0},     {16, 2, 3, 0},    {18, 4, 0, 8},    {31, 6, 5, 0},
         {33, 8, 0, 4},    {47, 10, 7, 12},  {48, 12, 0, 0},   {63, 2, 1, 0},    {65, 14, 0, 0},
         {100, 50, 28, 0}, {352, 240, 32, 0}, {354, 242, 0, 4}, {720, 576, 0, 0}, {1, 2, 0, 0},
         {3, 4, 0, 0},     {34, 7, 0, 0},    {17, 9, 2, 0}},
        [](int width, int height) { return width % 2 == 0 && height % 2 == 0; });
}

TEST(ClYuvConverter, RefusesWhatItDoesNotCover)
{
    // The first two have sides that would fit but another chroma layout. The rest have a covered
    // layout and an odd side. Even 4:2:2 is refused at height 63, although its chroma is not
    // halved downwards.
    const struct {
        int format, width, height;
    } cases[] = {{AV_PIX_FMT_YUV444P, 64, 64}, {AV_PIX_FMT_YUV411P, 64, 64},
                 {AV_PIX_FMT_YUV420P, 64, 63}, {AV_PIX_FMT_YUV420P, 65, 64},
                 {AV_PIX_FMT_YUVJ422P, 64, 63}, {AV_PIX_FMT_YUV420P, 33, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.format) + " " + std::to_string(c.width) + "x" +
                     std::to_string(c.height));
        SwsContext* scaler = clTestScaler(c.format, c.width, c.height);
        ASSERT_NE(scaler, nullptr);
        ClYuvConverter converter;
        EXPECT_FALSE(converter.prepare(scaler, c.format, c.width, c.height));
        // A refused converter must not count as ready, because callers use that to decide whether
        // to convert with it.
        EXPECT_FALSE(converter.ready());
        sws_freeContext(scaler);
    }
}

// Colour details set on the scaler are followed: where the converter takes
// them on it gives the scaler's pixels.
TEST(ClYuvConverter, ColourDetailsOfTheScalerAreFollowedOrRefused)
{
    // The flag is the answer expected from prepare, the same for both formats. In 16.16 fixed
    // point 1 << 15 is a contrast of 0.5, the one case here that has to be refused; 70000, about
    // 1.07, is taken on.
    const struct {
        int space, sourceRange, brightness, contrast, saturation;
        bool covered;
    } cases[] = {{SWS_CS_DEFAULT, 0, 0, 1 << 16, 1 << 16, true},
                 {SWS_CS_ITU709, 0, 0, 1 << 16, 1 << 16, true},
                 {SWS_CS_FCC, 0, 0, 1 << 16, 1 << 16, true},
                 {SWS_CS_DEFAULT, 0, 0, 70000, 60000, true},
                 {SWS_CS_DEFAULT, 0, 3, 1 << 16, 1 << 16, true},
                 {SWS_CS_DEFAULT, 1, 0, 1 << 16, 1 << 16, true},
                 {SWS_CS_ITU709, 1, 0, 1 << 16, 1 << 16, true},
                 {SWS_CS_DEFAULT, 1, 5, 70000, 60000, true},
                 {SWS_CS_DEFAULT, 0, 0, 1 << 15, 1 << 16, false}};
    constexpr int w = 96, h = 64;
    for (int format : {AV_PIX_FMT_YUV420P, AV_PIX_FMT_YUV422P}) {
        // Made once for each format, so the cases differ only in their colour details.
        ClTestPicture picture = clNoisePicture(format, w, h, 0, 77);
        for (const auto& c : cases) {
            SCOPED_TRACE("format " + std::to_string(format) + " space " + std::to_string(c.space) +
                         " range " + std::to_string(c.sourceRange) + " brightness " +
                         std::to_string(c.brightness) + " contrast " + std::to_string(c.contrast) +
                         " saturation " + std::to_string(c.saturation));
            SwsContext* scaler = clTestScaler(format, w, h);
            ASSERT_NE(scaler, nullptr);
            // The details go in before prepare, which can learn of them only through the scaler.
            // The 1 after the second table asks for full range output.
            ASSERT_GE(sws_setColorspaceDetails(scaler, sws_getCoefficients(c.space), c.sourceRange,
                                               sws_getCoefficients(SWS_CS_DEFAULT), 1,
                                               c.brightness, c.contrast, c.saturation),
                      0);
            ClYuvConverter converter;
            // An EXPECT, so that a wrong answer still reaches the freeing of the scaler and the
            // cases after it.
            EXPECT_EQ(converter.prepare(scaler, format, w, h), c.covered);
            // Goes by the converter's state and not by the expected flag: a refused one is never
            // run, while one that took on a case it should have refused still has its pixels
            // compared.
            if (converter.ready()) {
                EXPECT_EQ(clFirstDifference(clConverted(clConvertBy(converter), picture, true),
                                            clScaled(scaler, picture, true), picture, true),
                          "");
            }
            sws_freeContext(scaler);
        }
    }
}

}  // namespace
