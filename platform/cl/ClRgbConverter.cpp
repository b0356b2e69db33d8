// Dispatch to the kernels, and the columns they leave pixel by pixel.
#include "platform/cl/ClRgbConverter.h"

#include <cstring>

extern "C" {
#include <libavutil/pixfmt.h>
}

#include "platform/cl/ClRgbRows.h"

namespace {

void rgb24Tail(const ClRgbRows& k, int from)
{
    for (int row = 0; row < k.rows; ++row) {
        const uint8_t* in = k.in + row * k.inStep;
        uint8_t* out = k.out + row * k.outStep;
        // Four bytes from a pixel's first, turned round, are X (the next
        // pixel's first byte, made opaque), B, G, R on this little-endian CPU;
        // the last pixel has no next.
        int x = from;
        for (; x + 1 < k.width; ++x) {
            uint32_t pixel;
            std::memcpy(&pixel, in + 3 * x, 4);
            pixel = __builtin_bswap32(pixel) | 0xffu;
            std::memcpy(out + 4 * x, &pixel, 4);
        }
        for (; x < k.width; ++x) {
            const uint8_t* p = in + 3 * x;
            uint8_t* o = out + 4 * x;
            o[0] = 255;
            o[1] = p[2];
            o[2] = p[1];
            o[3] = p[0];
        }
    }
}

void rgb555Tail(const ClRgbRows& k, int from)
{
    auto widened = [](int five) { return uint8_t(five << 3 | five >> 2); };
    for (int row = 0; row < k.rows; ++row)
        for (int x = from; x < k.width; ++x) {
            const uint8_t* p = k.in + row * k.inStep + 2 * x;
            int pixel = p[0] | p[1] << 8;
            uint8_t* o = k.out + row * k.outStep + 4 * x;
            o[0] = 255;
            o[1] = widened(pixel & 31);
            o[2] = widened(pixel >> 5 & 31);
            o[3] = widened(pixel >> 10 & 31);
        }
}

}  // namespace

bool clRgbCovers(int format)
{
    return format == AV_PIX_FMT_RGB24 || format == AV_PIX_FMT_RGB555LE;
}

bool clConvertRgb(int format, const uint8_t* in, std::ptrdiff_t inStep, int width, int height,
                  uint8_t* out, std::ptrdiff_t outStep, ClKernel kernel)
{
    if (!clRgbCovers(format)) return false;
    ClRgbRows k;
    k.in = in;
    k.inStep = inStep;
    k.out = out;
    k.outStep = outStep;
    k.width = width;
    k.rows = height;
    if (format == AV_PIX_FMT_RGB24) {
        // SSE2 has no byte shuffle: without AVX2 the pixels go one by one.
        rgb24Tail(k, kernel == ClKernel::Best && clCpuHasAvx2() ? clRgb24RowsAvx2(k) : 0);
    } else {
        rgb555Tail(k, kernel == ClKernel::Plain ? 0 : clRgb555RowsSse2(k));
    }
    return true;
}
