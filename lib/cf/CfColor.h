// Conversions between the colour forms the program meets: X colour names,
// packed 0xRRGGBB integers, float components in 0..1, XColor records and
// pixels of the default colour map. Float to integer conversions truncate.
// Names and pixels need the application's display (taken on first use);
// the other conversions need none.
#ifndef LIB_CF_CFCOLOR_H
#define LIB_CF_CFCOLOR_H

#include <X11/Xlib.h>

#include "lib/dv/misc/DvTypes.h"

//! Static colour conversions.
class CfColor {
public:
    CfColor() = delete;

    //! Parses an X colour name; false when it does not parse.
    static Boolean convertStringToXColor(const char* name, XColor& xcolor);
    //! Parses a name into a packed colour; the parse status.
    static Boolean convertStringToInt(const char* name, int& packed);
    //! Parses a name into float components; the parse status.
    static Boolean convertStringToFloats(const char* name, float& r, float& g, float& b);

    //! Each component: its 8 bits / 256.
    static void convertIntToFloats(int packed, float& r, float& g, float& b);
    //! Each component: its 8 bits x 257; flags red, green and blue.
    static void convertIntToXColor(int packed, XColor& xcolor);
    //! Each component: min(trunc(c x 256), 255), packed as 0xRRGGBB.
    static void convertFloatsToInt(float r, float g, float b, int& packed);
    //! Each component: min(trunc(c x 65536), 65535); flags red, green and blue.
    static void convertFloatsToXColor(float r, float g, float b, XColor& xcolor);
    //! Each component's high 8 bits, packed as 0xRRGGBB.
    static void convertXColorToInt(const XColor& xcolor, int& packed);
    //! Each component / 65536.
    static void convertXColorToFloats(const XColor& xcolor, float& r, float& g, float& b);

    //! Allocates the colour; on failure warns once and gives black. The
    //! allocation status.
    static Boolean convertXColorToPixel(XColor& xcolor, unsigned long& pixel);
    //! A name's pixel; a name that does not parse warns and gives black.
    static Boolean convertStringToPixel(const char* name, unsigned long& pixel);
    //! A packed colour's pixel.
    static Boolean convertIntToPixel(int packed, unsigned long& pixel);
    //! Float components' pixel.
    static Boolean convertFloatsToPixel(float r, float g, float b, unsigned long& pixel);
    //! Allocates background and the foreground Motif derives from it; black
    //! background and white foreground where allocation fails. The status
    //! of the last allocation.
    static Boolean convertXColorToBackgroundAndForeground(XColor& background,
                                                          unsigned long& backgroundPixel,
                                                          unsigned long& foregroundPixel);

    //! Posts the warning "cfOutOfColors", once per process.
    static void postOutOfColorsError();

private:
    //! Takes the display and its default colour map on first use.
    static void initDisplay();

    static Display* _display;      //!< the application's display, once known
    static Colormap _colormap;     //!< default colour map of its default screen
    static Boolean colorWarningPosted;  //!< "cfOutOfColors" already shown
};

#endif
