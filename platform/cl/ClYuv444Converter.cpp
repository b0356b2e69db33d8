// libswscale converts 4:4:4 to RGB through its scaler at one tap: luma Y
// and chroma C - 128 reach its output stage as multiples of 512, which
// makes each channel (Y * 512 - offset) * lumaCoeff + 2^21 + C * 512 *
// coeff in 32 bits, wrapping where bright limited-range colours overflow,
// clipped to 30 bits and shifted down 22: the same as (Y * lumaCoeff + C *
// coeff) * 512 + (2^21 - offset * lumaCoeff) in 32 bits. The coefficients
// are made as libswscale makes them from the colour details.
#include "platform/cl/ClYuv444Converter.h"

#include <algorithm>

extern "C" {
#include <libavutil/pixfmt.h>
}

#include "platform/cl/ClScalerCheck.h"

namespace {

// libswscale's rounding of a 16.16 value to a 16-bit coefficient.
int16_t roundedCoefficient(int64_t value)
{
    int64_t r = (value + (1 << 15)) >> 16;
    if (r < -0x7fff) return int16_t(-0x8000);
    return int16_t(std::min<int64_t>(r, 0x7fff));
}

}  // namespace

void ClYuv444Converter::setUp(const int inverse[4], int sourceRange, int brightness,
                              int contrast, int saturation)
{
    const bool full = sourceRange != 0;
    int64_t steps[4] = {inverse[0], -int64_t(inverse[3]), -int64_t(inverse[2]), inverse[1]};
    int64_t cy = int64_t(1) << 16, oy = 0;
    if (full) {
        for (auto& s : steps) s = s * 224 / 255;
    } else {
        cy = cy * 255 / 219;
        oy = int64_t(16) << 16;
    }
    cy = (cy * contrast) >> 16;
    for (auto& s : steps) s = s * contrast * saturation >> 32;
    oy -= int64_t(256) * brightness;
    const int lumaScale = roundedCoefficient(cy * (1 << 13));
    const int offset = roundedCoefficient(oy * (1 << 9));
    int coefficient[4];  // red V, green V, green U, blue U
    for (int i = 0; i < 4; ++i) coefficient[i] = roundedCoefficient(steps[i] * (1 << 13));

    _rows.lumaScale = int16_t(lumaScale);
    _rows.redV = int16_t(coefficient[0]);
    _rows.greenV = int16_t(coefficient[1]);
    _rows.greenU = int16_t(coefficient[2]);
    _rows.blueU = int16_t(coefficient[3]);
    _rows.constant = int32_t((uint32_t(1) << 21) - uint32_t(offset) * uint32_t(lumaScale));
}

bool ClYuv444Converter::prepare(SwsContext* scaler, int format, int width, int height)
{
    ClColourDetails details;
    if ((format != AV_PIX_FMT_YUV444P && format != AV_PIX_FMT_YUVJ444P) || width < 1 ||
        height < 1 || !details.read(scaler))
        return refuse();
    setUp(details.inverse, details.sourceRange, details.brightness, details.contrast,
          details.saturation);
    return check(format, details, width, height);
}

void ClYuv444Converter::tail(const ClYuv444Rows& k, int from) const
{
    auto channel = [&k](int y, int32_t chroma) {
        uint32_t sum = (uint32_t(y * k.lumaScale + chroma) << 9) + uint32_t(k.constant);
        return uint8_t(std::clamp(int32_t(sum) >> 22, 0, 255));
    };
    for (int row = 0; row < k.rows; ++row)
        for (int x = from; x < k.width; ++x) {
            int y = k.luma[row * k.lumaStep + x];
            int u = k.u[row * k.uStep + x] - 128, v = k.v[row * k.vStep + x] - 128;
            uint8_t* out = k.out + row * k.outStep + 4 * x;
            out[0] = 255;
            out[1] = channel(y, u * k.blueU);
            out[2] = channel(y, v * k.greenV + u * k.greenU);
            out[3] = channel(y, v * k.redV);
        }
}

void ClYuv444Converter::convert(const uint8_t* const planes[3], const int steps[3], uint8_t* out,
                                std::ptrdiff_t outStep) const
{
    ClYuv444Rows k = _rows;
    aim(k, planes, steps, out, outStep);
    k.rows = _height;
    tail(k, runKernels(k, clYuv444RowsAvx2, clYuv444RowsSse2, 0));
}
