// The 4:4:4 converter against sws_scale on the same planes: every (Y, U,
// V) in limited and full range, against both of libswscale's routes (to
// ABGR, and to planar RGB packed after, the one decoding took), many
// sizes, both row orders, padded rows, nothing written outside the frame.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include "platform/cl/ClYuv444Converter.h"
#include "platform/cl/ClYuvConverter.h"
#include "tests/platform/cl/ClConverterTesting.h"

namespace {

using Kernel = ClYuv444Converter::Kernel;

// The same plane layout twice: the J format is the full range one, the other is limited range
// unless the scaler is told otherwise.
constexpr int kFormats[] = {AV_PIX_FMT_YUV444P, AV_PIX_FMT_YUVJ444P};

// libswscale's planar G, B, R output packed into X, B, G, R.
std::vector<uint8_t> scaledThroughPlanes(int format, const ClTestPicture& picture, bool bottomUp)
{
    const int w = picture.width, h = picture.height;
    SwsContext* scaler = clTestScaler(format, w, h, AV_PIX_FMT_GBRP);
    if (!scaler) return {};
    const uint8_t* first[3];
    int step[3];
    // The row order is settled on the input side. The scaler writes its rows in the order it reads
    // them, so the planes below need no turning.
    picture.rows(bottomUp, first, step);
    std::vector<uint8_t> g(std::size_t(w) * h), b(g.size()), r(g.size());
    // The order is that of AV_PIX_FMT_GBRP: green, blue, red. sws_scale takes arrays of four, and
    // the entry not given here is null, as its stride is 0.
    uint8_t* planes[4] = {g.data(), b.data(), r.data()};
    int strides[4] = {w, w, w};
    const uint8_t* in[4] = {first[0], first[1], first[2]};
    int inSteps[4] = {step[0], step[1], step[2]};
    sws_scale(scaler, in, inSteps, 0, h, planes, strides);
    sws_freeContext(scaler);
    std::vector<uint8_t> out(g.size() * 4);
    for (std::size_t i = 0; i < g.size(); ++i) {
        // GBRP has no alpha plane, so the X byte is filled in as 255, opaque.
        out[4 * i] = 255;
        out[4 * i + 1] = b[i];
        out[4 * i + 2] = g[i];
        out[4 * i + 3] = r[i];
    }
    return out;
}

TEST(ClYuv444Converter, EveryLumaAndChromaTripleAsBothRoutesOfTheScalerGiveIt)
{
    // 4096 x 4096 is 2^24 pixels, exactly one for each triple of bytes. A smaller side would leave
    // triples out.
    constexpr int side = 4096;
    for (int format : kFormats) {
        ClTestPicture picture(format, side, side, 0);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                // Y runs fastest, then U, then V. The pixel at x 5, y 1 has index 4101, which
                // gives Y 5, U 16 and V 0. One row holds 16 values of U, each with all 256 lumas.
                uint32_t index = uint32_t(y) * side + uint32_t(x);
                picture.at(0, x, y) = uint8_t(index);
                picture.at(1, x, y) = uint8_t(index >> 8);
                picture.at(2, x, y) = uint8_t(index >> 16);
            }
        SwsContext* scaler = clTestScaler(format, side, side);
        ASSERT_NE(scaler, nullptr);
        ClYuv444Converter converter;
        // Prepared once for each format. The row orders and kernels below all use this one
        // preparation, so useKernel must work on a converter that is already prepared.
        ASSERT_TRUE(converter.prepare(scaler, format, side, side)) << "format " << format;
        for (bool bottomUp : {true, false}) {
            // Both frames are made outside the kernel loop because they are costly: 2^24 pixels at
            // 4 bytes make 64 MiB for the planar route alone.
            std::vector<uint8_t> packed = clScaled(scaler, picture, bottomUp);
            std::vector<uint8_t> planar = scaledThroughPlanes(format, picture, bottomUp);
            for (Kernel kernel : {Kernel::Best, Kernel::Sse2, Kernel::Plain}) {
                SCOPED_TRACE("format " + std::to_string(format) + " kernel " +
                             std::to_string(int(kernel)) + (bottomUp ? " bottom up" : ""));
                converter.useKernel(kernel);
                std::vector<uint8_t> ours = clConverted(clConvertBy(converter), picture, bottomUp);
                // Equality with both frames also demands that the scaler's two routes agree with
                // each other, byte for byte.
                EXPECT_EQ(clFirstDifference(ours, packed, picture, bottomUp), "");
                EXPECT_EQ(clFirstDifference(ours, planar, picture, bottomUp), "");
            }
        }
        sws_freeContext(scaler);
    }
}

TEST(ClYuv444Converter, SizesRowOrdersAndPaddingAsTheScalerGivesThem)
{
    // One converter is handed over for both formats and all the sizes, so nothing kept from one
    // size may show in the next.
    ClYuv444Converter converter;
    // The closing predicate is true for any size: in 4:4:4 each pixel has its own U and V, so an
    // odd width or height leaves no chroma sample half used.
    clExpectSizesAsTheScaler(
        converter, {AV_PIX_FMT_YUV444P, AV_PIX_FMT_YUVJ444P},
        {{640, 480, 0, 0}, {1, 1, 0, 0},     {2, 3, 0, 0},     {15, 2, 3, 0},  {16, 5, 0, 8},
         {17, 4, 0, 0},    {31, 6, 5, 0},    {32, 7, 0, 4},    {33, 8, 7, 12}, {47, 9, 0, 0},
         {63, 2, 1, 0},    {65, 13, 0, 0},   {100, 50, 28, 0}, {353, 241, 32, 0},
         {720, 576, 0, 4}},
        [](int, int) { return true; });
}

