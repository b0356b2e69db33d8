/*
 * Draws the movie view's cursors as bitmaps in memory and turns them into X cursors. The shape
 * helpers fill a Bits, make uploads a shape and its mask as two pixmaps, and create combines them
 * in red and white. Each mask is slightly larger than its shape, which leaves a white rim that
 * keeps the red visible on any picture. The caller pairs create with destroy on the same display.
 */
#include "kinetrope/view/MovieCursors.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

constexpr int kSize = 24;
constexpr int kRowBytes = kSize / 8;
constexpr int kHot = 12;

// A 24 x 24 bitmap in the byte order of X bitmap data (low bit leftmost).
struct Bits {
    unsigned char data[kRowBytes * kSize];
    Bits() { std::memset(data, 0, sizeof data); }
    void set(int x, int y)
    {
        // Pixels outside the bitmap are ignored, so the shapes need no clipping of their own. The
        // pixel x = 10, y = 2 is bit 2 of byte 2 * 3 + 1 = 7.
        if (x >= 0 && x < kSize && y >= 0 && y < kSize) data[y * kRowBytes + x / 8] |= 1 << (x % 8);
    }
    void clear(int x, int y)
    {
        if (x >= 0 && x < kSize && y >= 0 && y < kSize)
            data[y * kRowBytes + x / 8] &= ~(1 << (x % 8));
    }
};

// A right-pointing triangle over columns left..right, grown by `grow`.
Bits triangle(int grow)
{
    Bits b;
    const int left = 6 - grow, right = 19 + grow, half = 7 + grow;
    for (int x = left; x <= right; ++x) {
        // The half height shrinks from the left edge to nothing at the tip. Ungrown, column 6
        // reaches 7 rows either way (5 to 19), column 12 reaches 7 * 7 / 13 = 3 (9 to 15), and
        // column 19 is the single row 12.
        int reach = half * (right - x) / (right - left);
        for (int y = kHot - reach; y <= kHot + reach; ++y) b.set(x, y);
    }
    return b;
}

Bits square(int side)
{
    Bits b;
    // A side of 14 covers 5 to 18 and a side of 16 covers 4 to 19, so the larger one surrounds the
    // smaller by one pixel.
    int first = kHot - side / 2;
    for (int y = first; y < first + side; ++y) {
        for (int x = first; x < first + side; ++x) b.set(x, y);
    }
    return b;
}

Bits disc(double diameter)
{
    Bits b;
    double r = diameter / 2.0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Distances are measured from pixel centres to the corner between pixels 11 and 12,
            // which makes the disc symmetric in an even-sized bitmap.
            double dx = x + 0.5 - kHot, dy = y + 0.5 - kHot;
            if (dx * dx + dy * dy <= r * r) b.set(x, y);
        }
    }
    return b;
}

// The wheel with its finger hole at step eighths of a turn clockwise from the top.
Bits wheel(int step)
{
    Bits b = disc(21);
    double angle = step * M_PI / 4.0;
    // Rows count downwards, hence the minus before the cosine. Step 0 puts the hole at (12, 5),
    // the top; step 2 puts it at (19, 12), the right.
    double cx = kHot + 7.0 * std::sin(angle), cy = kHot - 7.0 * std::cos(angle);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            if (dx * dx + dy * dy <= 2.5 * 2.5) b.clear(x, y);
        }
    }
    return b;
}

XColor colour(Display* display, int screen, const char* name, bool foreground)
{
    XColor c{}, exact{};
    Colormap map = DefaultColormap(display, screen);
    if (!XAllocNamedColor(display, map, name, &c, &exact)) {
        c.pixel = foreground ? BlackPixel(display, screen) : WhitePixel(display, screen);
        // Black or white stands in when the named colour cannot be allocated. The query is needed
        // because XCreatePixmapCursor takes the red, green and blue values, not the pixel.
        XQueryColor(display, map, &c);
    }
    return c;
}

Cursor make(Display* display, Window root, const Bits& shape, const Bits& mask, XColor& fg,
            XColor& bg)
{
    Pixmap s = XCreateBitmapFromData(display, root, reinterpret_cast<const char*>(shape.data),
                                     kSize, kSize);
    Pixmap m = XCreateBitmapFromData(display, root, reinterpret_cast<const char*>(mask.data),
                                     kSize, kSize);
    Cursor c = XCreatePixmapCursor(display, s, m, &fg, &bg, kHot, kHot);
    // The cursor does not depend on the pixmaps once it is created, so they can go at once.
    XFreePixmap(display, s);
    XFreePixmap(display, m);
    return c;
}

}  // namespace

void MovieCursors::create(Display* display, int screen)
{
    Window root = RootWindow(display, screen);
    XColor fg = colour(display, screen, "red", true);
    XColor bg = colour(display, screen, "white", false);
    idle = make(display, root, triangle(0), triangle(1), fg, bg);
    playing = make(display, root, square(14), square(16), fg, bg);
    // One mask serves all jog frames. It has no hole, so the finger hole shows white instead of
    // the picture behind it.
    Bits wheelMask = disc(23);
    for (int i = 0; i < kJogFrames; ++i) jog[i] = make(display, root, wheel(i), wheelMask, fg, bg);
}

void MovieCursors::destroy(Display* display)
{
    // Each handle is reset to None after it is freed, so a second call frees nothing twice.
    for (Cursor* c : {&idle, &playing}) {
        if (*c != None) XFreeCursor(display, *c);
        *c = None;
    }
    for (Cursor& c : jog) {
        if (c != None) XFreeCursor(display, c);
        c = None;
    }
}
