// AVX2 kernels: the SSSE3 shuffles on two 128-bit lanes at once. Built with
// -mavx2; called only after the CPU and OS check.
#include "gfxutil/chromafan/ChromafanKernels.h"

#include <immintrin.h>

namespace gfxutil {

namespace {

// Per lane, output byte j takes lane byte mask[j]; -128 gives 0.
const signed char kMask4[32] = {2, 1, 0, -128, 2, 3, 0, -128, 6, 5, 4, -128, 6, 7, 4, -128,
                                10, 9, 8, -128, 10, 11, 8, -128,
                                14, 13, 12, -128, 14, 15, 12, -128};
// 32 pixels (96 bytes) from 64 input bytes: six 16-byte windows at 0, 8, 16,
// 32, 40, 48 with the masks A, B, C, A, B, C.
#define CHROMAFAN_MASK3A 2, 1, 0, 2, 3, 0, 6, 5, 4, 6, 7, 4, 10, 9, 8, 10
#define CHROMAFAN_MASK3B 3, 0, 6, 5, 4, 6, 7, 4, 10, 9, 8, 10, 11, 8, 14, 13
#define CHROMAFAN_MASK3C 4, 6, 7, 4, 10, 9, 8, 10, 11, 8, 14, 13, 12, 14, 15, 12
const signed char kMask3AB[32] = {CHROMAFAN_MASK3A, CHROMAFAN_MASK3B};
const signed char kMask3CA[32] = {CHROMAFAN_MASK3C, CHROMAFAN_MASK3A};
const signed char kMask3BC[32] = {CHROMAFAN_MASK3B, CHROMAFAN_MASK3C};
#undef CHROMAFAN_MASK3A
#undef CHROMAFAN_MASK3B
#undef CHROMAFAN_MASK3C

inline __m256i load(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
inline void store(void* p, __m256i v) { _mm256_storeu_si256(static_cast<__m256i*>(p), v); }
// Lane 0 from lo, lane 1 from hi (both unaligned 16-byte loads).
inline __m256i load2(const unsigned char* lo, const unsigned char* hi)
{
    return _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lo))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(hi)), 1);
}
// The same 16 input bytes in both lanes.
inline __m256i loadBoth(const unsigned char* p)
{
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

} // namespace

void chromafanExpand4Avx2(size_t groups, const unsigned char* in, unsigned char* out)
{
    const __m256i mask = load(kMask4);
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    size_t steps = groups / 16;
    for (; steps > 0; --steps, in += 64, out += 128) {
        store(out, _mm256_or_si256(_mm256_shuffle_epi8(loadBoth(in), mask), alpha));
        store(out + 32, _mm256_or_si256(_mm256_shuffle_epi8(loadBoth(in + 16), mask), alpha));
        store(out + 64, _mm256_or_si256(_mm256_shuffle_epi8(loadBoth(in + 32), mask), alpha));
        store(out + 96, _mm256_or_si256(_mm256_shuffle_epi8(loadBoth(in + 48), mask), alpha));
    }
    chromafanExpand4Scalar(groups % 16, in, out);
}

void chromafanExpand3Avx2(size_t groups, const unsigned char* in, unsigned char* out)
{
    const __m256i mab = load(kMask3AB), mca = load(kMask3CA), mbc = load(kMask3BC);
    size_t steps = groups / 16;
    for (; steps > 0; --steps, in += 64, out += 96) {
        store(out, _mm256_shuffle_epi8(load2(in, in + 8), mab));
        store(out + 32, _mm256_shuffle_epi8(load2(in + 16, in + 32), mca));
        store(out + 64, _mm256_shuffle_epi8(load2(in + 40, in + 48), mbc));
    }
    chromafanExpand3Scalar(groups % 16, in, out);
}

} // namespace gfxutil
