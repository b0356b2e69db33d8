/*
 * Converts colours between their forms, using the application's display and its default colour map
 * to parse names and allocate pixels. Name conversions parse into an XColor first, and the
 * conversions to a single pixel end in convertXColorToPixel, whose fallback is black. The display
 * and colour map are static and shared by all calls; initDisplay must have run before they are
 * used, which the name and pixel conversions see to themselves.
 */
#include "lib/cf/CfColor.h"

#include <Xm/Xm.h>

#include <algorithm>

#include "Vk/VkApp.h"
#include "Vk/VkWarningDialog.h"
#include "lib/dg/misc/RCSId.h"
#include "platform/base/FatalAssert.h"

RCSID("$Id: CfColor.cpp,v 1.1 $");

Display* CfColor::_display = nullptr;
Colormap CfColor::_colormap = 0;
Boolean CfColor::colorWarningPosted = false;

namespace {

// Motif's colour calculation, fetched on first use.
XmColorProc colorProc = nullptr;

constexpr char allComponents = DoRed | DoGreen | DoBlue;

// Scaling by 256 takes 0.5 to 128, but 1.0 would give 256, which needs a ninth bit and would spill
// into the next packed component, hence the limit of 255.
inline int to8(float c)
{
    return std::min(int(c * 256.0f), 255);
}

// Here 1.0 scales to 65536, which would wrap to 0 in an unsigned short, so the limit is applied
// before the cast.
inline unsigned short to16(float c)
{
    return static_cast<unsigned short>(std::min(long(c * 65536.0f), 65535L));
}

// The limits in to8 and to16 bound only the top, so negative components have to be stopped here;
// NaN fails these comparisons as well.
void checkRange(float r, float g, float b)
{
    FATAL_ASSERT(r >= 0.0);
    FATAL_ASSERT(r <= 1.0);
    FATAL_ASSERT(g >= 0.0);
    FATAL_ASSERT(g <= 1.0);
    FATAL_ASSERT(b >= 0.0);
    FATAL_ASSERT(b <= 1.0);
}

}  // namespace

void CfColor::initDisplay()
{
    // A display that is set marks the work as done; until then theApplication must exist.
    if (_display) return;
    FATAL_ASSERT(theApplication);
    _display = theApplication->display();
    _colormap = DefaultColormap(_display, DefaultScreen(_display));
}

Boolean CfColor::convertStringToXColor(const char* name, XColor& xcolor)
{
    initDisplay();
    // A null name gives false without reaching Xlib. The display is set by then even on failure,
    // and convertStringToPixel relies on that for its black fallback.
    return name && XParseColor(_display, _colormap, name, &xcolor);
}

Boolean CfColor::convertStringToInt(const char* name, int& packed)
{
    XColor xcolor;
    if (!convertStringToXColor(name, xcolor)) return false;
    convertXColorToInt(xcolor, packed);
    return true;
}

Boolean CfColor::convertStringToFloats(const char* name, float& r, float& g, float& b)
{
    XColor xcolor;
    if (!convertStringToXColor(name, xcolor)) return false;
    convertXColorToFloats(xcolor, r, g, b);
    return true;
}

void CfColor::convertIntToFloats(int packed, float& r, float& g, float& b)
{
    // Dividing by 256 is exact in a float and undoes the scaling in to8, so packed values survive
    // the round trip: 0xFF becomes 0.99609375 and packs to 255 again.
    r = float((packed >> 16) & 0xFF) / 256.0f;
    g = float((packed >> 8) & 0xFF) / 256.0f;
    b = float(packed & 0xFF) / 256.0f;
}

void CfColor::convertIntToXColor(int packed, XColor& xcolor)
{
    // Multiplying by 257 repeats the byte in both halves: 0x80 becomes 0x8080 and 0xFF reaches the
    // full 0xFFFF. The high byte is the original one, which convertXColorToInt takes back.
    xcolor.red = static_cast<unsigned short>(((packed >> 16) & 0xFF) * 257);
    xcolor.green = static_cast<unsigned short>(((packed >> 8) & 0xFF) * 257);
    xcolor.blue = static_cast<unsigned short>((packed & 0xFF) * 257);
    xcolor.flags = allComponents;
}

