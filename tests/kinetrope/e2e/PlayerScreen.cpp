/*
 * Finds the player's windows and reads their pictures through the X display alone. Windows are
 * told by their position in the tree, their size and their map state, for which viewableChildren
 * gives a fixed top to bottom order. PlayerMenus builds on that: it notes the menus already up,
 * clicks, and waits for one that is new. The image helpers give tests something to compare with a
 * grab, such as text drawn by the same font library. Most waits poll through waitFor, and a failed
 * search comes back as None, an empty list or an empty image.
 */
#include "PlayerScreen.h"

#include <X11/Xft/Xft.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <map>

#include "PlayerProcess.h"

namespace {

struct Placed {
    Window window;
    int x, y;
};

bool attributes(Display* d, Window w, XWindowAttributes* a)
{
    return XGetWindowAttributes(d, w, a) != 0;
}

}  // namespace

// Children that are mapped together with all their ancestors, sorted by y and then x. Callers rely
// on this order when they take front() as the topmost part or back() as the lowest.
std::vector<Window> viewableChildren(Display* d, Window w)
{
    std::vector<Placed> placed;
    for (Window c : childWindows(d, w)) {
        XWindowAttributes a;
        // A window may vanish between the listing and this query; it is then left out.
        if (attributes(d, c, &a) && a.map_state == IsViewable) placed.push_back({c, a.x, a.y});
    }
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    std::vector<Window> out;
    for (const Placed& p : placed) out.push_back(p.window);
    return out;
}

// Searches level by level, so a match nearer to w wins over a deeper one. The height of w itself
// is not tested.
Window descendantOfHeight(Display* d, Window w, int height)
{
    std::deque<Window> queue = {w};
    while (!queue.empty()) {
        Window next = queue.front();
        queue.pop_front();
        for (Window c : viewableChildren(d, next)) {
            XWindowAttributes a;
            if (attributes(d, c, &a) && a.height == height) return c;
            queue.push_back(c);
        }
    }
    return None;
}

std::vector<Window> postedMenus(const ScreenDriver& screen)
{
    Display* d = screen.display();
    std::vector<Window> out;
    for (Window c : childWindows(d, DefaultRootWindow(d))) {
        // A window has to reach onto the screen: one at x -100 and 100 wide ends at 0 and does not
        // count.
        XWindowAttributes a;
        // The toolkit's drag window is one too, kept off the screen.
        if (attributes(d, c, &a) && a.override_redirect && a.map_state == IsViewable &&
            a.x + a.width > 0 && a.y + a.height > 0)
            out.push_back(c);
    }
    return out;
}

Window awaitDialog(const ScreenDriver& screen, Window except, int timeoutMs)
{
    Display* d = screen.display();
    Window found = None;
    // The outcome is read from found, so the result of the wait is not needed. A window 1 pixel
    // wide or high is passed over.
    waitFor(
        [&] {
            for (Window c : childWindows(d, DefaultRootWindow(d))) {
                XWindowAttributes a;
                if (c != except && attributes(d, c, &a) && !a.override_redirect &&
                    a.map_state == IsViewable && a.width > 1 && a.height > 1)
                    found = c;
            }
            return found != None;
        },
        timeoutMs);
    // A dialog can be viewable before it is drawn. This second wait has the full timeout again, so
    // the call may take about twice timeoutMs.
    if (found != None) awaitStill(screen, found, timeoutMs);
    return found;
}

// Waits until the picture of w has stayed the same for more than 500 ms. Each change restarts that
// time, so a window that keeps redrawing, as with a blinking cursor, may run into the timeout.
bool awaitStill(const ScreenDriver& screen, Window w, int timeoutMs)
{
    ScreenImage last;
    auto since = std::chrono::steady_clock::now();
    return waitFor(
        [&] {
            ScreenImage now = screen.grab(w);
            if (now.rgb != last.rgb) {
                last = now;
                since = std::chrono::steady_clock::now();
            }
            return std::chrono::steady_clock::now() - since > std::chrono::milliseconds(500);
        },
        timeoutMs);
}

void enterFileName(const ScreenDriver& screen, Window dialog, const std::string& text)
{
    Display* d = screen.display();
    std::vector<Window> form = viewableChildren(d, dialog);
    if (form.empty()) return;
    std::vector<Window> parts = viewableChildren(d, form.front());
    if (parts.empty()) return;
    // The field holds a folder's name (and a chosen file's): erased on
    // both sides of where the click put the cursor.
    Window field = parts.back();
    screen.click(field, 20, 10);
    // Each round erases one character to the left and one to the right, so up to 160 on either
    // side of the cursor go, wherever the click fell.
    for (int i = 0; i < 160; ++i) {
        screen.key(XK_BackSpace);
        screen.key(XK_Delete);
    }
    screen.type(text);
    screen.key(XK_Return);
}

