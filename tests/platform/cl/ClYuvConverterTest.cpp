// The converter against sws_scale on the same planes: every (Y, U, V), many
// sizes, both row orders, padded rows, and nothing written outside the frame.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include "platform/cl/ClYuvConverter.h"

namespace {

using Kernel = ClYuvConverter::Kernel;

// A 4:2:0 picture whose rows may be longer than its width.
struct Picture {
    int width = 0, height = 0;
    int steps[3] = {};
    std::vector<uint8_t> planes[3];

    Picture(int w, int h, int pad) : width(w), height(h)
    {
        int cw = (w + 1) / 2, ch = (h + 1) / 2;
        steps[0] = w + pad;
        steps[1] = steps[2] = cw + pad;
        planes[0].assign(std::size_t(steps[0]) * h, 0);
        planes[1].assign(std::size_t(steps[1]) * ch, 0);
        planes[2].assign(std::size_t(steps[2]) * ch, 0);
    }
    uint8_t& at(int plane, int x, int y) { return planes[plane][std::size_t(y) * steps[plane] + x]; }

    // Where each plane's first row to convert is, and the steps on: bottom
    // row first goes upwards.
    void rows(bool bottomUp, const uint8_t* first[3], int step[3]) const
    {
        for (int p = 0; p < 3; ++p) {
            int count = p == 0 ? height : (height + 1) / 2;
            first[p] = planes[p].data() + (bottomUp ? std::ptrdiff_t(steps[p]) * (count - 1) : 0);
            step[p] = bottomUp ? -steps[p] : steps[p];
        }
    }
};

Picture noisePicture(int w, int h, int pad, uint32_t seed)
{
    Picture picture(w, h, pad);
    for (auto& plane : picture.planes)
        for (auto& b : plane) {
            seed = seed * 1664525u + 1013904223u;
            b = uint8_t(seed >> 24);
        }
    return picture;
}

SwsContext* scalerFor(int w, int h)
{
    return sws_getContext(w, h, AV_PIX_FMT_YUV420P, w, h, AV_PIX_FMT_ABGR, SWS_BILINEAR, nullptr,
                          nullptr, nullptr);
}

std::vector<uint8_t> scaled(SwsContext* scaler, const Picture& picture, bool bottomUp)
{
    const uint8_t* first[3];
    int step[3];
    picture.rows(bottomUp, first, step);
    std::vector<uint8_t> out(std::size_t(picture.width) * picture.height * 4);
    const uint8_t* in[4] = {first[0], first[1], first[2]};
    int inSteps[4] = {step[0], step[1], step[2]};
    uint8_t* planes[4] = {out.data()};
    int strides[4] = {picture.width * 4};
    sws_scale(scaler, in, inSteps, 0, picture.height, planes, strides);
    return out;
}

constexpr uint8_t kGuard = 0xA5;
constexpr int kGuardBytes = 64;

// The converter's frame, its rows `gap` bytes apart beyond their pixels,
// inside guard bytes; the guard bytes (and gaps) found written fail.
std::vector<uint8_t> converted(const ClYuvConverter& converter, const Picture& picture,
                               bool bottomUp, int gap = 0)
{
    const uint8_t* first[3];
    int step[3];
    picture.rows(bottomUp, first, step);
    std::size_t row = std::size_t(picture.width) * 4;
    std::size_t outStep = row + std::size_t(gap);
    std::vector<uint8_t> buffer(2 * kGuardBytes + outStep * picture.height, kGuard);
    converter.convert(first, step, buffer.data() + kGuardBytes, std::ptrdiff_t(outStep));
    std::vector<uint8_t> out(row * picture.height);
    int written = 0;
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        bool inside = i >= kGuardBytes && i < kGuardBytes + outStep * picture.height &&
                      (i - kGuardBytes) % outStep < row;
        if (inside)
            out[((i - kGuardBytes) / outStep) * row + (i - kGuardBytes) % outStep] = buffer[i];
        else if (buffer[i] != kGuard)
            ++written;
    }
    EXPECT_EQ(written, 0) << "bytes written outside the frame";
    return out;
}

