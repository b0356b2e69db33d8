/*
 * Sets up a GLX window in a fixed order, each step using the one before: display, visual,
 * colormap, window, context. The constructor returns early when the display or the visual is null,
 * leaving the later members at their null or zero defaults. The destructor tests those defaults,
 * so it releases just what was made and also works after a partial setup.
 */
#include "tests/gfxutil/GlTestWindow.h"

#include <GL/gl.h>

GlTestWindow::GlTestWindow()
{
    _dpy = XOpenDisplay(nullptr);
    if (_dpy == nullptr) {
        return;
    }
    int attrs[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8,
                   GLX_BLUE_SIZE, 8, None};
    _vi = glXChooseVisual(_dpy, DefaultScreen(_dpy), attrs);
    if (_vi == nullptr) {
        return;
    }
    XSetWindowAttributes swa{};
    // The chosen visual may differ from the root window's; XCreateWindow then fails with BadMatch
    // unless it is given a colormap of that visual.
    _colormap = XCreateColormap(_dpy, RootWindow(_dpy, _vi->screen), _vi->visual, AllocNone);
    swa.colormap = _colormap;
    _win = XCreateWindow(_dpy, RootWindow(_dpy, _vi->screen), 0, 0, kSize, kSize, 0, _vi->depth,
                         InputOutput, _vi->visual, CWColormap, &swa);
    _ctx = glXCreateContext(_dpy, _vi, nullptr, True);
    _ok = _ctx != nullptr && glXMakeCurrent(_dpy, _win, _ctx);
    if (_ok) {
        glViewport(0, 0, kSize, kSize);
        glReadBuffer(GL_BACK);
    }
}

GlTestWindow::~GlTestWindow()
{
    if (_dpy == nullptr) {
        return;
    }
    // A context that is still current is not destroyed at once, so it is released first.
    glXMakeCurrent(_dpy, None, nullptr);
    if (_ctx != nullptr) {
        glXDestroyContext(_dpy, _ctx);
    }
    if (_win != 0) {
        XDestroyWindow(_dpy, _win);
    }
    if (_colormap != 0) {
        XFreeColormap(_dpy, _colormap);
    }
    if (_vi != nullptr) {
        XFree(_vi);
    }
    XCloseDisplay(_dpy);
}

void GlTestWindow::readPixel(int x, int y, unsigned char rgba[4]) const
{
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}
