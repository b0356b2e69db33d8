// Pictures and checks shared by the converter tests: planar pictures with
// padded rows, the scaler's bytes for them in either row order, a
// converter's bytes inside guard bytes, and the first byte that differs.
#ifndef TESTS_PLATFORM_CL_CLCONVERTERTESTING_H
#define TESTS_PLATFORM_CL_CLCONVERTERTESTING_H

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include "platform/cl/ClPlanarConverter.h"

//! A picture of up to three planes (packed RGB has one) whose rows may be
//! longer than its width.
struct ClTestPicture {
    int width = 0, height = 0, format = 0;
    int planeCount = 0;
    int steps[3] = {};
    int rowCounts[3] = {};
    std::vector<uint8_t> planes[3];

    ClTestPicture(int format, int w, int h, int pad) : width(w), height(h), format(format)
    {
        const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(AVPixelFormat(format));
        planeCount = (d->flags & AV_PIX_FMT_FLAG_PLANAR) ? 3 : 1;
        for (int p = 0; p < planeCount; ++p) {
            bool chroma = p > 0;
            int cw = chroma ? -((-w) >> d->log2_chroma_w) : w;
            rowCounts[p] = chroma ? -((-h) >> d->log2_chroma_h) : h;
            int bytes = planeCount == 3 ? 1 : (av_get_bits_per_pixel(d) + 7) / 8;
            steps[p] = cw * bytes + pad;
            planes[p].assign(std::size_t(steps[p]) * rowCounts[p], 0);
        }
    }
    uint8_t& at(int plane, int x, int y) { return planes[plane][std::size_t(y) * steps[plane] + x]; }

    //! Where each plane's first row to convert is, and the steps on: bottom
    //! row first goes upwards.
    void rows(bool bottomUp, const uint8_t* first[3], int step[3]) const
    {
        for (int p = 0; p < 3; ++p) {
            first[p] = nullptr;
            step[p] = 0;
        }
        for (int p = 0; p < planeCount; ++p) {
            first[p] = planes[p].data() + (bottomUp ? std::ptrdiff_t(steps[p]) * (rowCounts[p] - 1) : 0);
            step[p] = bottomUp ? -steps[p] : steps[p];
        }
    }
};

inline ClTestPicture clNoisePicture(int format, int w, int h, int pad, uint32_t seed)
{
    ClTestPicture picture(format, w, h, pad);
    for (int p = 0; p < picture.planeCount; ++p)
        for (auto& b : picture.planes[p]) {
            seed = seed * 1664525u + 1013904223u;
            b = uint8_t(seed >> 24);
        }
    return picture;
}

inline SwsContext* clTestScaler(int format, int w, int h, int to = AV_PIX_FMT_ABGR)
{
    return sws_getContext(w, h, AVPixelFormat(format), w, h, AVPixelFormat(to), SWS_BICUBIC,
                          nullptr, nullptr, nullptr);
}

//! sws_scale's X, B, G, R bytes for the picture. Its packed writers may
//! run a byte past a row: each row is written with room after it.
inline std::vector<uint8_t> clScaled(SwsContext* scaler, const ClTestPicture& picture,
                                     bool bottomUp)
{
    const uint8_t* first[3];
    int step[3];
    picture.rows(bottomUp, first, step);
    const int row = picture.width * 4, padded = row + 16;
    std::vector<uint8_t> rows(std::size_t(padded) * picture.height);
    const uint8_t* in[4] = {first[0], first[1], first[2]};
    int inSteps[4] = {step[0], step[1], step[2]};
    uint8_t* planes[4] = {rows.data()};
    int strides[4] = {padded};
    sws_scale(scaler, in, inSteps, 0, picture.height, planes, strides);
    std::vector<uint8_t> out;
    for (int y = 0; y < picture.height; ++y)
        out.insert(out.end(), rows.begin() + std::ptrdiff_t(y) * padded,
                   rows.begin() + std::ptrdiff_t(y) * padded + row);
    return out;
}

//! A conversion of the picture into rows of X, B, G, R `outStep` apart.
using ClTestConvert = std::function<void(const uint8_t* const planes[3], const int steps[3],
                                         uint8_t* out, std::ptrdiff_t outStep)>;

constexpr uint8_t kClGuard = 0xA5;
constexpr int kClGuardBytes = 64;

