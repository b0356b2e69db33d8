// A 64 x 64 window with a current direct GLX context, for tests that draw
// and read back pixels.
#ifndef TESTS_GFXUTIL_GLTESTWINDOW_H
#define TESTS_GFXUTIL_GLTESTWINDOW_H

#include <GL/glx.h>

class GlTestWindow {
public:
    //! Side of the window in pixels.
    static const int kSize = 64;

    //! Opens the display and makes the context current; check ok().
    GlTestWindow();
    ~GlTestWindow();
    GlTestWindow(const GlTestWindow&) = delete;
    GlTestWindow& operator=(const GlTestWindow&) = delete;

    //! True when the context is current.
    bool ok() const { return _ok; }
    //! The open display.
    Display* display() const { return _dpy; }
    //! RGBA of the back-buffer pixel at (x, y), origin bottom left.
    void readPixel(int x, int y, unsigned char rgba[4]) const;

private:
    Display* _dpy = nullptr;
    XVisualInfo* _vi = nullptr;
    Colormap _colormap = 0;
    Window _win = 0;
    GLXContext _ctx = nullptr;
    bool _ok = false;
};

#endif
