// Plain loops: the fallback for CPUs without SSSE3 and the tail of the SIMD
// kernels.
#include "gfxutil/chromafan/ChromafanKernels.h"

namespace gfxutil {

void chromafanExpand4Scalar(size_t groups, const unsigned char* in, unsigned char* out)
{
    for (size_t i = 0; i < groups; ++i, in += 4, out += 8) {
        const unsigned char c0 = in[0], c2 = in[2];
        out[0] = c2;
        out[1] = in[1];
        out[2] = c0;
        out[3] = 255;
        out[4] = c2;
        out[5] = in[3];
        out[6] = c0;
        out[7] = 255;
    }
}

void chromafanExpand3Scalar(size_t groups, const unsigned char* in, unsigned char* out)
{
    for (size_t i = 0; i < groups; ++i, in += 4, out += 6) {
        const unsigned char c0 = in[0], c2 = in[2];
        out[0] = c2;
        out[1] = in[1];
        out[2] = c0;
        out[3] = c2;
        out[4] = in[3];
        out[5] = c0;
    }
}

} // namespace gfxutil
