// The AVX2 kernel of ClYuv444Converter: 32 pixels at a time, the same
// steps as the SSE2 kernel. Built with AVX2 enabled and run only where
// the CPU has it, so this file uses nothing but intrinsics.
#include <immintrin.h>

#include "platform/cl/ClXbgrStores.h"
#include "platform/cl/ClYuv444Rows.h"

namespace {

// `constant` fills 32-bit lanes, as it is added to the sums of products; `half` fills 16-bit
// lanes, as it is taken from the widened chroma.
struct Lanes {
    __m256i red, green, greenU, blue, constant, half;
    __m256i quarters;  // 32-bit lanes 0, 2, 4, 6 | 1, 3, 5, 7
};

Lanes lanesOf(const ClYuv444Rows& k)
{
    // Puts a in the low 16 bits and b in the high. The casts through uint16_t keep a negative a
    // from spreading its sign over b: a = -1, b = 2 gives 0x0002ffff.
    auto pair = [](int16_t a, int16_t b) {
        return _mm256_set1_epi32(int32_t(uint32_t(uint16_t(a)) | uint32_t(uint16_t(b)) << 16));
    };
    Lanes l;
    l.red = pair(k.lumaScale, k.redV);
    l.green = pair(k.lumaScale, k.greenV);
    // Luma's factor is 0 here because l.green already counts luma once.
    l.greenU = pair(0, k.greenU);
    l.blue = pair(k.lumaScale, k.blueU);
    l.constant = _mm256_set1_epi32(k.constant);
    l.half = _mm256_set1_epi16(128);
    l.quarters = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    return l;
}

// The shift right is arithmetic, so a negative sum stays negative and is later clipped to 0. The
// result lies in -512 to 511.
inline __m256i scaled(__m256i sum, const Lanes& l)
{
    return _mm256_srai_epi32(_mm256_add_epi32(_mm256_slli_epi32(sum, 9), l.constant), 22);
}

// Takes 16-bit luma and chroma already less 128, and returns 16-bit channels in the same pixel
// order as its inputs.
inline void sixteen(__m256i y, __m256i u, __m256i v, const Lanes& l, __m256i (&rgb)[3])
{
    // Luma goes in the low half of each 32-bit lane, matching the order in pair(), so one
    // multiply-add gives a whole sum for red.
    __m256i yv[2] = {_mm256_unpacklo_epi16(y, v), _mm256_unpackhi_epi16(y, v)};
    __m256i yu[2] = {_mm256_unpacklo_epi16(y, u), _mm256_unpackhi_epi16(y, u)};
    __m256i r[2], g[2], b[2];
    for (int q = 0; q < 2; ++q) {
        r[q] = scaled(_mm256_madd_epi16(yv[q], l.red), l);
        g[q] = scaled(_mm256_add_epi32(_mm256_madd_epi16(yv[q], l.green),
                                       _mm256_madd_epi16(yu[q], l.greenU)),
                      l);
        b[q] = scaled(_mm256_madd_epi16(yu[q], l.blue), l);
    }
    // Packing with signed saturation loses nothing, since scaled() gives at most 10-bit values.
    rgb[0] = _mm256_packs_epi32(r[0], r[1]);
    rgb[1] = _mm256_packs_epi32(g[0], g[1]);
    rgb[2] = _mm256_packs_epi32(b[0], b[1]);
}

// 32 bytes in the order the store takes: the unpacks and packs between
// stay within each half and undo one another.
inline __m256i quartered(const uint8_t* p, const Lanes& l)
{
    // Without this the unpacks, which work within 128-bit halves, would leave the stored pixels
    // out of order. It brings bytes 0-3, 8-11, 16-19, 24-27 into the low half and the others into
    // the high.
    return _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)),
                                       l.quarters);
}

}  // namespace

int clYuv444RowsAvx2(const ClYuv444Rows& k)
{
    // Rounds down to whole vectors, so no load passes the end of a row: a width of 100 gives 96,
    // and one under 32 gives 0.
    const int columns = k.width & ~31;
    const Lanes l = lanesOf(k);
    const __m256i zero = _mm256_setzero_si256();
    for (int row = 0; row < k.rows; ++row) {
        const uint8_t* luma = k.luma + row * k.lumaStep;
        const uint8_t* u = k.u + row * k.uStep;
        const uint8_t* v = k.v + row * k.vStep;
        uint8_t* out = k.out + row * k.outStep;
        for (int x = 0; x < columns; x += 32) {
            __m256i y8 = quartered(luma + x, l), u8 = quartered(u + x, l), v8 = quartered(v + x, l);
            __m256i low[3], high[3];
            sixteen(_mm256_unpacklo_epi8(y8, zero),
                    _mm256_sub_epi16(_mm256_unpacklo_epi8(u8, zero), l.half),
                    _mm256_sub_epi16(_mm256_unpacklo_epi8(v8, zero), l.half), l, low);
            sixteen(_mm256_unpackhi_epi8(y8, zero),
                    _mm256_sub_epi16(_mm256_unpackhi_epi8(u8, zero), l.half),
                    _mm256_sub_epi16(_mm256_unpackhi_epi8(v8, zero), l.half), l, high);
            // The unsigned saturation here is the clip to a byte: -5 becomes 0 and 300 becomes
            // 255.
            clStoreXbgrAvx2(out + 4 * x, _mm256_packus_epi16(low[0], high[0]),
                            _mm256_packus_epi16(low[1], high[1]),
                            _mm256_packus_epi16(low[2], high[2]));
        }
    }
    // The caller has to convert the columns from this one on.
    return columns;
}