void CfColor::convertFloatsToInt(float r, float g, float b, int& packed)
{
    checkRange(r, g, b);
    packed = (to8(r) << 16) | (to8(g) << 8) | to8(b);
}

void CfColor::convertFloatsToXColor(float r, float g, float b, XColor& xcolor)
{
    checkRange(r, g, b);
    xcolor.red = to16(r);
    xcolor.green = to16(g);
    xcolor.blue = to16(b);
    xcolor.flags = allComponents;
}

void CfColor::convertXColorToInt(const XColor& xcolor, int& packed)
{
    packed = ((xcolor.red >> 8) << 16) | ((xcolor.green >> 8) << 8) | (xcolor.blue >> 8);
}

void CfColor::convertXColorToFloats(const XColor& xcolor, float& r, float& g, float& b)
{
    r = float(xcolor.red) / 65536.0f;
    g = float(xcolor.green) / 65536.0f;
    b = float(xcolor.blue) / 65536.0f;
}

Boolean CfColor::convertXColorToPixel(XColor& xcolor, unsigned long& pixel)
{
    initDisplay();
    // XAllocColor writes the colour it actually obtained back into xcolor, so the caller's record
    // can change.
    if (XAllocColor(_display, _colormap, &xcolor)) {
        pixel = xcolor.pixel;
        return true;
    }
    postOutOfColorsError();
    pixel = BlackPixel(_display, DefaultScreen(_display));
    return false;
}

Boolean CfColor::convertStringToPixel(const char* name, unsigned long& pixel)
{
    XColor xcolor;
    if (!convertStringToXColor(name, xcolor)) {
        postOutOfColorsError();
        pixel = BlackPixel(_display, DefaultScreen(_display));
        return false;
    }
    return convertXColorToPixel(xcolor, pixel);
}

Boolean CfColor::convertIntToPixel(int packed, unsigned long& pixel)
{
    XColor xcolor;
    convertIntToXColor(packed, xcolor);
    return convertXColorToPixel(xcolor, pixel);
}

Boolean CfColor::convertFloatsToPixel(float r, float g, float b, unsigned long& pixel)
{
    XColor xcolor;
    convertFloatsToXColor(r, g, b, xcolor);
    return convertXColorToPixel(xcolor, pixel);
}

Boolean CfColor::convertXColorToBackgroundAndForeground(XColor& background, unsigned long& backgroundPixel,
                                                        unsigned long& foregroundPixel)
{
    initDisplay();
    const int screen = DefaultScreen(_display);
    if (!XAllocColor(_display, _colormap, &background)) {
        postOutOfColorsError();
        backgroundPixel = BlackPixel(_display, screen);
        foregroundPixel = WhitePixel(_display, screen);
        return false;
    }
    backgroundPixel = background.pixel;
    if (!colorProc) colorProc = XmGetColorCalculation();
    XColor foreground, select, topShadow, bottomShadow;
    // Motif works from the background as it was allocated and fills in four colours, of which only
    // the foreground is used.
    colorProc(&background, &foreground, &select, &topShadow, &bottomShadow);
    foreground.flags = allComponents;
    if (XAllocColor(_display, _colormap, &foreground)) {
        foregroundPixel = foreground.pixel;
        return true;
    }
    postOutOfColorsError();
    // The background stays allocated here and its pixel is valid, so a false result does not mean
    // that both pixels are fallbacks.
    foregroundPixel = WhitePixel(_display, screen);
    return false;
}

void CfColor::postOutOfColorsError()
{
    if (colorWarningPosted) return;
    // Set before posting, so a call made while the dialog is being posted returns at once. Failed
    // allocations and unparsable names share this single warning.
    colorWarningPosted = true;
    getTheWarningDialog()->post("cfOutOfColors");
}
