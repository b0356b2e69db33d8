// The per-pixel converters between packings. A pixel is loaded as one
// native word and its bytes (in memory order) moved with shifts and masks
// chosen for the host's byte order: the loops then become vector code,
// which byte-by-byte loads or byte swaps would prevent.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "movie/internal/MVimageLayout.h"
#include "platform/mediaparams/ImageParams.h"

namespace {

typedef void (*Converter)(std::size_t pixels, const unsigned char* in, unsigned char* out);

// Each loop is also built for AVX2, picked when the processor has it: the
// 32-to-16-bit narrowing in particular has no short SSE2 form. Not under
// the thread sanitizer: the clones' resolvers run while the program is
// loaded, before its runtime can serve their instrumented code.
#if defined(__SANITIZE_THREAD__)
#define PIXEL_LOOP
#else
#define PIXEL_LOOP __attribute__((target_clones("avx2", "default")))
#endif

constexpr bool littleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

// Bit position, in a native 32-bit word, of the pixel's byte k in memory.
constexpr int at(int k)
{
    return littleEndian ? 8 * k : 8 * (3 - k);
}

inline uint32_t byteOf(uint32_t word, int k)
{
    return (word >> at(k)) & 0xFF;
}

inline uint32_t load32(const unsigned char* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline void store32(unsigned char* p, uint32_t v)
{
    std::memcpy(p, &v, 4);
}

// A 16-bit pixel's value: big-endian in memory.
inline uint32_t load16(const unsigned char* p)
{
    uint16_t v;
    std::memcpy(&v, p, 2);
    return littleEndian ? ((v >> 8) | (v << 8)) & 0xFFFF : v;
}

inline void store16(unsigned char* p, uint32_t value)
{
    uint16_t v = static_cast<uint16_t>(littleEndian ? ((value >> 8) | (value << 8)) : value);
    std::memcpy(p, &v, 2);
}

// Output byte j is input byte S[j]; -1 writes 0.
template <int S0, int S1, int S2, int S3>
inline void permute(std::size_t n, const unsigned char* in, unsigned char* out)
{
    const int from[4] = {S0, S1, S2, S3};
    for (std::size_t i = 0; i < n; ++i) {
        uint32_t v = load32(in + 4 * i);
        uint32_t w = 0;
        for (int j = 0; j < 4; ++j)
            if (from[j] >= 0) w |= byteOf(v, from[j]) << at(j);
        store32(out + 4 * i, w);
    }
}

// Five bits widened to eight: v << 3 | v >> 2.
inline uint32_t widen5(uint32_t v)
{
    return (v << 3) | (v >> 2);
}

// 1001 is X, B, G, R: red is byte 3, green 2, blue 1.
PIXEL_LOOP void xbgrTo555(std::size_t n, const unsigned char* in, unsigned char* out)
{
    for (std::size_t i = 0; i < n; ++i) {
        uint32_t v = load32(in + 4 * i);
        store16(out + 2 * i,
                (byteOf(v, 3) >> 3) << 10 | (byteOf(v, 2) >> 3) << 5 | byteOf(v, 1) >> 3);
    }
}

// 1091 to R, G, B, 0 (`rgbFirst`) or 0, B, G, R.
template <bool rgbFirst>
inline void rgb555To32(std::size_t n, const unsigned char* in, unsigned char* out)
{
    for (std::size_t i = 0; i < n; ++i) {
        uint32_t v = load16(in + 2 * i);
        uint32_t r = widen5(v >> 10 & 0x1F), g = widen5(v >> 5 & 0x1F), b = widen5(v & 0x1F);
        store32(out + 4 * i, rgbFirst ? r << at(0) | g << at(1) | b << at(2)
                                      : b << at(1) | g << at(2) | r << at(3));
    }
}

// Grey v to v, v, v, 0 (`rgbFirst`) or 0, v, v, v.
template <bool rgbFirst>
inline void greyTo32(std::size_t n, const unsigned char* in, unsigned char* out)
{
    for (std::size_t i = 0; i < n; ++i) {
        uint32_t v = in[i];
        store32(out + 4 * i, rgbFirst ? v << at(0) | v << at(1) | v << at(2)
                                      : v << at(1) | v << at(2) | v << at(3));
    }
}

// The converters of the table, one clone set each (templates cannot be
// cloned): X,B,G,R to R,G,B,X and 0,R,G,B; X,R,G,B to R,G,B,X and X,B,G,R.
PIXEL_LOOP void xbgrToRgbx(std::size_t n, const unsigned char* in, unsigned char* out)
{
    permute<3, 2, 1, 0>(n, in, out);
}

PIXEL_LOOP void xbgrToXrgb(std::size_t n, const unsigned char* in, unsigned char* out)
{
    permute<-1, 3, 2, 1>(n, in, out);
}

PIXEL_LOOP void xrgbToRgbx(std::size_t n, const unsigned char* in, unsigned char* out)
{
    permute<1, 2, 3, 0>(n, in, out);
}

PIXEL_LOOP void xrgbToXbgr(std::size_t n, const unsigned char* in, unsigned char* out)
{
    permute<0, 3, 2, 1>(n, in, out);
}

PIXEL_LOOP void rgb555ToRgbx(std::size_t n, const unsigned char* in, unsigned char* out)
{
    rgb555To32<true>(n, in, out);
}

PIXEL_LOOP void rgb555ToXbgr(std::size_t n, const unsigned char* in, unsigned char* out)
{
    rgb555To32<false>(n, in, out);
}

PIXEL_LOOP void greyToRgbx(std::size_t n, const unsigned char* in, unsigned char* out)
{
    greyTo32<true>(n, in, out);
}

PIXEL_LOOP void greyToXbgr(std::size_t n, const unsigned char* in, unsigned char* out)
{
    greyTo32<false>(n, in, out);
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

bool __mvIT_ConvertPixels(int width, int height, int fromPacking, const void* from, int toPacking,
                          void* to)
{
    Converter convert = find(fromPacking, toPacking);
    if (!convert) return false;
    convert(std::size_t(width) * std::size_t(height), static_cast<const unsigned char*>(from),
            static_cast<unsigned char*>(to));
    return true;
}
