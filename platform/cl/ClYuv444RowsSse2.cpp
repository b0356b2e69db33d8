// The SSE2 kernel of ClYuv444Converter: 16 pixels at a time, each
// channel's sum of products in 32-bit lanes (see ClYuv444Rows).
#include <emmintrin.h>

#include "platform/cl/ClXbgrStores.h"
#include "platform/cl/ClYuv444Rows.h"

namespace {

// The coefficients in every lane, paired for the multiply-adds: (luma,
// V) for red and green, (luma, U) for blue, (0, U) for green's U.
struct Lanes {
    __m128i red, green, greenU, blue, constant, half;
};

// Made once per call, before the loops, since the coefficients are the same for the whole picture.
Lanes lanesOf(const ClYuv444Rows& k)
{
    auto pair = [](int16_t a, int16_t b) {
        // The low 16 bits hold the luma factor and the high ones the chroma factor. Going through
        // uint16_t stops a negative low factor from overwriting the high one.
        return _mm_set1_epi32(int32_t(uint32_t(uint16_t(a)) | uint32_t(uint16_t(b)) << 16));
    };
    Lanes l;
    l.red = pair(k.lumaScale, k.redV);
    l.green = pair(k.lumaScale, k.greenV);
    l.greenU = pair(0, k.greenU);
    l.blue = pair(k.lumaScale, k.blueU);
    l.constant = _mm_set1_epi32(k.constant);
    l.half = _mm_set1_epi16(128);
    return l;
}

// With lumaScale 8192, constant 2^21 and neutral chroma, luma 100 gives the sum 819200; shifted up
// 9 and with the constant added it is 421527552, which shifted down 22 is 100. The additions wrap
// in 32 bits, as tail() does with unsigned arithmetic.
inline __m128i scaled(__m128i sum, const Lanes& l)
{
    return _mm_srai_epi32(_mm_add_epi32(_mm_slli_epi32(sum, 9), l.constant), 22);
}

// Eight pixels' channels as 16-bit values, from 16-bit luma and chroma.
inline void eight(__m128i y, __m128i u, __m128i v, const Lanes& l, __m128i (&rgb)[3])
{
    // Each 32-bit lane becomes (luma, chroma), the order the coefficient pairs have; low and high
    // give four pixels each.
    __m128i yv[2] = {_mm_unpacklo_epi16(y, v), _mm_unpackhi_epi16(y, v)};
    __m128i yu[2] = {_mm_unpacklo_epi16(y, u), _mm_unpackhi_epi16(y, u)};
    __m128i r[2], g[2], b[2];
    for (int q = 0; q < 2; ++q) {
        r[q] = scaled(_mm_madd_epi16(yv[q], l.red), l);
        // Green has three products and a multiply-add takes two, so U's product is made apart and
        // added before scaling.
        g[q] = scaled(_mm_add_epi32(_mm_madd_epi16(yv[q], l.green), _mm_madd_epi16(yu[q], l.greenU)), l);
        b[q] = scaled(_mm_madd_epi16(yu[q], l.blue), l);
    }
    // The packs put the two groups of four back in pixel order; clipping to a byte is left to the
    // caller.
    rgb[0] = _mm_packs_epi32(r[0], r[1]);
    rgb[1] = _mm_packs_epi32(g[0], g[1]);
    rgb[2] = _mm_packs_epi32(b[0], b[1]);
}

}  // namespace

int clYuv444RowsSse2(const ClYuv444Rows& k)
{
    // A width of 50 gives 48 columns here and leaves 2 to the caller.
    const int columns = k.width & ~15;
    const Lanes l = lanesOf(k);
    const __m128i zero = _mm_setzero_si128();
    for (int row = 0; row < k.rows; ++row) {
        const uint8_t* luma = k.luma + row * k.lumaStep;
        const uint8_t* u = k.u + row * k.uStep;
        const uint8_t* v = k.v + row * k.vStep;
        uint8_t* out = k.out + row * k.outStep;
        for (int x = 0; x < columns; x += 16) {
            __m128i y8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(luma + x));
            __m128i u8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(u + x));
            __m128i v8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + x));
            __m128i low[3], high[3];
            // Unpacking with zero widens the bytes to 16 bits unsigned; only then is 128 taken
            // off, leaving chroma as signed values from -128 to 127.
            eight(_mm_unpacklo_epi8(y8, zero), _mm_sub_epi16(_mm_unpacklo_epi8(u8, zero), l.half),
                  _mm_sub_epi16(_mm_unpacklo_epi8(v8, zero), l.half), l, low);
            eight(_mm_unpackhi_epi8(y8, zero), _mm_sub_epi16(_mm_unpackhi_epi8(u8, zero), l.half),
                  _mm_sub_epi16(_mm_unpackhi_epi8(v8, zero), l.half), l, high);
            // Saturating to unsigned bytes clips the channels, and packing low before high
            // restores the order of the 16 pixels. Each pixel takes 4 bytes, hence 4 * x.
            clStoreXbgrSse2(out + 4 * x, _mm_packus_epi16(low[0], high[0]),
                            _mm_packus_epi16(low[1], high[1]), _mm_packus_epi16(low[2], high[2]));
        }
    }
    return columns;
}