// The first differing byte, told as pixel, channel and the picture's
// (Y, U, V) there; empty when the frames are the same.
std::string firstDifference(const std::vector<uint8_t>& ours, const std::vector<uint8_t>& theirs,
                            const Picture& picture, bool bottomUp)
{
    if (ours.size() != theirs.size()) return "sizes differ";
    for (std::size_t i = 0; i < ours.size(); ++i) {
        if (ours[i] == theirs[i]) continue;
        int pixel = int(i / 4), x = pixel % picture.width, row = pixel / picture.width;
        int y = bottomUp ? picture.height - 1 - row : row;
        auto& p = const_cast<Picture&>(picture);
        return "pixel " + std::to_string(x) + "," + std::to_string(y) + " byte " +
               std::to_string(i % 4) + ": " + std::to_string(ours[i]) + " against " +
               std::to_string(theirs[i]) + " for Y " + std::to_string(p.at(0, x, y)) + " U " +
               std::to_string(p.at(1, x / 2, y / 2)) + " V " + std::to_string(p.at(2, x / 2, y / 2));
    }
    return "";
}

TEST(ClYuvConverter, EveryLumaAndChromaTripleAsTheScalerGivesIt)
{
    // 2048 x 2048 blocks of 2 x 2 pixels sharing one (U, V); each pair
    // (U, V) has 64 blocks, whose four lumas run through 0..255.
    constexpr int side = 4096;
    Picture picture(side, side, 0);
    for (int by = 0; by < side / 2; ++by)
        for (int bx = 0; bx < side / 2; ++bx) {
            picture.at(1, bx, by) = uint8_t(bx >> 3);
            picture.at(2, bx, by) = uint8_t(by >> 3);
            int luma = 4 * ((by & 7) * 8 + (bx & 7));
            picture.at(0, 2 * bx, 2 * by) = uint8_t(luma);
            picture.at(0, 2 * bx + 1, 2 * by) = uint8_t(luma + 1);
            picture.at(0, 2 * bx, 2 * by + 1) = uint8_t(luma + 2);
            picture.at(0, 2 * bx + 1, 2 * by + 1) = uint8_t(luma + 3);
        }
    SwsContext* scaler = scalerFor(side, side);
    ASSERT_NE(scaler, nullptr);
    ClYuvConverter converter;
    ASSERT_TRUE(converter.prepare(scaler, AV_PIX_FMT_YUV420P, side, side));
    for (bool bottomUp : {true, false}) {
        std::vector<uint8_t> theirs = scaled(scaler, picture, bottomUp);
        for (Kernel kernel : {Kernel::Best, Kernel::Sse2, Kernel::Plain}) {
            SCOPED_TRACE("kernel " + std::to_string(int(kernel)) + (bottomUp ? " bottom up" : ""));
            converter.useKernel(kernel);
            EXPECT_EQ(firstDifference(converted(converter, picture, bottomUp), theirs, picture,
                                      bottomUp),
                      "");
        }
    }
    sws_freeContext(scaler);
}

TEST(ClYuvConverter, SizesRowOrdersAndPaddingAsTheScalerGivesThem)
{
    const struct {
        int width, height, pad, gap;
    } cases[] = {{640, 480, 0, 0}, {2, 2, 0, 0},    {16, 2, 3, 0},   {18, 4, 0, 8},
                 {31, 6, 5, 0},    {33, 8, 0, 4},   {47, 10, 7, 12}, {48, 12, 0, 0},
                 {63, 2, 1, 0},    {65, 14, 0, 0},  {100, 50, 28, 0}, {352, 240, 32, 0},
                 {354, 242, 0, 4}, {720, 576, 0, 0}, {1, 2, 0, 0},   {3, 4, 0, 0},
                 {34, 7, 0, 0},    {17, 9, 2, 0}};
    for (const auto& c : cases)
        for (Kernel kernel : {Kernel::Best, Kernel::Sse2, Kernel::Plain}) {
            SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " pad " +
                         std::to_string(c.pad) + " gap " + std::to_string(c.gap) + " kernel " +
                         std::to_string(int(kernel)));
            Picture picture = noisePicture(c.width, c.height, c.pad, uint32_t(c.width * 977 + c.height));
            SwsContext* scaler = scalerFor(c.width, c.height);
            ASSERT_NE(scaler, nullptr);
            ClYuvConverter converter;
            bool ready = converter.prepare(scaler, AV_PIX_FMT_YUV420P, c.width, c.height);
            EXPECT_EQ(ready, c.width % 2 == 0 && c.height % 2 == 0);
            converter.useKernel(kernel);
            for (bool bottomUp : {true, false}) {
                if (!ready) continue;
                EXPECT_EQ(firstDifference(converted(converter, picture, bottomUp, c.gap),
                                          scaled(scaler, picture, bottomUp), picture, bottomUp),
                          "")
                    << (bottomUp ? "bottom up" : "top down");
            }
            sws_freeContext(scaler);
        }
}

