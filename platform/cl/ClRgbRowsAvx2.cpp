// The AVX2 kernel of clConvertRgb for 24-bit pixels: eight at a time, four
// from each half's twelve bytes by one byte shuffle. Built with AVX2
// enabled and run only where the CPU has it.
#include <immintrin.h>

#include "platform/cl/ClRgbRows.h"

int clRgb24RowsAvx2(const ClRgbRows& k)
{
    // Each step reads 28 bytes from its first pixel's: it stops two pixels
    // short of the row's end at least.
    const int columns = k.width >= 10 ? ((k.width - 2) & ~7) : 0;
    const __m256i order = _mm256_setr_epi8(-1, 2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9,
                                           -1, 2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9);
    const __m256i opaque = _mm256_set1_epi32(0xff);
    for (int row = 0; row < k.rows; ++row) {
        const uint8_t* in = k.in + row * k.inStep;
        uint8_t* out = k.out + row * k.outStep;
        for (int x = 0; x < columns; x += 8) {
            const uint8_t* p = in + 3 * x;
            __m256i both = _mm256_inserti128_si256(
                _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))),
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 12)), 1);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * x),
                                _mm256_or_si256(_mm256_shuffle_epi8(both, order), opaque));
        }
    }
    return columns;
}
