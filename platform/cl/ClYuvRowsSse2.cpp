// The SSE2 kernel of ClYuvConverter: 16 pixels of two rows at a time, in
// 16-bit lanes. Every product is split into its high and low halves and
// the carries out of the low halves are added back, so the sums are
// libswscale's 32-bit ones to the last bit.
#include <emmintrin.h>

#include "platform/cl/ClYuvRows.h"

namespace {

// a <u b for 16-bit lanes, as -1 where true.
inline __m128i below(__m128i a, __m128i b)
{
    const __m128i sign = _mm_set1_epi16(int16_t(0x8000));
    return _mm_cmpgt_epi16(_mm_xor_si128(b, sign), _mm_xor_si128(a, sign));
}

inline __m128i term(__m128i c, const ClYuvTerm& t)
{
    return _mm_add_epi16(_mm_mullo_epi16(c, _mm_set1_epi16(t.scale)),
                         _mm_mulhi_epu16(c, _mm_set1_epi16(int16_t(t.fraction))));
}

// The ramp's sum for offsets d, as its high half and its low half.
struct Split {
    __m128i high, low;
};

inline Split ramp(__m128i d, const ClYuvRows& k)
{
    __m128i f = _mm_set1_epi16(k.rampFraction);
    __m128i product = _mm_mullo_epi16(d, f);
    __m128i low = _mm_add_epi16(product, _mm_set1_epi16(int16_t(k.rampLow)));
    __m128i high = _mm_add_epi16(_mm_add_epi16(d, _mm_mulhi_epi16(d, f)),
                                 _mm_set1_epi16(k.rampHigh));
    return {_mm_sub_epi16(high, below(low, product)), low};
}

// One channel of 8 pixels: the pixels' own part (yHigh, yLow) plus the
// chroma part, clipped by the caller's pack.
inline __m128i channel(__m128i yHigh, __m128i yLow, __m128i cHigh, __m128i cLow)
{
    __m128i low = _mm_add_epi16(yLow, cLow);
    return _mm_sub_epi16(_mm_add_epi16(yHigh, cHigh), below(low, yLow));
}

// 16 pixels of one row from their luma and the doubled chroma parts.
inline void row(const uint8_t* luma, uint8_t* out, const Split (&c)[3][2], __m128i fraction)
{
    __m128i y8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(luma));
    __m128i zero = _mm_setzero_si128();
    __m128i y[2] = {_mm_unpacklo_epi8(y8, zero), _mm_unpackhi_epi8(y8, zero)};
    __m128i rgb[3][2];
    for (int h = 0; h < 2; ++h) {
        __m128i yHigh = _mm_add_epi16(y[h], _mm_mulhi_epu16(y[h], fraction));
        __m128i yLow = _mm_mullo_epi16(y[h], fraction);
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
    int columns = k.width & ~15;
    __m128i fraction = _mm_set1_epi16(k.rampFraction);
    for (int p = 0; p < k.pairs; ++p) {
        const uint8_t* luma = k.luma + 2 * p * k.lumaStep;
        const uint8_t* u = k.u + p * k.uStep;
        const uint8_t* v = k.v + p * k.vStep;
        uint8_t* out = k.out + 2 * p * k.outStep;
        for (int x = 0; x < columns; x += 16) {
            __m128i zero = _mm_setzero_si128();
            __m128i cu = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(u + x / 2)), zero);
            __m128i cv = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(v + x / 2)), zero);
            __m128i d[3] = {
                _mm_sub_epi16(term(cv, k.redV), _mm_set1_epi16(k.redBias)),
                _mm_sub_epi16(_mm_add_epi16(term(cu, k.greenU), term(cv, k.greenV)),
                              _mm_set1_epi16(k.greenBias)),
                _mm_sub_epi16(term(cu, k.blueU), _mm_set1_epi16(k.blueBias))};
            Split c[3][2];
            for (int ch = 0; ch < 3; ++ch) {
                Split s = ramp(d[ch], k);
                c[ch][0] = {_mm_unpacklo_epi16(s.high, s.high), _mm_unpacklo_epi16(s.low, s.low)};
                c[ch][1] = {_mm_unpackhi_epi16(s.high, s.high), _mm_unpackhi_epi16(s.low, s.low)};
            }
            row(luma + x, out + 4 * x, c, fraction);
            row(luma + k.lumaStep + x, out + k.outStep + 4 * x, c, fraction);
        }
    }
    return columns;
}
