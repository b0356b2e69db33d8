// The AVX2 kernel of ClYuvConverter: 32 pixels of two rows at a time, the
// same 16-bit steps as the SSE2 kernel. Built with AVX2 enabled and run
// only where the CPU has it, so this file uses nothing but intrinsics.
#include <immintrin.h>

#include "platform/cl/ClXbgrStores.h"
#include "platform/cl/ClYuvRows.h"

namespace {

// The coefficients in every lane, made once: read from the caller's
// struct they would be fetched again after every store.
struct Lanes {
    __m256i rampFraction, rampConstant;
    __m256i scale[4], fraction[4];  // red V, green U, green V, blue U
    __m256i redBias, greenBias, blueBias;
    __m256i quarters;  // 32-bit lanes 0, 2, 4, 6 | 1, 3, 5, 7
};

Lanes lanesOf(const ClYuvRows& k)
{
    Lanes l;
    l.rampFraction = _mm256_set1_epi16(int16_t(k.rampFraction));
    l.rampConstant = _mm256_set1_epi16(int16_t(k.rampConstant));
    const ClYuvTerm* terms[4] = {&k.redV, &k.greenU, &k.greenV, &k.blueU};
    for (int t = 0; t < 4; ++t) {
        l.scale[t] = _mm256_set1_epi16(terms[t]->scale);
        l.fraction[t] = _mm256_set1_epi16(int16_t(terms[t]->fraction));
    }
    l.redBias = _mm256_set1_epi16(int16_t(k.redBias));
    l.greenBias = _mm256_set1_epi16(int16_t(k.greenBias));
    l.blueBias = _mm256_set1_epi16(int16_t(k.blueBias));
    l.quarters = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    return l;
}

inline __m256i term(__m256i c, const Lanes& l, int t)
{
    return _mm256_add_epi16(_mm256_mullo_epi16(c, l.scale[t]), _mm256_mulhi_epu16(c, l.fraction[t]));
}

inline __m256i channel(__m256i y, __m256i offset, const Lanes& l)
{
    __m256i p = _mm256_add_epi16(y, offset);
    return _mm256_add_epi16(_mm256_add_epi16(p, _mm256_mulhi_epu16(p, l.rampFraction)),
                            l.rampConstant);
}

// The pixels of a row in lanes 0-3, 8-11 | 4-7, 12-15 and 16-19, 24-27 |
// 20-23, 28-31: the in-half packs and unpacks below then give them in
// order, and the chroma samples are doubled into the same order.
inline __m256i quartered(__m256i v, const Lanes& l)
{
    return _mm256_permutevar8x32_epi32(v, l.quarters);
}

inline void row(const uint8_t* luma, uint8_t* out, const __m256i (&offsets)[3][2], const Lanes& l)
{
    __m256i bytes = quartered(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(luma)), l);
    __m256i zero = _mm256_setzero_si256();
    __m256i y[2] = {_mm256_unpacklo_epi8(bytes, zero), _mm256_unpackhi_epi8(bytes, zero)};
    __m256i rgb[3];
    for (int ch = 0; ch < 3; ++ch)
        rgb[ch] = _mm256_packus_epi16(channel(y[0], offsets[ch][0], l),
                                      channel(y[1], offsets[ch][1], l));
    clStoreXbgrAvx2(out, rgb[0], rgb[1], rgb[2]);
}

}  // namespace

int clYuvRowsAvx2(const ClYuvRows& k)
{
    const int columns = k.width & ~31;
    const Lanes l = lanesOf(k);
    for (int p = 0; p < k.pairs; ++p) {
        const uint8_t* luma = k.luma + 2 * p * k.lumaStep;
        const uint8_t* u = k.u + p * k.uStep;
        const uint8_t* v = k.v + p * k.vStep;
        uint8_t* out = k.out + 2 * p * k.outStep;
        const std::ptrdiff_t lumaStep = k.lumaStep, outStep = k.outStep;
        for (int x = 0; x < columns; x += 32) {
            __m256i cu = quartered(_mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(u + x / 2))), l);
            __m256i cv = quartered(_mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v + x / 2))), l);
            __m256i d[3] = {
                _mm256_sub_epi16(term(cv, l, 0), l.redBias),
                _mm256_sub_epi16(_mm256_add_epi16(term(cu, l, 1), term(cv, l, 2)), l.greenBias),
                _mm256_sub_epi16(term(cu, l, 3), l.blueBias)};
            // Each chroma sample serves two neighbours.
            __m256i offsets[3][2];
            for (int ch = 0; ch < 3; ++ch) {
                offsets[ch][0] = _mm256_unpacklo_epi16(d[ch], d[ch]);
                offsets[ch][1] = _mm256_unpackhi_epi16(d[ch], d[ch]);
            }
            row(luma + x, out + 4 * x, offsets, l);
            row(luma + lumaStep + x, out + outStep + 4 * x, offsets, l);
        }
    }
    return columns;
}
