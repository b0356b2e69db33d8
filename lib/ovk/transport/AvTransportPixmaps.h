// Pixmaps of the transport buttons: XPM images drawn with a button's
// colours, their black-and-white fallback, and stippled copies.
#ifndef LIB_OVK_TRANSPORT_AVTRANSPORTPIXMAPS_H
#define LIB_OVK_TRANSPORT_AVTRANSPORTPIXMAPS_H

#include <X11/Intrinsic.h>

#include <string>
#include <vector>

//! The colours the symbols of an image take.
struct AvSymbolColors {
    Pixel background;     //!< "background"
    Pixel foreground;     //!< "foreground"
    Pixel topShadow;      //!< "topShadowColor"
    Pixel bottomShadow;   //!< "bottomShadowColor"
};

//! The image as a pixmap for w (its colormap, depth and visual; colour
//! closeness from "xpmColorCloseness"). When the colours cannot be had the
//! image is made black and white and tried again; XmUNSPECIFIED_PIXMAP when
//! no pixmap results.
Pixmap avCreatePixmapWithBG(Widget w, std::vector<std::string> xpm, const AvSymbolColors& colors);

//! Turns every "#RRGGBB" colour of the image's colour lines into "FFFFFF"
//! (at least 0x757576) or "000000".
void avMonochromeXpmInPlace(std::vector<std::string>& xpm);

//! A copy of pixmap (width x height, of depth) with every even row and
//! every even column drawn in color; the caller frees it.
Pixmap avClonePixmapAndStippleIt(Display* display, Pixmap pixmap, unsigned width,
                                 unsigned height, unsigned depth, Pixel color);

#endif
