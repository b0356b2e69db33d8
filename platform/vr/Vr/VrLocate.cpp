/*
 * Works out the highlight colour for a background and fetches stipple pixmaps through Motif's
 * image cache. Colours are remembered for the life of the process, so a repeated request needs no
 * new allocation.
 */
#include "Vr/VrLocate.h"

#include <map>
#include <tuple>

namespace {
// Moves a channel three tenths of the way to full: 0 becomes 19660, 65535 stays as it is.
unsigned short lighten(unsigned short c) { return static_cast<unsigned short>(c + (65535 - c) * 3 / 10); }
}  // namespace

Pixel VrGetLocatePixel(Widget w, Pixel background)
{
    if (!w) return background;
    // A gadget has no colormap of its own, so its parent's is read instead.
    Widget holder = XtIsWidget(w) ? w : XtParent(w);
    Colormap cmap = 0;
    XtVaGetValues(holder, XmNcolormap, &cmap, nullptr);
    Display* dpy = XtDisplay(holder);
    // One allocation per colormap and background for the whole process.
    static std::map<std::tuple<Display*, Colormap, Pixel>, Pixel>* cache =
        new std::map<std::tuple<Display*, Colormap, Pixel>, Pixel>;
    auto key = std::make_tuple(dpy, cmap, background);
    auto it = cache->find(key);
    if (it != cache->end()) return it->second;
    XColor c;
    c.pixel = background;
    XQueryColor(dpy, cmap, &c);
    c.red = lighten(c.red);
    c.green = lighten(c.green);
    c.blue = lighten(c.blue);
    c.flags = DoRed | DoGreen | DoBlue;
    // A failed allocation is cached as the background, so it is not tried again.
    Pixel result = XAllocColor(dpy, cmap, &c) ? c.pixel : background;
    (*cache)[key] = result;
    return result;
}

Pixmap VrGetStipplePixmap(Screen* screen, const char* name, Pixel foreground, Pixel background,
                          int depth)
{
    if (!screen || !name) return XmUNSPECIFIED_PIXMAP;
    return XmGetPixmapByDepth(screen, const_cast<char*>(name), foreground, background, depth);
}