TEST(ClYuv444Converter, RefusesOtherFormats)
{
    // These formats share chroma samples between pixels: 4:2:0 in both directions, 4:2:2 across
    // and 4:4:0 down. The scaler itself is made for each of them, so the refusal is the
    // converter's own.
    for (int format : {AV_PIX_FMT_YUV420P, AV_PIX_FMT_YUVJ422P, AV_PIX_FMT_YUV440P}) {
        SwsContext* scaler = clTestScaler(format, 64, 64);
        ASSERT_NE(scaler, nullptr);
        ClYuv444Converter converter;
        EXPECT_FALSE(converter.prepare(scaler, format, 64, 64)) << format;
        // A refusal has to show in the state as well as in the result, since a caller may look at
        // ready() later on.
        EXPECT_FALSE(converter.ready());
        sws_freeContext(scaler);
    }
}

TEST(ClYuv444Converter, ColourDetailsOfTheScalerAreFollowed)
{
    // Contrast and saturation are 16.16 fixed point, so 1 << 16 is 1.0, 70000 about 1.07 and 50000
    // about 0.76. The first case is neutral; the others change the matrix, the range or the
    // adjustments, and the last changes all of them together.
    const struct {
        int space, sourceRange, brightness, contrast, saturation;
    } cases[] = {{SWS_CS_DEFAULT, 0, 0, 1 << 16, 1 << 16}, {SWS_CS_ITU709, 0, 0, 1 << 16, 1 << 16},
                 {SWS_CS_FCC, 1, 0, 1 << 16, 1 << 16},     {SWS_CS_DEFAULT, 0, 0, 70000, 60000},
                 {SWS_CS_DEFAULT, 1, 3, 1 << 16, 1 << 16}, {SWS_CS_SMPTE240M, 1, -7, 50000, 80000}};
    constexpr int w = 96, h = 64;
    // One picture serves every case, so only the colour details differ between them.
    ClTestPicture picture = clNoisePicture(AV_PIX_FMT_YUV444P, w, h, 0, 77);
    for (const auto& c : cases) {
        SCOPED_TRACE("space " + std::to_string(c.space) + " range " + std::to_string(c.sourceRange) +
                     " brightness " + std::to_string(c.brightness) + " contrast " +
                     std::to_string(c.contrast) + " saturation " + std::to_string(c.saturation));
        SwsContext* scaler = clTestScaler(AV_PIX_FMT_YUV444P, w, h);
        ASSERT_NE(scaler, nullptr);
        // This has to come before prepare, which is given the scaler and the format but none of
        // these numbers. With sourceRange 1 a plain YUV444P picture is full range, so the format
        // alone doesn't settle the range. A negative result would mean that the scaler did not
        // take the details.
        ASSERT_GE(sws_setColorspaceDetails(scaler, sws_getCoefficients(c.space), c.sourceRange,
                                           sws_getCoefficients(SWS_CS_DEFAULT), 1, c.brightness,
                                           c.contrast, c.saturation),
                  0);
        ClYuv444Converter converter;
        ASSERT_TRUE(converter.prepare(scaler, AV_PIX_FMT_YUV444P, w, h));
        EXPECT_EQ(clFirstDifference(clConverted(clConvertBy(converter), picture, true),
                                    clScaled(scaler, picture, true), picture, true),
                  "");
        sws_freeContext(scaler);
    }
}

// Decoders on several threads prepare converters at once: each probe is
// made once and every converter gives its scaler's bytes.
TEST(ClYuv444Converter, ConvertersPreparedOnManyThreadsAgreeWithTheirScalers)
{
    constexpr int w = 64, h = 32;
    const int formats[] = {AV_PIX_FMT_YUV444P, AV_PIX_FMT_YUVJ444P, AV_PIX_FMT_YUV420P,
                           AV_PIX_FMT_YUVJ422P};
    // Each thread writes only its own element of a vector that no longer grows, so no lock is
    // needed. An empty string means success. The checks are left to the main thread.
    std::vector<std::string> outcomes(8);
    std::vector<std::thread> threads;
    // t is captured by copy because the loop goes on changing it while the threads run; the rest
    // is shared by reference. The remainder picks the format and the quotient the brightness:
    // thread 6 takes AV_PIX_FMT_YUV420P with brightness 1.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            int format = formats[t % 4];
            ClTestPicture picture = clNoisePicture(format, w, h, 0, uint32_t(t));
            SwsContext* scaler = clTestScaler(format, w, h);
            // Brightness differs between pairs of threads: half the probes are shared.
            sws_setColorspaceDetails(scaler, sws_getCoefficients(SWS_CS_DEFAULT),
                                     format == AV_PIX_FMT_YUVJ444P || format == AV_PIX_FMT_YUVJ422P,
                                     sws_getCoefficients(SWS_CS_DEFAULT), 1, t / 4, 1 << 16, 1 << 16);
            ClYuv444Converter full;
            ClYuvConverter sub;
            // The first two formats are 4:4:4 and go to one class, the other two to the other. The
            // cast gives both arms of the choice the base type, so the reference binds to the
            // converter itself and not to a copy.
            ClPlanarConverter& converter = t % 4 < 2 ? static_cast<ClPlanarConverter&>(full) : sub;
            if (!converter.prepare(scaler, format, w, h))
                outcomes[t] = "not prepared";
            else if (clConverted(clConvertBy(converter), picture, true) != clScaled(scaler, picture, true))
                outcomes[t] = "differs";
            sws_freeContext(scaler);
        });
    // All threads must have ended before the outcomes are read and before the locals they refer to
    // go out of scope.
    for (std::thread& t : threads) t.join();
    for (int t = 0; t < 8; ++t) EXPECT_EQ(outcomes[t], "") << "thread " << t;
}

}  // namespace
