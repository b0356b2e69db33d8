// Exact sizes only: a 5/6/5/0 configuration is not a 5/5/5/1 one, and the
// caller's pixel formats depend on the exact layout.
#include "gfxutil/texlume/FBConfigMatch.h"

#include <GL/glx.h>

namespace gfxutil {

FBConfigSizes fbConfigRequestForDepth(int depth)
{
    // Only the exact value 24 selects 8/8/8/8; depth 32, for example, also gets 5/5/5/1.
    if (depth == 24) {
        return {8, 8, 8, 8};
    }
    return {5, 5, 5, 1};
}

void fbConfigAttributes(const FBConfigSizes& request, int attributes[kFBConfigAttributeCount])
{
    // Six name and value pairs plus the closing None fill all 13 entries; another pair needs
    // kFBConfigAttributeCount raised by 2.
    const int list[kFBConfigAttributeCount] = {
        GLX_RENDER_TYPE, GLX_RGBA_BIT,       GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT,
        GLX_RED_SIZE,    request.red,        GLX_GREEN_SIZE,    request.green,
        GLX_BLUE_SIZE,   request.blue,       GLX_ALPHA_SIZE,    request.alpha,
        None};
    for (int i = 0; i < kFBConfigAttributeCount; ++i) {
        attributes[i] = list[i];
    }
}

int fbConfigFirstExactMatch(const FBConfigSizes* offered, int count, const FBConfigSizes& request)
{
    for (int i = 0; i < count; ++i) {
        const FBConfigSizes& c = offered[i];
        // GLX treats the requested sizes as minimums, so a 5/5/5/1 request can be offered 8/8/8/8
        // first; equality skips it.
        if (c.red == request.red && c.green == request.green && c.blue == request.blue &&
            c.alpha == request.alpha) {
            return i;
        }
    }
    return -1;
}

} // namespace gfxutil
