/*
 * Drives an X display for tests: it finds windows by title, copies their pixels into packed RGB
 * images, searches those for a known picture, and sends pointer and key events through XTest. The
 * await methods repeat such a look through waitFor until it succeeds or time runs out. Callers
 * give positions relative to a window, and pointerTo adds the window's place on the root. Input is
 * followed by sync(), so the server has processed it on return, though the program that receives
 * it may not have reacted yet. Frames from readRgbFrame have the layout of grab's images, so the
 * two compare byte for byte.
 */
#include "ScreenDriver.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "PlayerProcess.h"

uint32_t ScreenImage::at(int x, int y) const
{
    // Bytes 255, 128, 0 give 0xFF8000. Nothing checks x and y, so they must lie inside the image.
    const uint8_t* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

PixelBox boxOfPixels(const ScreenImage& image, bool (*matches)(uint32_t colour))
{
    // The minimums start past the image and the maximums before it, so the first match sets all
    // four. A single match at (5, 7) gives a box at 5, 7 of size 1 by 1.
    int x0 = image.width, y0 = image.height, x1 = -1, y1 = -1;
    long count = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (!matches(image.at(x, y))) continue;
            ++count;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    }
    PixelBox box;
    if (count > 0) box = PixelBox{x0, y0, x1 - x0 + 1, y1 - y0 + 1, count};
    return box;
}

bool ScreenImage::find(const ScreenImage& part, int* x, int* y) const
{
    if (part.width == 0 || part.width > width || part.height > height) return false;
    const size_t rowBytes = size_t(part.width) * 3;
    // Positions are tried row by row, so the topmost match wins, then the leftmost. Rows are
    // compared exactly: one differing byte rules a position out.
    for (int top = 0; top + part.height <= height; ++top) {
        for (int left = 0; left + part.width <= width; ++left) {
            bool match = true;
            for (int r = 0; r < part.height && match; ++r) {
                const uint8_t* mine = &rgb[((size_t(top) + r) * size_t(width) + size_t(left)) * 3];
                match = std::memcmp(mine, &part.rgb[size_t(r) * rowBytes], rowBytes) == 0;
            }
            if (match) {
                if (x) *x = left;
                if (y) *y = top;
                return true;
            }
        }
    }
    return false;
}

ScreenDriver::ScreenDriver()
{
    _display = XOpenDisplay(nullptr);
    if (!_display) throw std::runtime_error("no X display");
    // Windows of other processes come and go while the tree is walked.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
}

ScreenDriver::~ScreenDriver() { XCloseDisplay(_display); }

// The children come as XQueryTree orders them, bottom of the stack first, which searchNamed relies
// on. A window that has gone gives an empty list.
std::vector<Window> childWindows(Display* d, Window w)
{
    Window root = 0, parent = 0, *list = nullptr;
    unsigned count = 0;
    std::vector<Window> out;
    if (!XQueryTree(d, w, &root, &parent, &list, &count)) return out;
    out.assign(list, list + count);
    if (list) XFree(list);
    return out;
}

bool isViewable(Display* d, Window w, XWindowAttributes* a)
{
    // IsViewable also requires the window's ancestors to be mapped, so a mapped child of a hidden
    // window fails.
    return XGetWindowAttributes(d, w, a) && a->map_state == IsViewable;
}

namespace {

Window searchNamed(Display* d, Window w, const std::string& title)
{
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) {
        bool match = title == name;
        XFree(name);
        XWindowAttributes a;
        if (match && isViewable(d, w, &a)) return w;
    }
    std::vector<Window> children = childWindows(d, w);
    Window found = None;
    // Runs from the last child to the first, so of two sibling windows with one title the upper is
    // found. The test comes before the decrement takes effect in the body: three children are
    // visited as 2, 1, 0.
    for (std::size_t i = children.size(); i-- > 0 && found == None;)
        found = searchNamed(d, children[i], title);
    return found;
}

}  // namespace

Window ScreenDriver::windowNamed(const std::string& title) const
{
    return searchNamed(_display, DefaultRootWindow(_display), title);
}

Window ScreenDriver::awaitWindow(const std::string& title, int timeoutMs) const
{
    Window found = None;
    // The predicate stores each result in found, so a timeout leaves None there.
    waitFor([&] { return (found = windowNamed(title)) != None; }, timeoutMs);
    return found;
}

bool ScreenDriver::awaitGone(const std::string& title, int timeoutMs) const
{
    return waitFor([&] { return windowNamed(title) == None; }, timeoutMs);
}

ScreenRect ScreenDriver::placeOf(Window w) const
{
    ScreenRect r;
    XWindowAttributes a;
    if (!XGetWindowAttributes(_display, w, &a)) return r;
    Window child = 0;
    // The attributes' own x and y are relative to the parent, which may be a window manager's
    // frame, so the origin is translated to the root instead.
    XTranslateCoordinates(_display, w, DefaultRootWindow(_display), 0, 0, &r.x, &r.y, &child);
    r.width = a.width;
    r.height = a.height;
    return r;
}

