// The five quad display lists shared by BuildVideoLists and BuildGfxLists,
// and the texture rectangles each of them maps.
#ifndef GFXUTIL_TEXLUME_QUADLISTS_H
#define GFXUTIL_TEXLUME_QUADLISTS_H

namespace gfxutil {

//! A texture rectangle: s from s0 (left) to s1 (right), t from tb at the
//! bottom vertices to tt at the top ones.
struct TexRect {
    float s0, s1, tb, tt;
};

//! The video lists' rectangle: the x by y picture at the top right, upright.
TexRect videoTexRect(int x, int y, int w, int h);
//! The graphics lists' rectangle, mirrored vertically; flag 0 takes the
//! bottom-left region.
TexRect gfxTexRect(int x, int y, int w, int h, int flag);

//! Number of lists each builder compiles.
const int kQuadListCount = 5;

//! False, with a message on standard error naming `caller`, when a w by h
//! texture has no area (its rectangle would divide by zero).
bool quadListsSizeUsable(const char* caller, int w, int h);

//! Compiles lists base (whole viewport) to base + 4 (quadrants bottom left,
//! bottom right, top right, top left) over rect.
void compileQuadLists(int base, const TexRect& rect);

} // namespace gfxutil

#endif
