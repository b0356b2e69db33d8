/*
 * Draws a logo centred in a panel, in colour on a TrueColor visual where possible and otherwise as
 * a two-colour bitmap. The first logo built with a parent chooses the visual and creates the
 * pixmap and mask, which later logos share through static members. In colour mode each panel then
 * gets that visual and a background close to its parent's. Resizing rebuilds the graphics context
 * and asks for a redraw, and redrawing copies the pixmap through it.
 */
#include "lib/ovk/logo/OvkVrlLogo.h"

#include <X11/Xutil.h>
#include <X11/xpm.h>
#include <Xm/Xm.h>

#include <algorithm>
#include <vector>

#include "Vk/VkApp.h"
#include "Vr/VrLocate.h"
#include "lib/ovk/logo/OvkVrlLogoImages.h"

// Shared by all logos and valid once this is True. resetVisualChoice clears it, so the next logo
// built with a parent chooses again.
Boolean OvkVrlLogo::_calculatedVisual = False;
Boolean OvkVrlLogo::_forceBitmap = False;
Boolean OvkVrlLogo::_trueColor = False;
Visual* OvkVrlLogo::_visual = nullptr;
Colormap OvkVrlLogo::_colormap = 0;
int OvkVrlLogo::_depth = 0;
Pixmap OvkVrlLogo::_pixmap = 0;
Pixmap OvkVrlLogo::_mask = 0;
unsigned OvkVrlLogo::_pixmapWidth = 0;
unsigned OvkVrlLogo::_pixmapHeight = 0;

OvkVrlLogo::OvkVrlLogo(const char* name, Widget parent)
    : OvkVrlLogoUI(name, parent), _gc(nullptr), _width(0), _height(0)
{
    if (!_calculatedVisual) chooseVisual(parent, _baseWidget);
    // The bitmap fallback keeps the panel's own visual and colours, so there is nothing to match.
    if (_trueColor) matchBackground(parent);
}

OvkVrlLogo::OvkVrlLogo(const char* name) : OvkVrlLogoUI(name), _gc(nullptr), _width(0), _height(0) {}

OvkVrlLogo::~OvkVrlLogo()
{
    // The display comes from the application, as the base widget may already be gone.
    if (_gc) XFreeGC(theApplication->display(), _gc);
}

const char* OvkVrlLogo::className() { return "OvkVrlLogo"; }

int OvkVrlLogo::chooseDepth(const std::vector<int>& trueColorDepths)
{
    if (trueColorDepths.empty()) return 0;
    int depth = *std::max_element(trueColorDepths.begin(), trueColorDepths.end());
    // Above 24 the smallest depth that is still at least 24 wins: 8, 24 and 32 give 24, while 16
    // and 32 give 32.
    if (depth > 24) {
        for (int d : trueColorDepths) {
            if (d >= 24 && d < depth) depth = d;
        }
    }
    // Zero means "use the bitmap"; depths below 8 count as unusable.
    return depth < 8 ? 0 : depth;
}

void OvkVrlLogo::resetVisualChoice(Boolean forceBitmap)
{
    if (_calculatedVisual && theApplication) {
        Display* dpy = theApplication->display();
        if (_pixmap) XFreePixmap(dpy, _pixmap);
        if (_mask) XFreePixmap(dpy, _mask);
        // Zero in bitmap mode, where no colormap was created.
        if (_colormap) XFreeColormap(dpy, _colormap);
    }
    _calculatedVisual = False;
    _forceBitmap = forceBitmap;
    _trueColor = False;
    _visual = nullptr;
    _colormap = 0;
    _pixmap = _mask = 0;
}

