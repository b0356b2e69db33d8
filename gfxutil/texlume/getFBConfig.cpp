// Chooses a pbuffer-capable frame-buffer configuration by colour depth.
#include "gfxutil/texlume/texlume.h"

#include "gfxutil/texlume/FBConfigMatch.h"

#include <cstdio>
#include <cstdlib>

#define TEXLUME_EXPORT extern "C" __attribute__((visibility("default")))

TEXLUME_EXPORT GLXFBConfig getFBConfig(Display* dpy, int depth)
{
    std::fprintf(stderr, "USING DEPTH %d\n", depth);
    if (dpy == nullptr) {
        std::fprintf(stderr, "getFBConfig: no display given\n");
        return 0;
    }
    // The same request serves twice: as minimums for GLX, then as the exact sizes to match.
    const gfxutil::FBConfigSizes request = gfxutil::fbConfigRequestForDepth(depth);
    int attributes[gfxutil::kFBConfigAttributeCount];
    gfxutil::fbConfigAttributes(request, attributes);

    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(dpy, DefaultScreen(dpy), attributes, &count);
    // An empty but non-null array still has to be freed, hence the inner check.
    if (configs == nullptr || count <= 0) {
        std::fprintf(stderr, "Could not find an FBConfig for depth %d\n", depth);
        if (configs != nullptr) {
            XFree(configs);
        }
        return 0;
    }

    GLXFBConfig chosen = 0;
    // The sizes are copied into a plain array so that the matching needs no GLX; sizes[i]
    // describes configs[i], which lets the index found below pick the handle.
    gfxutil::FBConfigSizes* sizes =
        static_cast<gfxutil::FBConfigSizes*>(std::malloc(sizeof(gfxutil::FBConfigSizes) * count));
    if (sizes == nullptr) {
        // Running out of memory does not return early: chosen stays 0 and control still reaches
        // the XFree below.
        std::fprintf(stderr, "getFBConfig: out of memory for %d configurations\n", count);
    } else {
        for (int i = 0; i < count; ++i) {
            gfxutil::FBConfigSizes& s = sizes[i];
            // A failed query leaves -1, which matches no request.
            s = {-1, -1, -1, -1};
            glXGetFBConfigAttrib(dpy, configs[i], GLX_RED_SIZE, &s.red);
            glXGetFBConfigAttrib(dpy, configs[i], GLX_GREEN_SIZE, &s.green);
            glXGetFBConfigAttrib(dpy, configs[i], GLX_BLUE_SIZE, &s.blue);
            glXGetFBConfigAttrib(dpy, configs[i], GLX_ALPHA_SIZE, &s.alpha);
        }
        const int index = gfxutil::fbConfigFirstExactMatch(sizes, count, request);
        if (index >= 0) {
            // The handle is copied out before the array holding it is freed. Without an exact
            // match the index is -1 and chosen stays 0.
            chosen = configs[index];
        }
        std::free(sizes);
    }
    // The configurations themselves belong to GLX; only the array is ours.
    XFree(configs);
    return chosen;
}
