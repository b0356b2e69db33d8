// libswscale's unscaled 4:2:0 and 4:2:2 to packed RGB conversion (which
// takes a 4:2:2 picture's chroma from the first row of each pair) reads
// three tables:
// a luma ramp clip((base + i * ramp + 0x8000) >> 16) and, per chroma value
// and channel, an offset into it ((c * step) >> 16) - (step >> 9). Here the
// same values are made directly, checked over every index the ramp can be
// read at, and once more against sws_scale.
#include "platform/cl/ClYuvConverter.h"

#include <algorithm>
#include <initializer_list>

extern "C" {
#include <libavutil/pixfmt.h>
}

#include "platform/cl/ClScalerCheck.h"

namespace {

// Where luma 0 lies on libswscale's luma ramp, counted from the ramp's 384
// steps below black.
constexpr int kLimitedLumaIndex = 326;
constexpr int kFullLumaIndex = 384;
// Offsets kept well inside libswscale's tables and 16-bit lanes.
constexpr int kMostOffset = 320;

ClYuvTerm termOf(int64_t step)
{
    ClYuvTerm t;
    t.scale = int16_t(step >> 16);
    t.fraction = uint16_t(step & 0xffff);
    return t;
}

int offsetOf(int c, int64_t step)
{
    return int(((c * step) >> 16) - (step >> 9));
}

// Chroma rows a row pair reads ahead: one for 4:2:0, two for 4:2:2 (whose
// odd rows libswscale passes over); 0 for formats not covered.
int chromaRowsOf(int format)
{
    switch (format) {
    case AV_PIX_FMT_YUV420P:
    case AV_PIX_FMT_YUVJ420P:
        return 1;
    case AV_PIX_FMT_YUV422P:
    case AV_PIX_FMT_YUVJ422P:
        return 2;
    default:
        return 0;
    }
}

}  // namespace

bool ClYuvConverter::setUp(const int inverse[4], int sourceRange, int brightness, int contrast,
                           int saturation)
{
    // A full-range source keeps luma as it is and narrows the chroma steps.
    const bool full = sourceRange != 0;
    int64_t ramp = full ? int64_t(1) << 16 : (int64_t(1) << 16) * 255 / 219;
    int64_t lumaBase = full ? 0 : int64_t(16) << 16;
    ramp = (ramp * contrast) >> 16;
    int64_t scale = int64_t(contrast) * saturation;
    int64_t steps[4] = {inverse[0], inverse[1], -int64_t(inverse[2]), -int64_t(inverse[3])};
    for (auto& s : steps) {
        if (full) s = s * 224 / 255;
        s = (s * scale) >> 32;
    }
    lumaBase -= int64_t(256) * brightness;
    if (ramp < 65536 || ramp >= 2 * 65536) return false;
    for (auto& s : steps) s = (s * 65536 + 0x8000) / ramp;
    _ramp = ramp;
    _rampBase = -(int64_t(384) << 16) - lumaBase +
                (full ? kFullLumaIndex : kLimitedLumaIndex) * ramp + 0x8000;
    _red = steps[0];
    _blue = steps[1];
    _greenU = steps[2];
    _greenV = steps[3];

    // The ramp's indices the pictures can reach: luma plus each channel's
    // offsets at their least and most.
    auto least = [](int64_t step) { return std::min(offsetOf(0, step), offsetOf(255, step)); };
    auto most = [](int64_t step) { return std::max(offsetOf(0, step), offsetOf(255, step)); };
    int first = std::min({least(_red), least(_greenU) + least(_greenV), least(_blue)});
    int last = 255 + std::max({most(_red), most(_greenU) + most(_greenV), most(_blue)});
    if (first < -kMostOffset || last > 255 + kMostOffset) return false;

    // The kernels take index i as p = i + shift, unsigned 16-bit, and make
    // p + (p * fraction >> 16) + constant: the same as the ramp's value
    // for every i in reach when the shifted products' low halves carry
    // alike for all of them. A shift is looked for that does.
    const int64_t fraction = ramp - 65536;
    auto value = [&](int64_t i) { return (i * ramp + _rampBase) >> 16; };
    auto kernel = [&](int64_t i, int64_t shift, int64_t constant) {
        return i + shift + (((i + shift) * fraction) >> 16) + constant;
    };
    auto mod = [](int64_t a) { return ((a % 65536) + 65536) % 65536; };
    int64_t lowest = 65536, highest = -1;
    for (int64_t i = first; i <= last; ++i) {
        int64_t f = mod(i * fraction + _rampBase);
        lowest = std::min(lowest, f);
        highest = std::max(highest, f);
    }
    int64_t shift = -first;
    for (; shift + last <= 65535; ++shift) {
        int64_t e = mod(shift * fraction - _rampBase);
        if (e < 65536 - highest || e >= 65536 - lowest) break;
    }
    if (shift + last > 65535) return false;
    int64_t constant = value(first) - kernel(first, shift, 0);
    for (int64_t i = first; i <= last; ++i)
        if (kernel(i, shift, constant) != value(i)) return false;

    _rows.rampFraction = uint16_t(fraction);
    _rows.rampConstant = uint16_t(mod(constant));
    _rows.redV = termOf(_red);
    _rows.greenU = termOf(_greenU);
    _rows.greenV = termOf(_greenV);
    _rows.blueU = termOf(_blue);
    _rows.redBias = uint16_t(mod((_red >> 9) - shift));
    _rows.greenBias = uint16_t(mod((_greenU >> 9) + (_greenV >> 9) - shift));
    _rows.blueBias = uint16_t(mod((_blue >> 9) - shift));
    return true;
}

