// The SSE2 kernel of ClYuvConverter: 16 pixels of two rows at a time, in
// 16-bit lanes. Every product is split into its high and low halves and
// the carries out of the low halves are added back, so the sums are
// libswscale's 32-bit ones to the last bit. A pixel's carry is the top
// bit of the rounded average of its two low halves, the chroma one less
// one (never below 0: the converter makes sure no luma's low half is
// 0xffff, the one case that would carry wrongly then).
#include <emmintrin.h>

#include "platform/cl/ClYuvRows.h"

namespace {

// The coefficients in every lane, made once: read from the caller's
// struct they would be fetched again after every store.
struct Lanes {
    __m128i rampFraction, rampHigh, rampLow, one, sign;
    __m128i scale[4], fraction[4];  // red V, green U, green V, blue U
    __m128i redBias, greenBias, blueBias;
};

Lanes lanesOf(const ClYuvRows& k)
{
    Lanes l;
    l.rampFraction = _mm_set1_epi16(k.rampFraction);
    l.rampHigh = _mm_set1_epi16(k.rampHigh);
    l.rampLow = _mm_set1_epi16(int16_t(k.rampLow));
    l.one = _mm_set1_epi16(1);
    l.sign = _mm_set1_epi16(int16_t(0x8000));
    const ClYuvTerm* terms[4] = {&k.redV, &k.greenU, &k.greenV, &k.blueU};
    for (int t = 0; t < 4; ++t) {
        l.scale[t] = _mm_set1_epi16(terms[t]->scale);
        l.fraction[t] = _mm_set1_epi16(int16_t(terms[t]->fraction));
    }
    l.redBias = _mm_set1_epi16(k.redBias);
    l.greenBias = _mm_set1_epi16(k.greenBias);
    l.blueBias = _mm_set1_epi16(k.blueBias);
    return l;
}

inline __m128i term(__m128i c, const Lanes& l, int t)
{
    return _mm_add_epi16(_mm_mullo_epi16(c, l.scale[t]), _mm_mulhi_epu16(c, l.fraction[t]));
}

// The ramp's sum for offsets d, as its high half and its low half less one.
struct Split {
    __m128i high, low;
};

inline Split ramp(__m128i d, const Lanes& l)
{
    __m128i product = _mm_mullo_epi16(d, l.rampFraction);
    __m128i low = _mm_add_epi16(product, l.rampLow);
    __m128i high = _mm_add_epi16(_mm_add_epi16(d, _mm_mulhi_epi16(d, l.rampFraction)), l.rampHigh);
    // low <u product: the low halves carried.
    __m128i carried = _mm_cmpgt_epi16(_mm_xor_si128(product, l.sign), _mm_xor_si128(low, l.sign));
    return {_mm_sub_epi16(high, carried), _mm_subs_epu16(low, l.one)};
}

// One channel of 8 pixels: the pixels' own part (yHigh, yLow) plus the
// chroma part, clipped by the caller's pack.
inline __m128i channel(__m128i yHigh, __m128i yLow, __m128i cHigh, __m128i cLowLess)
{
    __m128i carry = _mm_srli_epi16(_mm_avg_epu16(yLow, cLowLess), 15);
    return _mm_add_epi16(_mm_add_epi16(yHigh, cHigh), carry);
}

// 16 pixels of one row from their luma and the doubled chroma parts.
inline void row(const uint8_t* luma, uint8_t* out, const Split (&c)[3][2], const Lanes& l)
{
    __m128i y8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(luma));
    __m128i zero = _mm_setzero_si128();
    __m128i y[2] = {_mm_unpacklo_epi8(y8, zero), _mm_unpackhi_epi8(y8, zero)};
    __m128i rgb[3][2];
    for (int h = 0; h < 2; ++h) {
        __m128i yHigh = _mm_add_epi16(y[h], _mm_mulhi_epu16(y[h], l.rampFraction));
        __m128i yLow = _mm_mullo_epi16(y[h], l.rampFraction);
        for (int ch = 0; ch < 3; ++ch)
            rgb[ch][h] = channel(yHigh, yLow, c[ch][h].high, c[ch][h].low);
    }
    __m128i r = _mm_packus_epi16(rgb[0][0], rgb[0][1]);
    __m128i g = _mm_packus_epi16(rgb[1][0], rgb[1][1]);
    __m128i b = _mm_packus_epi16(rgb[2][0], rgb[2][1]);
    __m128i x = _mm_set1_epi8(-1);
    __m128i xb[2] = {_mm_unpacklo_epi8(x, b), _mm_unpackhi_epi8(x, b)};
    __m128i gr[2] = {_mm_unpacklo_epi8(g, r), _mm_unpackhi_epi8(g, r)};
    auto* o = reinterpret_cast<__m128i*>(out);
    for (int h = 0; h < 2; ++h) {
        _mm_storeu_si128(o + 2 * h, _mm_unpacklo_epi16(xb[h], gr[h]));
        _mm_storeu_si128(o + 2 * h + 1, _mm_unpackhi_epi16(xb[h], gr[h]));
    }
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
            Split c[3][2];
            for (int ch = 0; ch < 3; ++ch) {
                Split s = ramp(d[ch], l);
                c[ch][0] = {_mm_unpacklo_epi16(s.high, s.high), _mm_unpacklo_epi16(s.low, s.low)};
                c[ch][1] = {_mm_unpackhi_epi16(s.high, s.high), _mm_unpackhi_epi16(s.low, s.low)};
            }
            row(luma + x, out + 4 * x, c, l);
            row(luma + lumaStep + x, out + outStep + 4 * x, c, l);
        }
    }
    return columns;
}