ScreenImage ScreenDriver::grab(Window w) const
{
    ScreenImage image;
    XWindowAttributes a;
    if (!XGetWindowAttributes(_display, w, &a)) return image;
    // XGetImage fails for a window that is not viewable or lies partly off the screen; the image
    // then stays as constructed.
    XImage* x = XGetImage(_display, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
    if (!x) return image;
    image.width = a.width;
    image.height = a.height;
    image.rgb.resize(size_t(a.width) * size_t(a.height) * 3);
    // TrueColor masks, whatever the server's byte order.
    auto channel = [](unsigned long pixel, unsigned long mask) {
        // Moves the mask down to bit 0, then scales the value to 0..255. Mask 0xF800 gives a shift
        // of 11 and a top value of 31, so a channel of 16 becomes 16 * 255 / 31 = 131.
        int shift = 0;
        while (mask && !(mask & 1)) {
            mask >>= 1;
            ++shift;
        }
        unsigned long value = (pixel >> shift) & mask;
        return uint8_t(mask ? value * 255 / mask : 0);
    };
    uint8_t* out = image.rgb.data();
    for (int y = 0; y < a.height; ++y) {
        for (int xx = 0; xx < a.width; ++xx) {
            unsigned long p = XGetPixel(x, xx, y);
            *out++ = channel(p, a.visual->red_mask);
            *out++ = channel(p, a.visual->green_mask);
            *out++ = channel(p, a.visual->blue_mask);
        }
    }
    XDestroyImage(x);
    return image;
}

bool ScreenDriver::awaitPicture(Window w, const ScreenImage& part, int* x, int* y,
                                int timeoutMs) const
{
    // Each poll grabs the window anew; x and y are written only when the part is found.
    return waitFor([&] { return grab(w).find(part, x, y); }, timeoutMs);
}

void ScreenDriver::pointerTo(Window w, int x, int y) const
{
    ScreenRect r = placeOf(w);
    // Screen -1 means the one the pointer is on. The window's place is looked up on each call, so
    // a window that has moved is still hit.
    XTestFakeMotionEvent(_display, -1, r.x + x, r.y + y, CurrentTime);
    sync();
}

void ScreenDriver::button(unsigned button, bool press) const
{
    XTestFakeButtonEvent(_display, button, press ? True : False, CurrentTime);
    sync();
}

void ScreenDriver::click(Window w, int x, int y, unsigned b) const
{
    pointerTo(w, x, y);
    button(b, true);
    button(b, false);
}

void ScreenDriver::drag(Window w, int x0, int y0, int x1, int y1, unsigned b) const
{
    pointerTo(w, x0, y0);
    button(b, true);
    const int steps = 8;
    // Intermediate moves let the program see motion with the button held. Multiplying before
    // dividing makes the last step land exactly on the end: 0 to 100 goes 12, 25, 37 and so on to
    // 100.
    for (int i = 1; i <= steps; ++i) pointerTo(w, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    button(b, false);
}

void ScreenDriver::key(unsigned long keysym, unsigned modifiers) const
{
    KeyCode code = XKeysymToKeycode(_display, keysym);
    if (!code) return;
    // Index 0 is the key's unshifted symbol. Where the key for A gives a when unshifted, the two
    // differ and Shift is added.
    if (XkbKeycodeToKeysym(_display, code, 0, 0) != keysym) modifiers |= ShiftMask;
    const struct {
        unsigned mask;
        unsigned long keysym;
    } holds[] = {{ShiftMask, XK_Shift_L}, {ControlMask, XK_Control_L}, {Mod1Mask, XK_Alt_L}};
    // Modifiers go down before the key and come up after it, so the key press carries them and
    // none stays held for later input.
    for (const auto& h : holds)
        if (modifiers & h.mask) XTestFakeKeyEvent(_display, XKeysymToKeycode(_display, h.keysym), True, CurrentTime);
    XTestFakeKeyEvent(_display, code, True, CurrentTime);
    XTestFakeKeyEvent(_display, code, False, CurrentTime);
    for (const auto& h : holds)
        if (modifiers & h.mask) XTestFakeKeyEvent(_display, XKeysymToKeycode(_display, h.keysym), False, CurrentTime);
    sync();
}

void ScreenDriver::type(const std::string& text) const
{
    for (char c : text) {
        char name[2] = {c, 0};
        // XStringToKeysym takes symbol names. A letter or digit is its own name, but punctuation
        // has names such as slash, so these characters are mapped by hand.
        KeySym sym = c == '/' ? XK_slash : c == '.' ? XK_period : c == '-' ? XK_minus
                   : c == '_' ? XK_underscore : c == ' ' ? XK_space : c == ',' ? XK_comma
                   : XStringToKeysym(name);
        key(sym);
    }
}

void ScreenDriver::focus(Window w) const
{
    // X refuses the focus to a window that is not viewable, so wait for the window first.
    XSetInputFocus(_display, w, RevertToPointerRoot, CurrentTime);
    sync();
}

// False keeps events already queued instead of discarding them.
void ScreenDriver::sync() const { XSync(_display, False); }

ScreenImage readRgbFrame(const std::string& path, int width, int height, int index)
{
    ScreenImage image;
    std::ifstream in(path, std::ios::binary);
    if (!in) return image;
    const size_t bytes = size_t(width) * size_t(height) * 3;
    // Frames lie end to end without headers: at 320x240 a frame is 230400 bytes, so frame 2 starts
    // at 460800.
    in.seekg(std::streamoff(bytes) * index);
    image.rgb.resize(bytes);
    // An index past the last frame reads short and gives an image without pixels; the size is set
    // only after a full read.
    if (!in.read(reinterpret_cast<char*>(image.rgb.data()), std::streamsize(bytes))) {
        image.rgb.clear();
        return image;
    }
    image.width = width;
    image.height = height;
    return image;
}