bool ClYuvConverter::prepare(SwsContext* scaler, int format, int width, int height)
{
    // libswscale takes odd heights another way, and leaves the last column
    // of odd widths as it was.
    ClColourDetails details;
    _chromaRows = chromaRowsOf(format);
    if (_chromaRows == 0 || width < 2 || height < 2 || width % 2 != 0 || height % 2 != 0 ||
        !details.read(scaler) ||
        !setUp(details.inverse, details.sourceRange, details.brightness, details.contrast,
               details.saturation))
        return refuse();
    return check(format, details, width, height);
}

void ClYuvConverter::tail(const ClYuvRows& k, int from) const
{
    auto clip = [](int64_t v) { return uint8_t(std::clamp<int64_t>(v, 0, 255)); };
    for (int p = 0; p < k.pairs; ++p)
        for (int x = from; x < k.width; ++x) {
            int u = k.u[p * k.uStep + x / 2], v = k.v[p * k.vStep + x / 2];
            int red = offsetOf(v, _red);
            int green = offsetOf(u, _greenU) + offsetOf(v, _greenV);
            int blue = offsetOf(u, _blue);
            for (int r = 0; r < 2; ++r) {
                int y = k.luma[(2 * p + r) * k.lumaStep + x];
                uint8_t* out = k.out + (2 * p + r) * k.outStep + 4 * x;
                out[0] = 255;
                out[1] = clip(((y + blue) * _ramp + _rampBase) >> 16);
                out[2] = clip(((y + green) * _ramp + _rampBase) >> 16);
                out[3] = clip(((y + red) * _ramp + _rampBase) >> 16);
            }
        }
}

void ClYuvConverter::convert(const uint8_t* const planes[3], const int steps[3], uint8_t* out,
                             std::ptrdiff_t outStep) const
{
    ClYuvRows k = _rows;
    aim(k, planes, steps, out, outStep);
    k.uStep *= _chromaRows;
    k.vStep *= _chromaRows;
    k.pairs = _height / 2;
    tail(k, runKernels(k, clYuvRowsAvx2, clYuvRowsSse2, 1));
}
