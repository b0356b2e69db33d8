// Built with AVX2 and FMA; called only when the CPU has both.
#include "libvraxo/VraxoMix.h"

#include <immintrin.h>

namespace VraxoMix {

long mixSaturatingAvx2Fma(Sample* out, const Sample* in, long count, float scale, float divisor)
{
    // q = p * (1/d) is within an ulp of p / d; the remainder p - d * q is
    // then exact through the fused multiply-add, and one correction step
    // gives the correctly rounded quotient, as the division does.
    const __m256 vScale = _mm256_set1_ps(scale);
    const __m256 vRecip = _mm256_set1_ps(1.0f / divisor);
    const __m256 vMinusDivisor = _mm256_set1_ps(-divisor);
    auto quotient = [&](__m128i samples) {
        __m256 p = _mm256_mul_ps(vScale, _mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(samples)));
        __m256 q = _mm256_mul_ps(p, vRecip);
        __m256 r = _mm256_fmadd_ps(vMinusDivisor, q, p);
        return _mm256_fmadd_ps(r, vRecip, q);
    };
    auto widen = [](__m128i samples) { return _mm256_cvtepi32_ps(_mm256_cvtepi16_epi32(samples)); };

    long groups = count / 16;
    for (long g = 0; g < groups; ++g) {
        const long i = g * 16;
        __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
        __m256i o = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + i));
        __m256 v0 = _mm256_add_ps(widen(_mm256_castsi256_si128(o)), quotient(_mm256_castsi256_si128(a)));
        __m256 v1 = _mm256_add_ps(widen(_mm256_extracti128_si256(o, 1)), quotient(_mm256_extracti128_si256(a, 1)));
        // Truncation toward zero, then the pack saturates to 16 bits; it
        // interleaves the halves by 128-bit lanes, which the permute undoes.
        __m256i packed = _mm256_packs_epi32(_mm256_cvttps_epi32(v0), _mm256_cvttps_epi32(v1));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_permute4x64_epi64(packed, 0xd8));
    }
    return groups * 16;
}

}  // namespace VraxoMix
