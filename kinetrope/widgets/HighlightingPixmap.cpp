/*
 * Makes an icon button's pictures by drawing one XPM image several times, each time with another
 * pixel for its "background" colour. The colours are read from the widget, the pictures are made
 * as a group, and only a complete group is set on the widget; a partial one is freed. The pixmaps
 * are server resources that the widget refers to by id, so they have to exist as long as it shows
 * them.
 */
#include "kinetrope/widgets/HighlightingPixmap.h"

#include <X11/xpm.h>
#include <Xm/Xm.h>

#include <cstring>
#include <initializer_list>

#include "Vr/VrLocate.h"

namespace {
const char kLocateSelectPixmap[] = "locateSelectPixmap";

// True when every picture was made; otherwise the ones made are freed.
bool allMade(Display* display, std::initializer_list<Pixmap> pixmaps)
{
    bool all = true;
    for (Pixmap p : pixmaps) all = all && p != None;
    if (!all) {
        for (Pixmap p : pixmaps) {
            if (p != None) XFreePixmap(display, p);
        }
    }
    return all;
}
}  // namespace

Pixmap VkCreatePixmapWithBG(Widget w, const char* const* xpmData, Pixel background)
{
    Display* display = XtDisplay(w);
    int screen = DefaultScreen(display);
    XpmColorSymbol symbol;
    symbol.name = const_cast<char*>("background");
    // With a null value Xpm matches the symbol by its name and uses the given pixel.
    symbol.value = nullptr;
    symbol.pixel = background;
    XpmAttributes attributes;
    std::memset(&attributes, 0, sizeof attributes);
    // Xpm reads only the fields named in this mask. Visual, colormap and depth are all the
    // screen's defaults, so they agree with one another.
    attributes.valuemask = XpmVisual | XpmColormap | XpmDepth | XpmColorSymbols;
    attributes.visual = DefaultVisual(display, screen);
    attributes.colormap = DefaultColormap(display, screen);
    attributes.depth = static_cast<unsigned>(DefaultDepth(display, screen));
    attributes.colorsymbols = &symbol;
    attributes.numsymbols = 1;
    Widget parent = XtParent(w) ? XtParent(w) : w;
    Pixmap pixmap = None;
    int status =
        XpmCreatePixmapFromData(display, RootWindowOfScreen(XtScreen(parent)),
                                const_cast<char**>(xpmData), &pixmap, nullptr, &attributes);
    // Frees what Xpm allocated inside the attributes, not the pixmap, which belongs to the caller.
    XpmFreeAttributes(&attributes);
    return status == XpmSuccess ? pixmap : None;
}

void VkSetHighlightingPixmap(Widget w, const char* const* xpmData, const char* kind)
{
    Pixel background = 0;
    XtVaGetValues(w, XmNbackground, &background, nullptr);
    // Xt leaves the variable untouched when the widget has no such resource.
    Pixel arm = background;  // widgets without an arm colour keep this
    XtVaGetValues(w, XmNarmColor, &arm, nullptr);
    Pixel locate = VrGetLocatePixel(w, background);
    if (!kind || std::strcmp(kind, XmNlabelPixmap) == 0) {
        Pixmap onBackground = VkCreatePixmapWithBG(w, xpmData, background);
        Pixmap onArm = VkCreatePixmapWithBG(w, xpmData, arm);
        Pixmap onLocate = VkCreatePixmapWithBG(w, xpmData, locate);
        // All or nothing: if one picture is missing the others are freed and the widget keeps its
        // old ones.
        if (!allMade(XtDisplay(w), {onBackground, onArm, onLocate})) return;
        // The plain picture serves both as label and as locate-arm picture, so three pixmaps fill
        // four resources.
        XtVaSetValues(w, XmNarmPixmap, onArm, XmNlocatePixmap, onLocate, XmNlocateArmPixmap,
                      onBackground, XmNpixmapLocateHighlight, True, XmNlabelPixmap, onBackground,
                      nullptr);
    } else if (std::strcmp(kind, XmNselectPixmap) == 0) {
        Pixmap onBackground = VkCreatePixmapWithBG(w, xpmData, background);
        Pixmap onLocate = VkCreatePixmapWithBG(w, xpmData, locate);
        if (!allMade(XtDisplay(w), {onBackground, onLocate})) return;
        XtVaSetValues(w, kLocateSelectPixmap, onLocate, XmNpixmapLocateHighlight, True,
                      XmNselectPixmap, onBackground, nullptr);
    }
}
