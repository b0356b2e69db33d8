// The exported entry points: whole groups go to the fastest kernel, an odd
// last pixel is finished here without reading past the input.
#include "gfxutil/chromafan/chromafan.h"

#include "gfxutil/chromafan/ChromafanKernels.h"

#include <cstdio>

#define CHROMAFAN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The last pixel of an odd count: its group ends after the luma byte, so the
// second chroma byte comes from the group before (or is neutral).
void finishOddPixel(size_t groups, const unsigned char* in, unsigned char* out, int bytesPerPixel)
{
    const unsigned char* g = in + 4 * groups;
    unsigned char* p = out + 2 * groups * bytesPerPixel;
    p[0] = groups > 0 ? g[-2] : 128;
    p[1] = g[1];
    p[2] = g[0];
    if (bytesPerPixel == 4) {
        p[3] = 255;
    }
}

// Expands `pixels` pixels into 4 (with alpha) or 3 bytes each; the end of
// the output.
void* expand(size_t pixels, const void* in, void* out, int bytesPerPixel)
{
    const unsigned char* src = static_cast<const unsigned char*>(in);
    unsigned char* dst = static_cast<unsigned char*>(out);
    const size_t groups = pixels / 2;
    const gfxutil::ChromafanLevel level = gfxutil::chromafanBestLevel();
    (bytesPerPixel == 4 ? gfxutil::chromafanKernel4(level) : gfxutil::chromafanKernel3(level))(
        groups, src, dst);
    if (pixels % 2 != 0) {
        finishOddPixel(groups, src, dst, bytesPerPixel);
    }
    return dst + bytesPerPixel * pixels;
}

} // namespace

CHROMAFAN_EXPORT void* chromafan(int n, const void* in, void* out)
{
    if (n < 0) {
        std::fprintf(stderr, "chromafan: negative pixel count %d, nothing expanded\n", n);
        return out;
    }
    return expand(static_cast<size_t>(n), in, out, 4);
}

CHROMAFAN_EXPORT void* chromafan_p(unsigned n, const void* in, void* out)
{
    return expand(n, in, out, 3);
}