void OvkVrlLogo::chooseVisual(Widget parent, Widget panel)
{
    Display* dpy = XtDisplay(parent);
    Screen* screen = XtScreen(parent);
    Window root = RootWindowOfScreen(screen);
    XVisualInfo wanted{};
    wanted.screen = XScreenNumberOfScreen(screen);
    wanted.c_class = TrueColor;
    int n = 0;
    XVisualInfo* found = XGetVisualInfo(dpy, VisualScreenMask | VisualClassMask, &wanted, &n);
    std::vector<int> depths;
    for (int i = 0; i < n; ++i) depths.push_back(found[i].depth);
    if (found) XFree(found);

    _trueColor = False;
    int depth = _forceBitmap ? 0 : chooseDepth(depths);
    XVisualInfo match;
    if (depth && XMatchVisualInfo(dpy, wanted.screen, depth, TrueColor, &match)) {
        _visual = match.visual;
        _depth = depth;
        _colormap = XCreateColormap(dpy, root, _visual, AllocNone);
        XpmAttributes attributes{};
        attributes.valuemask = XpmVisual | XpmColormap | XpmDepth;
        attributes.visual = _visual;
        attributes.colormap = _colormap;
        // Pixmap, colormap and visual must agree in depth, since XCopyArea later needs the same
        // depth in pixmap and window.
        attributes.depth = static_cast<unsigned>(_depth);
        int status = XpmCreatePixmapFromData(dpy, root, const_cast<char**>(ovkLogoXpm), &_pixmap,
                                             &_mask, &attributes);
        if (status == XpmSuccess) {
            _trueColor = True;
            _pixmapWidth = attributes.width;
            _pixmapHeight = attributes.height;
        } else {
            // A failed attempt gives back whatever was created, then falls through to the bitmap
            // below.
            if (_pixmap) XFreePixmap(dpy, _pixmap);
            if (_mask) XFreePixmap(dpy, _mask);
            _pixmap = _mask = 0;
            XFreeColormap(dpy, _colormap);
        }
        XpmFreeAttributes(&attributes);
    }
    if (!_trueColor) {
        _visual = nullptr;
        _colormap = 0;
        Pixel foreground = 0, background = 0;
        Cardinal panelDepth = 0;
        XtVaGetValues(panel, XmNforeground, &foreground, XmNbackground, &background, XmNdepth,
                      &panelDepth, nullptr);
        // The bitmap is expanded to the panel's own depth and colours, so it can be copied there
        // directly.
        _depth = static_cast<int>(panelDepth);
        char* bits = reinterpret_cast<char*>(const_cast<unsigned char*>(ovkLogoBits));
        _pixmap = XCreatePixmapFromBitmapData(dpy, root, bits, kOvkLogoSize, kOvkLogoSize, foreground,
                                              background, panelDepth);
        _mask = XCreateBitmapFromData(dpy, root, bits, kOvkLogoSize, kOvkLogoSize);
        _pixmapWidth = _pixmapHeight = kOvkLogoSize;
    }
    _calculatedVisual = True;
}

unsigned short OvkVrlLogo::complementingColorComponent(unsigned short wanted, unsigned short got)
{
    // Mirrors got around wanted: for 32768 wanted and 32000 got the result is 33536, and the two
    // average 32768. Results outside 0 to 65535 are clamped, so near the ends the average can be
    // off.
    long value = 2L * wanted - got;
    return static_cast<unsigned short>(std::clamp(value, 0L, 65535L));
}