TEST(ClYuvConverter, RefusesWhatItDoesNotCover)
{
    const struct {
        int format, width, height;
    } cases[] = {{AV_PIX_FMT_YUVJ420P, 64, 64}, {AV_PIX_FMT_YUV422P, 64, 64},
                 {AV_PIX_FMT_YUV420P, 64, 63}, {AV_PIX_FMT_YUV420P, 65, 64},
                 {AV_PIX_FMT_YUV420P, 33, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.format) + " " + std::to_string(c.width) + "x" +
                     std::to_string(c.height));
        SwsContext* scaler = sws_getContext(c.width, c.height, AVPixelFormat(c.format), c.width,
                                            c.height, AV_PIX_FMT_ABGR, SWS_BILINEAR, nullptr,
                                            nullptr, nullptr);
        ASSERT_NE(scaler, nullptr);
        ClYuvConverter converter;
        EXPECT_FALSE(converter.prepare(scaler, c.format, c.width, c.height));
        EXPECT_FALSE(converter.ready());
        sws_freeContext(scaler);
    }
}

// Colour details set on the scaler are followed: where the converter takes
// them on it gives the scaler's pixels, and full-range sources it leaves.
TEST(ClYuvConverter, ColourDetailsOfTheScalerAreFollowedOrRefused)
{
    const struct {
        int space, sourceRange, brightness, contrast, saturation;
        bool covered;
    } cases[] = {{SWS_CS_DEFAULT, 0, 0, 1 << 16, 1 << 16, true},
                 {SWS_CS_ITU709, 0, 0, 1 << 16, 1 << 16, true},
                 {SWS_CS_FCC, 0, 0, 1 << 16, 1 << 16, true},
                 {SWS_CS_DEFAULT, 0, 0, 70000, 60000, true},
                 {SWS_CS_DEFAULT, 0, 3, 1 << 16, 1 << 16, true},
                 {SWS_CS_DEFAULT, 1, 0, 1 << 16, 1 << 16, false},
                 {SWS_CS_DEFAULT, 0, 0, 1 << 15, 1 << 16, false}};
    constexpr int w = 96, h = 64;
    Picture picture = noisePicture(w, h, 0, 77);
    for (const auto& c : cases) {
        SCOPED_TRACE("space " + std::to_string(c.space) + " range " + std::to_string(c.sourceRange) +
                     " brightness " + std::to_string(c.brightness) + " contrast " +
                     std::to_string(c.contrast) + " saturation " + std::to_string(c.saturation));
        SwsContext* scaler = scalerFor(w, h);
        ASSERT_NE(scaler, nullptr);
        const int* coefficients = sws_getCoefficients(c.space);
        ASSERT_GE(sws_setColorspaceDetails(scaler, coefficients, c.sourceRange,
                                           sws_getCoefficients(SWS_CS_DEFAULT), 1, c.brightness,
                                           c.contrast, c.saturation),
                  0);
        ClYuvConverter converter;
        EXPECT_EQ(converter.prepare(scaler, AV_PIX_FMT_YUV420P, w, h), c.covered);
        if (converter.ready()) {
            EXPECT_EQ(firstDifference(converted(converter, picture, true),
                                      scaled(scaler, picture, true), picture, true),
                      "");
        }
        sws_freeContext(scaler);
    }
}

}  // namespace
