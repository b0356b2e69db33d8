// Storing converted pixels as X, B, G, R bytes (X opaque) from one vector
// of each channel's bytes; shared by the converters' kernels. The AVX2
// form is there only in files built with AVX2.
#ifndef PLATFORM_CL_CLXBGRSTORES_H
#define PLATFORM_CL_CLXBGRSTORES_H

#include <cstdint>

#include <emmintrin.h>

//! 16 pixels, channel bytes in pixel order.
inline void clStoreXbgrSse2(uint8_t* out, __m128i r, __m128i g, __m128i b)
{
    __m128i x = _mm_set1_epi8(-1);
    __m128i xb[2] = {_mm_unpacklo_epi8(x, b), _mm_unpackhi_epi8(x, b)};
    __m128i gr[2] = {_mm_unpacklo_epi8(g, r), _mm_unpackhi_epi8(g, r)};
    auto* o = reinterpret_cast<__m128i*>(out);
    for (int h = 0; h < 2; ++h) {
        _mm_storeu_si128(o + 2 * h, _mm_unpacklo_epi16(xb[h], gr[h]));
        _mm_storeu_si128(o + 2 * h + 1, _mm_unpackhi_epi16(xb[h], gr[h]));
    }
}

#ifdef __AVX2__
#include <immintrin.h>

//! 32 pixels, channel bytes in the order the in-half unpacks leave in
//! place: pixels 0-3, 8-11, 16-19, 24-27, 4-7, 12-15, 20-23, 28-31.
inline void clStoreXbgrAvx2(uint8_t* out, __m256i r, __m256i g, __m256i b)
{
    __m256i x = _mm256_set1_epi8(-1);
    __m256i xb[2] = {_mm256_unpacklo_epi8(x, b), _mm256_unpackhi_epi8(x, b)};
    __m256i gr[2] = {_mm256_unpacklo_epi8(g, r), _mm256_unpackhi_epi8(g, r)};
    auto* o = reinterpret_cast<__m256i*>(out);
    for (int h = 0; h < 2; ++h) {
        _mm256_storeu_si256(o + 2 * h, _mm256_unpacklo_epi16(xb[h], gr[h]));
        _mm256_storeu_si256(o + 2 * h + 1, _mm256_unpackhi_epi16(xb[h], gr[h]));
    }
}
#endif

#endif
