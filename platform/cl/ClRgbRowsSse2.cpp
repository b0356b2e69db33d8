// The SSE2 kernel of clConvertRgb for 15-bit pixels: 16 at a time, each
// five-bit channel widened to eight by repeating its top bits.
#include <emmintrin.h>

#include "platform/cl/ClRgbRows.h"
#include "platform/cl/ClXbgrStores.h"

namespace {

// One channel of eight pixels, its five bits at the bottom of each lane.
inline __m128i widened(__m128i five)
{
    return _mm_or_si128(_mm_slli_epi16(five, 3), _mm_srli_epi16(five, 2));
}

}  // namespace

int clRgb555RowsSse2(const ClRgbRows& k)
{
    const int columns = k.width & ~15;
    const __m128i mask = _mm_set1_epi16(31);
    for (int row = 0; row < k.rows; ++row) {
        const uint8_t* in = k.in + row * k.inStep;
        uint8_t* out = k.out + row * k.outStep;
        for (int x = 0; x < columns; x += 16) {
            __m128i rgb[3][2];
            for (int h = 0; h < 2; ++h) {
                __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * x + 16 * h));
                rgb[0][h] = widened(_mm_and_si128(_mm_srli_epi16(p, 10), mask));
                rgb[1][h] = widened(_mm_and_si128(_mm_srli_epi16(p, 5), mask));
                rgb[2][h] = widened(_mm_and_si128(p, mask));
            }
            clStoreXbgrSse2(out + 4 * x, _mm_packus_epi16(rgb[0][0], rgb[0][1]),
                            _mm_packus_epi16(rgb[1][0], rgb[1][1]),
                            _mm_packus_epi16(rgb[2][0], rgb[2][1]));
        }
    }
    return columns;
}
