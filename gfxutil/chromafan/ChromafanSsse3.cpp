// SSSE3 kernels: one pshufb builds four output pixels (or five and a third)
// from a 16-byte window of input groups. Built with -mssse3; called only
// after the CPU check.
#include "gfxutil/chromafan/ChromafanKernels.h"

#include <tmmintrin.h>

namespace gfxutil {

namespace {

// Output byte j of a 16-byte store takes window byte mask[j]; -128 gives 0.
const signed char kMask4Lo[16] = {2, 1, 0, -128, 2, 3, 0, -128, 6, 5, 4, -128, 6, 7, 4, -128};
const signed char kMask4Hi[16] = {10, 9, 8, -128, 10, 11, 8, -128,
                                  14, 13, 12, -128, 14, 15, 12, -128};
// 16 pixels (48 bytes) come from 32 input bytes through windows at 0, 8, 16.
const signed char kMask3A[16] = {2, 1, 0, 2, 3, 0, 6, 5, 4, 6, 7, 4, 10, 9, 8, 10};
const signed char kMask3B[16] = {3, 0, 6, 5, 4, 6, 7, 4, 10, 9, 8, 10, 11, 8, 14, 13};
const signed char kMask3C[16] = {4, 6, 7, 4, 10, 9, 8, 10, 11, 8, 14, 13, 12, 14, 15, 12};

inline __m128i load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
inline void store(void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }

} // namespace

void chromafanExpand4Ssse3(size_t groups, const unsigned char* in, unsigned char* out)
{
    const __m128i lo = load(kMask4Lo), hi = load(kMask4Hi);
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xff000000u));
    size_t steps = groups / 8;
    for (; steps > 0; --steps, in += 32, out += 64) {
        const __m128i a = load(in), b = load(in + 16);
        store(out, _mm_or_si128(_mm_shuffle_epi8(a, lo), alpha));
        store(out + 16, _mm_or_si128(_mm_shuffle_epi8(a, hi), alpha));
        store(out + 32, _mm_or_si128(_mm_shuffle_epi8(b, lo), alpha));
        store(out + 48, _mm_or_si128(_mm_shuffle_epi8(b, hi), alpha));
    }
    chromafanExpand4Scalar(groups % 8, in, out);
}

void chromafanExpand3Ssse3(size_t groups, const unsigned char* in, unsigned char* out)
{
    const __m128i ma = load(kMask3A), mb = load(kMask3B), mc = load(kMask3C);
    size_t steps = groups / 8;
    for (; steps > 0; --steps, in += 32, out += 48) {
        store(out, _mm_shuffle_epi8(load(in), ma));
        store(out + 16, _mm_shuffle_epi8(load(in + 8), mb));
        store(out + 32, _mm_shuffle_epi8(load(in + 16), mc));
    }
    chromafanExpand3Scalar(groups % 8, in, out);
}

} // namespace gfxutil
