/*
 * Walks the X window tree from the root to a titled window, then down to the descendant of a
 * wanted size, whose pixels it reads one at a time. ignoreErrors() has to run before the other
 * calls: a window can vanish between two requests, and Xlib's default handler would end the
 * program. With it installed, such a request just fails and the search or read reports 0 or false.
 */
#include "bench/kinetrope/ViewProbe.h"

#include <X11/Xutil.h>

#include <cstring>

namespace view_probe {
namespace {

int ignore(Display*, XErrorEvent*) { return 0; }

bool viewable(Display* display, Window w, XWindowAttributes* attributes)
{
    return XGetWindowAttributes(display, w, attributes) && attributes->map_state == IsViewable;
}

// The channel of `pixel` under `mask`, scaled to 8 bits.
uint8_t channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0) return 0;
    // For mask 0xf800 the shift is 11 and top is 31, so a field of 16 gives 16 * 255 / 31 = 131
    // and a full one gives 255.
    int shift = __builtin_ctzl(mask);
    unsigned long top = mask >> shift;
    return uint8_t(((pixel & mask) >> shift) * 255 / top);
}

}  // namespace

void ignoreErrors()
{
    // The static initialiser runs at the first call only. Xlib keeps one handler per process, so
    // it serves every connection.
    static const bool installed = (XSetErrorHandler(ignore), true);
    (void)installed;
}

Window findTopLevel(Display* display, const char* title)
{
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    // XQueryTree lists children bottom to top, so counting down finds the topmost match.
    for (unsigned i = count; i-- > 0 && !found;) {
        XWindowAttributes a;
        char* name = nullptr;
        if (!viewable(display, children[i], &a) || !XFetchName(display, children[i], &name))
            continue;
        if (std::strcmp(name, title) == 0) found = children[i];
        XFree(name);
    }
    if (children) XFree(children);
    return found;
}

Window findSized(Display* display, Window top, int width, int height)
{
    XWindowAttributes a;
    if (!viewable(display, top, &a)) return 0;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, top, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i)
            found = findSized(display, children[i], width, height);
        if (children) XFree(children);
    }
    // Tested after the children, so that a form never hides a drawing area of the same size.
    if (!found && a.width == width && a.height == height) found = top;
    return found;
}

bool readPixel(Display* display, Window window, int x, int y, uint8_t rgb[3])
{
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return false;
    unsigned long pixel = XGetPixel(image, 0, 0);
    rgb[0] = channel(pixel, image->red_mask);
    rgb[1] = channel(pixel, image->green_mask);
    rgb[2] = channel(pixel, image->blue_mask);
    XDestroyImage(image);
    return true;
}

}  // namespace view_probe