void OvkVrlLogo::matchBackground(Widget parent)
{
    Display* dpy = XtDisplay(parent);
    Pixel parentBackground = 0;
    Colormap parentColormap = 0;
    XtVaGetValues(parent, XmNbackground, &parentBackground, XmNcolormap, &parentColormap, nullptr);
    XColor requested{};
    requested.pixel = parentBackground;
    // Pixel values mean nothing in another colormap, so the parent's background is turned into
    // red, green and blue and allocated anew in the logo's.
    XQueryColor(dpy, parentColormap, &requested);
    requested.flags = DoRed | DoGreen | DoBlue;
    XColor allocated = requested;
    if (!XAllocColor(dpy, _colormap, &allocated)) allocated.pixel = 0;
    // Visual, colormap and depth belong together and are fixed when the window is created, so this
    // has to happen before the panel is realized.
    XtVaSetValues(_baseWidget, XmNvisual, _visual, XmNcolormap, _colormap, XmNdepth, _depth,
                  XmNbackground, allocated.pixel, nullptr);
    if (allocated.red == requested.red && allocated.green == requested.green &&
        allocated.blue == requested.blue) {
        return;
    }
    // Half the pixels in a colour as far on the other side of the wanted
    // one: together they look like the parent's background.
    XColor complement{};
    complement.red = complementingColorComponent(requested.red, allocated.red);
    complement.green = complementingColorComponent(requested.green, allocated.green);
    complement.blue = complementingColorComponent(requested.blue, allocated.blue);
    complement.flags = DoRed | DoGreen | DoBlue;
    // If both colours land on the same pixel, a pattern would look no different from the plain
    // background.
    if (XAllocColor(dpy, _colormap, &complement) && complement.pixel != allocated.pixel) {
        Pixmap stipple = VrGetStipplePixmap(XtScreen(parent), "50_foreground", complement.pixel,
                                            allocated.pixel, _depth);
        if (stipple != XmUNSPECIFIED_PIXMAP) XtVaSetValues(_baseWidget, XmNbackgroundPixmap, stipple, nullptr);
    }
}

void OvkVrlLogo::makeGC()
{
    Display* dpy = XtDisplay(_baseWidget);
    if (_gc) XFreeGC(dpy, _gc);
    // Made for the pixmap, so it fits drawables of that depth.
    _gc = XCreateGC(dpy, _pixmap, 0, nullptr);
    XSetClipMask(dpy, _gc, _mask);
    // The mask must sit where redrawLogo puts the pixmap, so both use the same formula, and a new
    // size needs a new context. A 200 wide panel and a 64 wide pixmap give 68. The casts to int
    // allow negative offsets: a 40 wide panel gives -12, which crops both sides equally.
    XSetClipOrigin(dpy, _gc, (static_cast<int>(_width) - static_cast<int>(_pixmapWidth)) / 2,
                   (static_cast<int>(_height) - static_cast<int>(_pixmapHeight)) / 2);
}

void OvkVrlLogo::resizeLogo(Widget, XtPointer)
{
    Dimension width = 0, height = 0;
    XtVaGetValues(_baseWidget, XmNwidth, &width, XmNheight, &height, nullptr);
    _width = width;
    _height = height;
    makeGC();
    if (XtIsRealized(_baseWidget)) {
        // Zero width and height mean the whole window, and True requests Expose events, so the
        // drawing is left to the redraw.
        XClearArea(XtDisplay(_baseWidget), XtWindow(_baseWidget), 0, 0, 0, 0, True);
    }
}

void OvkVrlLogo::redrawLogo(Widget, XtPointer)
{
    if (!_pixmap || !XtIsRealized(_baseWidget)) return;
    // A panel never resized after it was made has no context yet.
    if (!_gc) {
        Dimension width = 0, height = 0;
        XtVaGetValues(_baseWidget, XmNwidth, &width, XmNheight, &height, nullptr);
        _width = width;
        _height = height;
        makeGC();
    }
    XCopyArea(XtDisplay(_baseWidget), _pixmap, XtWindow(_baseWidget), _gc, 0, 0, _pixmapWidth,
              _pixmapHeight, (static_cast<int>(_width) - static_cast<int>(_pixmapWidth)) / 2,
              (static_cast<int>(_height) - static_cast<int>(_pixmapHeight)) / 2);
}

VkComponent* OvkVrlLogo::CreateOvkVrlLogo(const char* name, Widget parent)
{
    return new OvkVrlLogo(name, parent);
}

const OvkInterfaceEntry* OvkVrlLogo::RegisterOvkVrlLogoInterface()
{
    static const OvkInterfaceEntry table[] = {{nullptr, nullptr, nullptr, {}}};
    return table;
}