//! The conversion's frame, its rows `gap` bytes apart beyond their
//! pixels, inside guard bytes; guard bytes (and gaps) found written fail.
inline std::vector<uint8_t> clConverted(const ClTestConvert& convert, const ClTestPicture& picture,
                                        bool bottomUp, int gap = 0)
{
    const uint8_t* first[3];
    int step[3];
    picture.rows(bottomUp, first, step);
    std::size_t row = std::size_t(picture.width) * 4;
    std::size_t outStep = row + std::size_t(gap);
    std::vector<uint8_t> buffer(2 * kClGuardBytes + outStep * picture.height, kClGuard);
    convert(first, step, buffer.data() + kClGuardBytes, std::ptrdiff_t(outStep));
    std::vector<uint8_t> out(row * picture.height);
    int written = 0;
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        bool inside = i >= kClGuardBytes && i < kClGuardBytes + outStep * picture.height &&
                      (i - kClGuardBytes) % outStep < row;
        if (inside)
            out[((i - kClGuardBytes) / outStep) * row + (i - kClGuardBytes) % outStep] = buffer[i];
        else if (buffer[i] != kClGuard)
            ++written;
    }
    EXPECT_EQ(written, 0) << "bytes written outside the frame";
    return out;
}

//! The first differing byte, told as pixel, channel and the input bytes
//! there; empty when the frames are the same.
inline std::string clFirstDifference(const std::vector<uint8_t>& ours,
                                     const std::vector<uint8_t>& theirs,
                                     const ClTestPicture& picture, bool bottomUp)
{
    if (ours.size() != theirs.size()) return "sizes differ";
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(AVPixelFormat(picture.format));
    for (std::size_t i = 0; i < ours.size(); ++i) {
        if (ours[i] == theirs[i]) continue;
        int pixel = int(i / 4), x = pixel % picture.width, row = pixel / picture.width;
        int y = bottomUp ? picture.height - 1 - row : row;
        auto& p = const_cast<ClTestPicture&>(picture);
        std::string input;
        if (picture.planeCount == 3) {
            input = "Y " + std::to_string(p.at(0, x, y)) + " U " +
                    std::to_string(p.at(1, x >> d->log2_chroma_w, y >> d->log2_chroma_h)) + " V " +
                    std::to_string(p.at(2, x >> d->log2_chroma_w, y >> d->log2_chroma_h));
        } else {
            int bytes = (av_get_bits_per_pixel(d) + 7) / 8;
            for (int b = 0; b < bytes; ++b) input += std::to_string(p.at(0, x * bytes + b, y)) + " ";
        }
        return "pixel " + std::to_string(x) + "," + std::to_string(y) + " byte " +
               std::to_string(i % 4) + ": " + std::to_string(ours[i]) + " against " +
               std::to_string(theirs[i]) + " for " + input;
    }
    return "";
}

//! The converter's conversion.
inline ClTestConvert clConvertBy(const ClPlanarConverter& converter)
{
    return [&converter](const uint8_t* const planes[3], const int steps[3], uint8_t* out,
                        std::ptrdiff_t outStep) { converter.convert(planes, steps, out, outStep); };
}

//! The converter's bytes against sws_scale's for the picture (`scaler`
//! made for its format and size), with each kernel in both row orders.
inline void clExpectAsTheScaler(ClPlanarConverter& converter, SwsContext* scaler,
                                const ClTestPicture& picture, int gap = 0)
{
    for (bool bottomUp : {true, false}) {
        std::vector<uint8_t> theirs = clScaled(scaler, picture, bottomUp);
        for (ClKernel kernel : {ClKernel::Best, ClKernel::Sse2, ClKernel::Plain}) {
            SCOPED_TRACE("kernel " + std::to_string(int(kernel)) +
                         (bottomUp ? " bottom up" : " top down"));
            converter.useKernel(kernel);
            EXPECT_EQ(clFirstDifference(clConverted(clConvertBy(converter), picture, bottomUp, gap),
                                        theirs, picture, bottomUp),
                      "");
        }
    }
}

//! A picture's size, the bytes beyond each row of its planes (pad) and of
//! the converted frame (gap).
struct ClSizeCase {
    int width, height, pad, gap;
};

//! For each format and size, a noise picture: whether the converter takes
//! it (as `covers` says it should) and then gives the scaler's bytes.
template <typename Covers>
void clExpectSizesAsTheScaler(ClPlanarConverter& converter, std::initializer_list<int> formats,
                              std::initializer_list<ClSizeCase> cases, Covers covers)
{
    for (int format : formats)
        for (const ClSizeCase& c : cases) {
            SCOPED_TRACE("format " + std::to_string(format) + " " + std::to_string(c.width) + "x" +
                         std::to_string(c.height) + " pad " + std::to_string(c.pad) + " gap " +
                         std::to_string(c.gap));
            ClTestPicture picture = clNoisePicture(format, c.width, c.height, c.pad,
                                                   uint32_t(c.width * 977 + c.height));
            SwsContext* scaler = clTestScaler(format, c.width, c.height);
            ASSERT_NE(scaler, nullptr);
            bool ready = converter.prepare(scaler, format, c.width, c.height);
            EXPECT_EQ(ready, covers(c.width, c.height));
            EXPECT_EQ(converter.ready(), ready);
            if (ready) clExpectAsTheScaler(converter, scaler, picture, c.gap);
            sws_freeContext(scaler);
        }
}

#endif