// Polls for a menu that is not in before and has entries. A shell that is up while its pane is
// still empty is tried again; after the timeout the list is empty.
std::vector<Window> PlayerMenus::awaitNewMenu(const std::vector<Window>& before) const
{
    std::vector<Window> entries;
    waitFor([&] {
        for (Window menu : postedMenus(_screen)) {
            if (std::find(before.begin(), before.end(), menu) != before.end()) continue;
            // A menu shell holds every pulldown of its parent: the posted
            // one is the viewable pane.
            std::vector<Window> panes = viewableChildren(_screen.display(), menu);
            if (panes.empty()) continue;
            entries = viewableChildren(_screen.display(), panes.front());
            if (!entries.empty()) return true;
        }
        return false;
    });
    return entries;
}

// Goes down by position: the first child of the top window, its topmost row as the menu bar, then
// the button at index counted from the left. An empty list means that a level is missing, the
// index is too high or no menu came up.
std::vector<Window> PlayerMenus::pane(int index) const
{
    Display* d = _screen.display();
    std::vector<Window> main = viewableChildren(d, _top);
    if (main.empty()) return {};
    std::vector<Window> rows = viewableChildren(d, main.front());
    if (rows.empty()) return {};
    std::vector<Window> cascades = viewableChildren(d, rows.front());
    if (index >= static_cast<int>(cascades.size())) return {};
    // Must come before the click, or the new menu could be taken for an old one.
    std::vector<Window> before = postedMenus(_screen);
    _screen.click(cascades[static_cast<size_t>(index)], 8, 8);
    return awaitNewMenu(before);
}

// Like pane, but from an entry of an open menu: the parent menu is in before, so only the submenu
// counts as new.
std::vector<Window> PlayerMenus::cascade(Window entry) const
{
    std::vector<Window> before = postedMenus(_screen);
    _screen.click(entry, 8, 8);
    return awaitNewMenu(before);
}

bool PlayerMenus::choose(Window entry) const
{
    // Once the entry lights up under the pointer, the menu takes the click.
    ScreenImage idle = _screen.grab(entry);
    _screen.pointerTo(entry, 8, 8);
    // The result is ignored: an entry whose look does not change is clicked after 3 seconds all
    // the same.
    waitFor([&] { return _screen.grab(entry).rgb != idle.rgb; }, 3000);
    _screen.button(1, true);
    _screen.button(1, false);
    // Success means that no menu is left on the screen, not that the entry's action has finished.
    return waitFor([&] { return postedMenus(_screen).empty(); });
}

// Looks before each Escape, so none is sent once the menus are gone, and repeats it because one
// Escape may close just one level of a cascade.
bool PlayerMenus::closeAll() const
{
    return waitFor([&] {
        if (postedMenus(_screen).empty()) return true;
        _screen.key(XK_Escape);
        return false;
    });
}

// The index of the one entry whose indicator differs from the others, or -1. It takes at least
// three entries, since with two that differ neither can be called the odd one.
int setEntry(const ScreenDriver& screen, const std::vector<Window>& entries)
{
    if (entries.size() < 3) return -1;
    std::vector<ScreenImage> images;
    int width = 1 << 30, height = 1 << 30;
    // Entries may differ in size, so just the area common to them is compared.
    for (Window e : entries) {
        images.push_back(screen.grab(e));
        width = std::min(width, images.back().width);
        height = std::min(height, images.back().height);
    }
    // An armed entry has a shadow on its edges: they are left out.
    const int edge = 3;
    auto column = [&](size_t i, int x) {
        std::vector<uint32_t> c;
        for (int y = edge; y < height - edge; ++y) c.push_back(images[i].at(x, y));
        return c;
    };
    // The leftmost column where the entries differ is the indicators'
    // (the labels start after them).
    for (int x = edge; x < width - edge; ++x) {
        // An entry is odd when it differs from two others. With columns A, B, A, entry 1 differs
        // from 0 and 2, while 0 and 2 each match one of theirs, so the answer is 1. With A, B, C
        // all three are odd and the answer is -1.
        int odd = -1, oddCount = 0;
        for (size_t i = 0; i < images.size(); ++i) {
            size_t other = i == 0 ? 1 : 0;
            size_t third = i <= 1 ? 2 : 1;
            auto mine = column(i, x);
            if (mine != column(other, x) && mine != column(third, x)) {
                odd = static_cast<int>(i);
                ++oddCount;
            }
        }
        bool allSame = true;
        for (size_t i = 1; i < images.size(); ++i) allSame = allSame && column(i, x) == column(0, x);
        // The first column with a difference decides; going on to the right would compare the
        // labels, which differ anyway.
        if (!allSame) return oddCount == 1 ? odd : -1;
    }
    return -1;
}

