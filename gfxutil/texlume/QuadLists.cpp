/*
 * Turns picture and texture sizes into a texture rectangle and records it as five textured quads
 * in display lists. The rectangle functions divide by w and h, so quadListsSizeUsable has to pass
 * first; their result then goes to compileQuadLists.
 */
#include "gfxutil/texlume/QuadLists.h"

#include <GL/gl.h>

#include <cstdio>

namespace gfxutil {

namespace {

struct Corner {
    float s, t, x, y;
};

void compileQuad(GLuint list, const Corner (&corners)[4])
{
    // GL_COMPILE records without drawing, and no texture is bound here, so a list shows whatever
    // texture is bound when it is called.
    glNewList(list, GL_COMPILE);
    glBegin(GL_QUADS);
    for (const Corner& c : corners) {
        glTexCoord2f(c.s, c.t);
        glVertex2f(c.x, c.y);
    }
    glEnd();
    glEndList();
}

} // namespace

TexRect videoTexRect(int x, int y, int w, int h)
{
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // For x 320 in w 512, s runs from 192 / 512 = 0.375 to 1.
    return {(fw - static_cast<float>(x)) / fw, 1.0f, (fh - static_cast<float>(y)) / fh, 1.0f};
}

TexRect gfxTexRect(int x, int y, int w, int h, int flag)
{
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    if (flag) {
        // The bottom vertices get the larger t, which is what flips the picture.
        return {(fw - fx) / fw, 1.0f, 1.0f, (fh - fy) / fh};
    }
    return {0.0f, fx / fw, fy / fh, 0.0f};
}

bool quadListsSizeUsable(const char* caller, int w, int h)
{
    if (w == 0 || h == 0) {
        std::fprintf(stderr, "%s: texture size %d x %d has no area, no lists compiled\n", caller, w,
                     h);
        return false;
    }
    return true;
}

void compileQuadLists(int base, const TexRect& r)
{
    // Midpoints in double as the lists always had them, stored as float.
    const float sm = static_cast<float>(r.s0 + (static_cast<double>(r.s1) - r.s0) * 0.5);
    // Also holds for mirrored rectangles, where tt is below tb.
    const float tm = static_cast<float>(r.tt + (static_cast<double>(r.tb) - r.tt) * 0.5);
    const GLuint b = static_cast<GLuint>(base);
    // The corners of each quad run counter-clockwise, so face culling treats all five alike.
    compileQuad(b, {{r.s0, r.tb, -1, -1}, {r.s1, r.tb, 1, -1}, {r.s1, r.tt, 1, 1}, {r.s0, r.tt, -1, 1}});
    compileQuad(b + 1, {{r.s0, r.tb, -1, -1}, {sm, r.tb, 0, -1}, {sm, tm, 0, 0}, {r.s0, tm, -1, 0}});
    compileQuad(b + 2, {{sm, r.tb, 0, -1}, {r.s1, r.tb, 1, -1}, {r.s1, tm, 1, 0}, {sm, tm, 0, 0}});
    compileQuad(b + 3, {{r.s1, tm, 1, 0}, {r.s1, r.tt, 1, 1}, {sm, r.tt, 0, 1}, {sm, tm, 0, 0}});
    compileQuad(b + 4, {{sm, r.tt, 0, 1}, {r.s0, r.tt, -1, 1}, {r.s0, tm, -1, 0}, {sm, tm, 0, 0}});
}

} // namespace gfxutil
