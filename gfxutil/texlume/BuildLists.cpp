// The exported display-list builders. A texture without area compiles no
// lists; the count is still the one callers expect.
#include "gfxutil/texlume/texlume.h"

#include "gfxutil/texlume/QuadLists.h"

#define TEXLUME_EXPORT extern "C" __attribute__((visibility("default")))

TEXLUME_EXPORT int BuildVideoLists(int base, int x, int y, int w, int h)
{
    if (gfxutil::quadListsSizeUsable("BuildVideoLists", w, h)) {
        gfxutil::compileQuadLists(base, gfxutil::videoTexRect(x, y, w, h));
    }
    return gfxutil::kQuadListCount;
}

TEXLUME_EXPORT int BuildGfxLists(int base, int x, int y, int w, int h, int flag)
{
    if (gfxutil::quadListsSizeUsable("BuildGfxLists", w, h)) {
        gfxutil::compileQuadLists(base, gfxutil::gfxTexRect(x, y, w, h, flag));
    }
    return gfxutil::kQuadListCount;
}