// Draws text into a pixmap off the screen and reads it back as an image to search for in a grab.
// The image is as wide as the text's advance and as high as the font's ascent and descent; it
// stays empty if the font does not open or the pixmap cannot be read.
ScreenImage drawnText(Display* d, const char* font, const std::string& text,
                      uint32_t foreground, uint32_t background)
{
    ScreenImage image;
    const int screenNumber = DefaultScreen(d);
    XftFont* face = XftFontOpenName(d, screenNumber, font);
    if (!face) return image;
    const auto* bytes = reinterpret_cast<const FcChar8*>(text.c_str());
    XGlyphInfo extents{};
    XftTextExtentsUtf8(d, face, bytes, static_cast<int>(text.size()), &extents);
    const int width = extents.xOff;
    const int height = face->ascent + face->descent;
    Visual* visual = DefaultVisual(d, screenNumber);
    Colormap colormap = DefaultColormap(d, screenNumber);
    Pixmap pixmap = XCreatePixmap(d, DefaultRootWindow(d), static_cast<unsigned>(width),
                                  static_cast<unsigned>(height),
                                  static_cast<unsigned>(DefaultDepth(d, screenNumber)));
    auto colour = [&](uint32_t rgb) {
        // Xft takes 16 bits a channel: times 257 stretches 8 bits over the full range, so 0xff
        // becomes 0xffff and 0x80 becomes 0x8080.
        XRenderColor c{static_cast<unsigned short>(((rgb >> 16) & 0xff) * 257),
                       static_cast<unsigned short>(((rgb >> 8) & 0xff) * 257),
                       static_cast<unsigned short>((rgb & 0xff) * 257), 0xffff};
        XftColor out{};
        XftColorAllocValue(d, visual, colormap, &c, &out);
        return out;
    };
    XftColor back = colour(background), fore = colour(foreground);
    XftDraw* draw = XftDrawCreate(d, pixmap, visual, colormap);
    XftDrawRect(draw, &back, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XftDrawStringUtf8(draw, &fore, face, 0, face->ascent, bytes, static_cast<int>(text.size()));
    XftDrawDestroy(draw);
    XImage* x = XGetImage(d, pixmap, 0, 0, static_cast<unsigned>(width),
                          static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (x) {
        image.width = width;
        image.height = height;
        for (int y = 0; y < height; ++y) {
            for (int xx = 0; xx < width; ++xx) {
                unsigned long p = XGetPixel(x, xx, y);
                // Brings each channel to 8 bits whatever the visual's layout. A mask of 0xF800
                // gives shift 11 and m 31, so a channel value of 16 becomes 16 * 255 / 31 = 131
                // and 31 becomes 255. Red, green, blue is the byte order of rgb.
                for (unsigned long mask : {visual->red_mask, visual->green_mask, visual->blue_mask}) {
                    int shift = 0;
                    while (mask && !((mask >> shift) & 1)) ++shift;
                    unsigned long m = mask >> shift;
                    image.rgb.push_back(static_cast<uint8_t>(m ? ((p >> shift) & m) * 255 / m : 0));
                }
            }
        }
        XDestroyImage(x);
    }
    XftColorFree(d, visual, colormap, &back);
    XftColorFree(d, visual, colormap, &fore);
    XFreePixmap(d, pixmap);
    XftFontClose(d, face);
    return image;
}

// Serves as the background colour of a window. On a tie the lowest colour value wins, as the map
// is sorted and a later one must have more pixels; an empty image gives 0.
uint32_t commonestColour(const ScreenImage& image)
{
    std::map<uint32_t, int> counts;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) ++counts[image.at(x, y)];
    uint32_t best = 0;
    int most = -1;
    for (const auto& [colour, count] : counts) {
        if (count > most) {
            best = colour;
            most = count;
        }
    }
    return best;
}

// The rows from top downwards, or an empty image if top lies outside. In an image 4 wide, top 2
// skips 2 * 4 * 3 = 24 bytes.
ScreenImage below(const ScreenImage& image, int top)
{
    ScreenImage part;
    if (top < 0 || top >= image.height) return part;
    part.width = image.width;
    part.height = image.height - top;
    part.rgb.assign(image.rgb.begin() + static_cast<long>(size_t(top) * size_t(image.width) * 3),
                    image.rgb.end());
    return part;
}
