/*
 * Builds X pixmaps from XPM text for a widget and makes stippled copies of finished pixmaps.
 * avCreatePixmapWithBG gathers visual, colormap, depth and symbol colours from the widget and
 * hands the text to the Xpm library through createPixmap. If the colours cannot be allocated, it
 * rewrites its own copy of the text with avMonochromeXpmInPlace and tries once more.
 * avClonePixmapAndStippleIt works on its own. No state is kept between calls, and both creators
 * answer XmUNSPECIFIED_PIXMAP when they have no pixmap to give.
 */
#include "lib/ovk/transport/AvTransportPixmaps.h"

#include <X11/xpm.h>
#include <Xm/Xm.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "Vk/VkResource.h"

namespace {

// The visual of the nearest shell, else the screen's default.
Visual* visualOf(Widget w)
{
    for (Widget p = w; p; p = XtParent(p)) {
        if (XtIsShell(p)) {
            Visual* visual = nullptr;
            XtVaGetValues(p, XmNvisual, &visual, nullptr);
            if (visual) return visual;
            break;
        }
    }
    return DefaultVisualOfScreen(XtScreenOfObject(w));
}

int createPixmap(Widget holder, Drawable drawable, std::vector<std::string>& xpm,
                 XpmAttributes& attributes, Pixmap* pixmap)
{
    // Xpm wants an array of char pointers, and these point into the strings themselves. They are
    // collected anew on each call because rewriting a line may move its storage.
    std::vector<char*> lines;
    for (std::string& line : xpm) lines.push_back(&line[0]);
    return XpmCreatePixmapFromData(XtDisplay(holder), drawable, lines.data(), pixmap, nullptr,
                                   &attributes);
}

// Where the pixmap is made: the button's window, else the panel's, else
// the root window.
Drawable drawableFor(Widget holder)
{
    if (XtIsRealized(holder)) return XtWindow(holder);
    for (Widget p = XtParent(holder); p; p = XtParent(p)) {
        if (XtIsRealized(p)) return XtWindow(p);
    }
    return RootWindowOfScreen(XtScreen(holder));
}

}  // namespace

Pixmap avCreatePixmapWithBG(Widget w, std::vector<std::string> xpm, const AvSymbolColors& colors)
{
    // A gadget has no window, colormap or depth of its own, so its parent widget supplies them.
    Widget holder = XtIsWidget(w) ? w : XtParent(w);
    XpmColorSymbol symbols[4] = {
        {const_cast<char*>("background"), nullptr, colors.background},
        {const_cast<char*>("foreground"), nullptr, colors.foreground},
        {const_cast<char*>("topShadowColor"), nullptr, colors.topShadow},
        {const_cast<char*>("bottomShadowColor"), nullptr, colors.bottomShadow},
    };
    XpmAttributes attributes{};
    // Xpm reads only the fields named in this mask; the others are ignored.
    attributes.valuemask = XpmVisual | XpmColormap | XpmDepth | XpmColorSymbols | XpmCloseness;
    attributes.visual = visualOf(holder);
    XtVaGetValues(holder, XmNcolormap, &attributes.colormap, XmNdepth, &attributes.depth,
                  nullptr);
    attributes.colorsymbols = symbols;
    attributes.numsymbols = 4;
    attributes.closeness = static_cast<unsigned int>(reinterpret_cast<long>(
        VkGetResource(holder, "xpmColorCloseness", "XpmColorCloseness", XmRInt, "0")));

    Pixmap pixmap = XmUNSPECIFIED_PIXMAP;
    Drawable drawable = drawableFor(holder);
    int status = createPixmap(holder, drawable, xpm, attributes, &pixmap);
    // The second attempt needs only black and white, which a full colormap can usually still
    // supply.
    if (status == XpmColorFailed) {
        avMonochromeXpmInPlace(xpm);
        status = createPixmap(holder, drawable, xpm, attributes, &pixmap);
    }
    if (status == XpmNoMemory) {
        XtWarning("Error from Xpm: Not enough memory to create pixmap");
    }
    // Xpm's failure codes are negative. A positive status means that some colour was replaced, and
    // that pixmap is still used.
    if (status < 0 || !pixmap) return XmUNSPECIFIED_PIXMAP;
    return pixmap;
}

void avMonochromeXpmInPlace(std::vector<std::string>& xpm)
{
    if (xpm.empty()) return;
    int width = 0, height = 0, nColors = 0, charsPerPixel = 0;
    if (sscanf(xpm[0].c_str(), "%d %d %d %d", &width, &height, &nColors, &charsPerPixel) != 4) {
        return;
    }
    for (int i = 1; i <= nColors && i < static_cast<int>(xpm.size()); ++i) {
        std::string& line = xpm[static_cast<size_t>(i)];
        // The search starts behind the pixel code, since '#' may itself be a code character. Lines
        // without a '#' colour, such as "None", stay as they are.
        size_t hash = line.find('#', static_cast<size_t>(charsPerPixel));
        if (hash == std::string::npos) continue;
        size_t end = hash + 1;
        while (end < line.size() && isxdigit(static_cast<unsigned char>(line[end]))) ++end;
        if (end == hash + 1) continue;
        unsigned long value = strtoul(line.substr(hash + 1, end - hash - 1).c_str(), nullptr, 16);
        // The digits are compared as one number: "#757575" becomes "#000000" and "#757576" becomes
        // "#FFFFFF".
        line.replace(hash + 1, end - hash - 1, value >= 0x757576 ? "FFFFFF" : "000000");
    }
}

Pixmap avClonePixmapAndStippleIt(Display* display, Pixmap pixmap, unsigned width,
                                 unsigned height, unsigned depth, Pixel color)
{
    if (!pixmap || pixmap == XmUNSPECIFIED_PIXMAP) return XmUNSPECIFIED_PIXMAP;
    // depth must be the depth of pixmap, because XCopyArea refuses to copy between different
    // depths.
    Pixmap copy = XCreatePixmap(display, pixmap, width, height, depth);
    GC gc = XCreateGC(display, copy, 0, nullptr);
    XCopyArea(display, pixmap, copy, gc, 0, 0, width, height, 0, 0);
    XSetForeground(display, gc, color);
    // Together the two loops leave only pixels with odd x and odd y: in a 4 x 4 image, 4 of 16
    // keep their colour.
    for (unsigned y = 0; y < height; y += 2) {
        XDrawLine(display, copy, gc, 0, static_cast<int>(y), static_cast<int>(width) - 1,
                  static_cast<int>(y));
    }
    for (unsigned x = 0; x < width; x += 2) {
        XDrawLine(display, copy, gc, static_cast<int>(x), 0, static_cast<int>(x),
                  static_cast<int>(height) - 1);
    }
    XFreeGC(display, gc);
    return copy;
}
