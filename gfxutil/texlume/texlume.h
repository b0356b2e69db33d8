/* texlume: OpenGL helpers for programs that show video frames and graphics
 * through textures: empty textures to fill with sub-image updates, the choice
 * of a frame-buffer configuration that renders to pixel buffers, and display
 * lists of textured quads over the whole viewport and its four quadrants.
 *
 * createTexture and the list functions need a current OpenGL context;
 * getFBConfig needs an open display. None of them keeps state. */
#ifndef GFXUTIL_TEXLUME_TEXLUME_H
#define GFXUTIL_TEXLUME_TEXLUME_H

#include <GL/glx.h>

#ifdef __cplusplus
extern "C" {
#endif

/*! Makes a texture object of width x height zeroed pixels (4 bytes a pixel
 *  for GL_RGBA, 3 otherwise), with format as internal and pixel format, binds
 *  it as GL_TEXTURE_2D and stores its name in *name. A non-zero mipmap flag
 *  defines levels 0 to 9, halving each side down to 1, with trilinear
 *  minification; otherwise level 0 only, linear. An unusable size (zero,
 *  negative, beyond GL_MAX_TEXTURE_SIZE) or a failed allocation makes no
 *  texture: *name becomes 0 and the reason goes to standard error. */
void createTexture(int* name, unsigned width, int height, int format, int mipmap);

/*! Returns the first RGBA, pbuffer-capable configuration of the default
 *  screen whose colour sizes are exactly 8/8/8/8 for depth 24, 5/5/5/1 for
 *  any other depth; 0 when none is exact. Prints "USING DEPTH <depth>" to
 *  standard error first. */
GLXFBConfig getFBConfig(Display* dpy, int depth);

/*! Compiles lists base to base + 4: the whole viewport, then its bottom-left,
 *  bottom-right, top-right and top-left quadrants, textured with the x by y
 *  picture held at the top right of a w by h texture, upright. Returns 5. */
int BuildVideoLists(int base, int x, int y, int w, int h);

/*! As BuildVideoLists, but mirrored vertically; with flag 0 the picture is
 *  the x by y region at the bottom left of the texture. Returns 5. */
int BuildGfxLists(int base, int x, int y, int w, int h, int flag);

#ifdef __cplusplus
}
#endif

#endif
