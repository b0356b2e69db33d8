// The packed RGB converter against sws_scale: every 24-bit colour and
// every 16-bit value of a 15-bit pixel, many sizes, both row orders,
// padded rows, and nothing written outside the frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include "platform/cl/ClRgbConverter.h"
#include "tests/platform/cl/ClConverterTesting.h"

namespace {

// All three kernels are held to the same scaler frame, so a wrong pixel is reported under the
// number of the kernel that made it.
constexpr ClKernel kKernels[] = {ClKernel::Best, ClKernel::Sse2, ClKernel::Plain};

// Fixes the format, size and kernel and leaves open the planes and the output, which is the shape
// clConverted calls. The captures are copies because the lambda outlives this call. The pixels are
// packed, so only plane 0 and its step are used. A refused conversion counts as a failure but
// doesn't stop the comparison that follows.
ClTestConvert by(int format, int width, int height, ClKernel kernel)
{
    return [=](const uint8_t* const planes[3], const int steps[3], uint8_t* out,
               std::ptrdiff_t outStep) {
        EXPECT_TRUE(clConvertRgb(format, planes[0], steps[0], width, height, out, outStep, kernel));
    };
}

// Scales once for each row order and holds that frame against three conversions, six comparisons
// in all. The gap goes to our conversion alone. A failed ASSERT leaves only this function, so the
// calling test goes on with its next picture.
void expectAsTheScaler(const ClTestPicture& picture, int gap)
{
    SwsContext* scaler = clTestScaler(picture.format, picture.width, picture.height);
    ASSERT_NE(scaler, nullptr);
    for (bool bottomUp : {true, false}) {
        std::vector<uint8_t> theirs = clScaled(scaler, picture, bottomUp);
        for (ClKernel kernel : kKernels) {
            SCOPED_TRACE("kernel " + std::to_string(int(kernel)) + (bottomUp ? " bottom up" : ""));
            EXPECT_EQ(clFirstDifference(clConverted(by(picture.format, picture.width,
                                                       picture.height, kernel),
                                                    picture, bottomUp, gap),
                                        theirs, picture, bottomUp),
                      "");
        }
    }
    sws_freeContext(scaler);
}

TEST(ClRgbConverter, EveryColourAsTheScalerGivesIt)
{
    // 4096 x 4096 pixels of 24 bits, each colour once; 256 x 256 pixels of
    // 16 bits, each value once (the top bit is not part of the colour).
    ClTestPicture rgb(AV_PIX_FMT_RGB24, 4096, 4096, 0);
    // The pixel's index is its colour, low byte first: pixel 66051 is 0x010203 and is stored as 3,
    // 2, 1.
    for (std::size_t i = 0; i < rgb.planes[0].size() / 3; ++i) {
        rgb.planes[0][3 * i] = uint8_t(i);
        rgb.planes[0][3 * i + 1] = uint8_t(i >> 8);
        rgb.planes[0][3 * i + 2] = uint8_t(i >> 16);
    }
    expectAsTheScaler(rgb, 0);
    ClTestPicture fifteen(AV_PIX_FMT_RGB555LE, 256, 256, 0);
    // The format is little endian, so the low byte comes first: value 0x1234 is stored as 0x34,
    // 0x12.
    for (std::size_t i = 0; i < fifteen.planes[0].size() / 2; ++i) {
        fifteen.planes[0][2 * i] = uint8_t(i);
        fifteen.planes[0][2 * i + 1] = uint8_t(i >> 8);
    }
    expectAsTheScaler(fifteen, 0);
}

TEST(ClRgbConverter, SizesRowOrdersAndPaddingAsTheScalerGivesThem)
{
    // The widths stand on both sides of 8, 16 and 32, where code that takes pixels in blocks has
    // to finish a row with a shorter rest. A width of 1 is all rest.
    const struct {
        int width, height, pad, gap;
    } cases[] = {{640, 480, 0, 0}, {1, 1, 0, 0},  {2, 3, 0, 4},   {7, 2, 1, 0},   {8, 2, 0, 0},
                 {9, 3, 0, 0},     {10, 4, 0, 0}, {11, 5, 3, 0},  {15, 2, 0, 8},  {16, 3, 0, 0},
                 {17, 4, 5, 0},    {18, 2, 0, 0}, {33, 7, 0, 12}, {63, 9, 2, 0},  {100, 50, 28, 0},
                 {353, 241, 0, 4}};
    for (int format : {AV_PIX_FMT_RGB24, AV_PIX_FMT_RGB555LE})
        for (const auto& c : cases) {
            SCOPED_TRACE("format " + std::to_string(format) + " " + std::to_string(c.width) + "x" +
                         std::to_string(c.height) + " pad " + std::to_string(c.pad) + " gap " +
                         std::to_string(c.gap));
            // The seed comes from the size, so a case has the same seed in each run and for both
            // formats: 2 x 3 gives 2 * 131 + 3 = 265.
            expectAsTheScaler(clNoisePicture(format, c.width, c.height, c.pad,
                                             uint32_t(c.width * 131 + c.height)),
                              c.gap);
        }
}

TEST(ClRgbConverter, RefusesOtherFormats)
{
    // Two rows with a step of 8 take 16 bytes, so 64 leave room whatever the format. Asking first
    // and simply trying must give the same answer.
    std::vector<uint8_t> in(64), out(64);
    for (int format : {AV_PIX_FMT_ARGB, AV_PIX_FMT_PAL8, AV_PIX_FMT_RGB565LE, AV_PIX_FMT_BGR24,
                       AV_PIX_FMT_YUV420P}) {
        EXPECT_FALSE(clRgbCovers(format)) << format;
        EXPECT_FALSE(clConvertRgb(format, in.data(), 8, 2, 2, out.data(), 8)) << format;
    }
}

}  // namespace
