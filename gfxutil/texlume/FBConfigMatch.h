// The frame-buffer configuration rule of getFBConfig without GLX: which sizes
// to ask for at a colour depth, and which offered configuration to take.
#ifndef GFXUTIL_TEXLUME_FBCONFIGMATCH_H
#define GFXUTIL_TEXLUME_FBCONFIGMATCH_H

namespace gfxutil {

//! Component sizes in bits of a requested or offered configuration.
struct FBConfigSizes {
    int red;
    int green;
    int blue;
    int alpha;
};

//! Number of ints in the attribute list, terminator included.
const int kFBConfigAttributeCount = 13;

//! 8/8/8/8 for depth 24, 5/5/5/1 for any other depth.
FBConfigSizes fbConfigRequestForDepth(int depth);

//! Fills the glXChooseFBConfig list: RGBA, pbuffer, the four sizes, None.
void fbConfigAttributes(const FBConfigSizes& request, int attributes[kFBConfigAttributeCount]);

//! Index of the first offered configuration with exactly the requested sizes,
//! or -1.
int fbConfigFirstExactMatch(const FBConfigSizes* offered, int count, const FBConfigSizes& request);

} // namespace gfxutil

#endif
