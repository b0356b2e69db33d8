// Finding another program's movie view on the display and reading one pixel
// of it, as a person's screenshot would. X errors of windows that go away
// meanwhile are ignored: the caller simply polls again.
#ifndef BENCH_KINETROPE_VIEWPROBE_H
#define BENCH_KINETROPE_VIEWPROBE_H

#include <X11/Xlib.h>

#include <cstdint>

namespace view_probe {

//! Ignores X errors on this connection from now on (once per program).
void ignoreErrors();
//! A viewable top-level window titled `title`; 0 when none.
Window findTopLevel(Display* display, const char* title);
//! The deepest viewable window of exactly width x height in `top`'s tree
//! (the drawing area rather than the form around it); 0 when none.
Window findSized(Display* display, Window top, int width, int height);
//! The window's pixel (x, y) as R, G, B; false when it could not be read.
bool readPixel(Display* display, Window window, int x, int y, uint8_t rgb[3]);

}  // namespace view_probe

#endif
