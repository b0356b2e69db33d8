// The per-pixel converters between packings. Pixels are read and written as
// big-endian words of their own size, so the loops hold no byte-order
// assumption and compile to shuffles.
#include <cstddef>
#include <cstdint>

#include "movie/internal/MVimageLayout.h"
#include "platform/base/ByteOrder.h"
#include "platform/mediaparams/ImageParams.h"

namespace {

using byteorder::readBE16;
using byteorder::readBE32;
using byteorder::writeBE32;

typedef void (*Converter)(std::size_t pixels, const unsigned char* in, unsigned char* out);

// Five bits widened to eight: v << 3 | v >> 2.
inline uint32_t widen5(uint32_t v)
{
    return (v << 3) | (v >> 2);
}

// 1001 words are X<<24 | B<<16 | G<<8 | R.
void xbgrToRgbx(std::size_t n, const unsigned char* in, unsigned char* out)
{
    for (std::size_t i = 0; i < n; ++i) writeBE32(out + 4 * i, __builtin_bswap32(readBE32(in + 4 * i)));
}

void xbgrToXrgb(std::size_t n, const unsigned char* in, unsigned char* out)
{
    for (std::size_t i = 0; i < n; ++i) {
        uint32_t w = readBE32(in + 4 * i);
        writeBE32(out + 4 * i, (w & 0xFF) << 16 | (w & 0xFF00) | (w >> 16 & 0xFF));
    }
}

void xbgrTo555(std::size_t n, const unsigned char* in, unsigned char* out)
{
    for (std::size_t i = 0; i < n; ++i) {
        uint32_t w = readBE32(in + 4 * i);
        uint32_t r = (w & 0xFF) >> 3, g = (w >> 11) & 0x1F, b = (w >> 19) & 0x1F;
        uint32_t v = r << 10 | g << 5 | b;
        out[2 * i] = static_cast<unsigned char>(v >> 8);
        out[2 * i + 1] = static_cast<unsigned char>(v);
    }
}

// 1090 words are X<<24 | R<<16 | G<<8 | B.
void xrgbToRgbx(std::size_t n, const unsigned char* in, unsigned char* out)
{
    for (std::size_t i = 0; i < n; ++i) {
        uint32_t w = readBE32(in + 4 * i);
        writeBE32(out + 4 * i, w << 8 | w >> 24);
    }
}

void xrgbToXbgr(std::size_t n, const unsigned char* in, unsigned char* out)
{
    for (std::size_t i = 0; i < n; ++i) {
        uint32_t w = readBE32(in + 4 * i);
        writeBE32(out + 4 * i, (w & 0xFF00FF00) | (w & 0xFF) << 16 | (w >> 16 & 0xFF));
    }
}

void rgb555ToRgbx(std::size_t n, const unsigned char* in, unsigned char* out)
{
    for (std::size_t i = 0; i < n; ++i) {
        uint32_t v = readBE16(in + 2 * i);
        writeBE32(out + 4 * i,
                  widen5(v >> 10 & 0x1F) << 24 | widen5(v >> 5 & 0x1F) << 16 | widen5(v & 0x1F) << 8);
    }
}

void rgb555ToXbgr(std::size_t n, const unsigned char* in, unsigned char* out)
{
    for (std::size_t i = 0; i < n; ++i) {
        uint32_t v = readBE16(in + 2 * i);
        writeBE32(out + 4 * i,
                  widen5(v & 0x1F) << 16 | widen5(v >> 5 & 0x1F) << 8 | widen5(v >> 10 & 0x1F));
    }
}

void greyToRgbx(std::size_t n, const unsigned char* in, unsigned char* out)
{
    for (std::size_t i = 0; i < n; ++i) writeBE32(out + 4 * i, uint32_t(in[i]) * 0x01010100u);
}

void greyToXbgr(std::size_t n, const unsigned char* in, unsigned char* out)
{
    for (std::size_t i = 0; i < n; ++i) writeBE32(out + 4 * i, uint32_t(in[i]) * 0x00010101u);
}

const struct {
    int from;
    int to;
    Converter convert;
} converters[] = {
    {DM_PACKING_RGBX, DM_PACKING_RGBX_BYTES, xbgrToRgbx},
    {DM_PACKING_RGBX, DM_PACKING_XRGB, xbgrToXrgb},
    {DM_PACKING_RGBX, DM_PACKING_RGB555, xbgrTo555},
    {DM_PACKING_XRGB, DM_PACKING_RGBX_BYTES, xrgbToRgbx},
    {DM_PACKING_XRGB, DM_PACKING_RGBX, xrgbToXbgr},
    {DM_PACKING_RGB555, DM_PACKING_RGBX_BYTES, rgb555ToRgbx},
    {DM_PACKING_RGB555, DM_PACKING_RGBX, rgb555ToXbgr},
    {DM_PACKING_LUMINANCE, DM_PACKING_RGBX_BYTES, greyToRgbx},
    {DM_PACKING_LUMINANCE, DM_PACKING_RGBX, greyToXbgr},
};

Converter find(int from, int to)
{
    for (const auto& c : converters)
        if (c.from == from && c.to == to) return c.convert;
    return nullptr;
}

}  // namespace

int __mvIT_CanConvertPacking(int fromPacking, int toPacking)
{
    return find(fromPacking, toPacking) ? 1 : 0;
}

bool __mvIT_ConvertPixels(int width, int height, int fromPacking, const void* from,
                          int toPacking, void* to)
{
    Converter convert = find(fromPacking, toPacking);
    if (!convert) return false;
    convert(std::size_t(width) * std::size_t(height), static_cast<const unsigned char*>(from),
            static_cast<unsigned char*>(to));
    return true;
}
