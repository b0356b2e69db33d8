// The SSE2 kernel of ClYuvConverter: 16 pixels of two rows at a time, in
// 16-bit lanes (see ClYuvRows for the sums).
#include <emmintrin.h>

#include "platform/cl/ClXbgrStores.h"
#include "platform/cl/ClYuvRows.h"

namespace {

// The coefficients in every lane, made once: read from the caller's
// struct they would be fetched again after every store.
struct Lanes {
    __m128i rampFraction, rampConstant;
    __m128i scale[4], fraction[4];  // red V, green U, green V, blue U
    __m128i redBias, greenBias, blueBias;
};

Lanes lanesOf(const ClYuvRows& k)
{
    Lanes l;
    l.rampFraction = _mm_set1_epi16(int16_t(k.rampFraction));
    l.rampConstant = _mm_set1_epi16(int16_t(k.rampConstant));
    const ClYuvTerm* terms[4] = {&k.redV, &k.greenU, &k.greenV, &k.blueU};
    for (int t = 0; t < 4; ++t) {
        l.scale[t] = _mm_set1_epi16(terms[t]->scale);
        l.fraction[t] = _mm_set1_epi16(int16_t(terms[t]->fraction));
    }
    l.redBias = _mm_set1_epi16(int16_t(k.redBias));
    l.greenBias = _mm_set1_epi16(int16_t(k.greenBias));
    l.blueBias = _mm_set1_epi16(int16_t(k.blueBias));
    return l;
}

inline __m128i term(__m128i c, const Lanes& l, int t)
{
    return _mm_add_epi16(_mm_mullo_epi16(c, l.scale[t]), _mm_mulhi_epu16(c, l.fraction[t]));
}

// One channel of 8 pixels, clipped by the caller's pack.
inline __m128i channel(__m128i y, __m128i offset, const Lanes& l)
{
    __m128i p = _mm_add_epi16(y, offset);
    return _mm_add_epi16(_mm_add_epi16(p, _mm_mulhi_epu16(p, l.rampFraction)), l.rampConstant);
}

// 16 pixels of one row from their luma and the doubled chroma offsets.
inline void row(const uint8_t* luma, uint8_t* out, const __m128i (&offsets)[3][2], const Lanes& l)
{
    __m128i y8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(luma));
    __m128i zero = _mm_setzero_si128();
    __m128i y[2] = {_mm_unpacklo_epi8(y8, zero), _mm_unpackhi_epi8(y8, zero)};
    __m128i rgb[3];
    for (int ch = 0; ch < 3; ++ch)
        rgb[ch] = _mm_packus_epi16(channel(y[0], offsets[ch][0], l), channel(y[1], offsets[ch][1], l));
    clStoreXbgrSse2(out, rgb[0], rgb[1], rgb[2]);
}

}  // namespace

int clYuvRowsSse2(const ClYuvRows& k)
{
    const int columns = k.width & ~15;
    const Lanes l = lanesOf(k);
    for (int p = 0; p < k.pairs; ++p) {
        const uint8_t* luma = k.luma + 2 * p * k.lumaStep;
        const uint8_t* u = k.u + p * k.uStep;
        const uint8_t* v = k.v + p * k.vStep;
        uint8_t* out = k.out + 2 * p * k.outStep;
        const std::ptrdiff_t lumaStep = k.lumaStep, outStep = k.outStep;
        for (int x = 0; x < columns; x += 16) {
            __m128i zero = _mm_setzero_si128();
            __m128i cu = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(u + x / 2)), zero);
            __m128i cv = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(v + x / 2)), zero);
            __m128i d[3] = {
                _mm_sub_epi16(term(cv, l, 0), l.redBias),
                _mm_sub_epi16(_mm_add_epi16(term(cu, l, 1), term(cv, l, 2)), l.greenBias),
                _mm_sub_epi16(term(cu, l, 3), l.blueBias)};
            // Each chroma sample serves two neighbours.
            __m128i offsets[3][2];
            for (int ch = 0; ch < 3; ++ch) {
                offsets[ch][0] = _mm_unpacklo_epi16(d[ch], d[ch]);
                offsets[ch][1] = _mm_unpackhi_epi16(d[ch], d[ch]);
            }
            row(luma + x, out + 4 * x, offsets, l);
            row(luma + lumaStep + x, out + outStep + 4 * x, offsets, l);
        }
    }
    return columns;
}
