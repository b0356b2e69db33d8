// The expansion loops behind chromafan and chromafan_p, one set per
// instruction-set level. Every kernel expands `groups` whole 4-byte input
// groups (two pixels each) and gives byte-identical results; the SIMD ones
// finish the groups that do not fill a vector step with the scalar loop.
#ifndef GFXUTIL_CHROMAFAN_CHROMAFANKERNELS_H
#define GFXUTIL_CHROMAFAN_CHROMAFANKERNELS_H

#include <cstddef>

namespace gfxutil {

//! Instruction-set levels of the kernels, lowest first.
enum class ChromafanLevel { Scalar, Ssse3, Avx2 };

//! A kernel: expands `groups` groups from `in` into `out`.
typedef void (*ChromafanKernel)(size_t groups, const unsigned char* in, unsigned char* out);

//! Four output bytes per pixel, opaque fourth byte.
void chromafanExpand4Scalar(size_t groups, const unsigned char* in, unsigned char* out);
//! Three output bytes per pixel.
void chromafanExpand3Scalar(size_t groups, const unsigned char* in, unsigned char* out);
//! SSSE3 byte shuffles; only call when the CPU has SSSE3.
void chromafanExpand4Ssse3(size_t groups, const unsigned char* in, unsigned char* out);
//! SSSE3 byte shuffles; only call when the CPU has SSSE3.
void chromafanExpand3Ssse3(size_t groups, const unsigned char* in, unsigned char* out);
//! AVX2 byte shuffles; only call when the CPU and the OS support AVX2.
void chromafanExpand4Avx2(size_t groups, const unsigned char* in, unsigned char* out);
//! AVX2 byte shuffles; only call when the CPU and the OS support AVX2.
void chromafanExpand3Avx2(size_t groups, const unsigned char* in, unsigned char* out);

//! The highest level this CPU runs (probed once, then cached).
ChromafanLevel chromafanBestLevel();
//! The 4-byte kernel of a level.
ChromafanKernel chromafanKernel4(ChromafanLevel level);
//! The 3-byte kernel of a level.
ChromafanKernel chromafanKernel3(ChromafanLevel level);

} // namespace gfxutil

#endif
