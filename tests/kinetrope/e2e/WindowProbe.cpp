/*
 * Reads window trees, places and properties through Xlib, keeping only viewable windows.
 * mappedChildren looks one level down and mappedDescendants walks the whole subtree; mappedLeaves
 * and menuBarButtons filter that walk by asking mappedChildren about each window in it. Nothing is
 * cached, so every call sees the screen as it is then, and awaitNewTopLevel relies on this when it
 * polls.
 */
#include "WindowProbe.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "PlayerProcess.h"

namespace {

// dx and dy are the place of w relative to the window where the walk began. A child at (10, 20)
// holding one at (3, 4) yields (13, 24) for the inner one. A window that is not viewable is
// skipped with its whole subtree.
void collect(Display* d, Window w, int dx, int dy, std::vector<ChildWindow>* out)
{
    for (Window c : childWindows(d, w)) {
        XWindowAttributes a;
        if (!isViewable(d, c, &a)) continue;
        ChildWindow child{c, {dx + a.x, dy + a.y, a.width, a.height}};
        out->push_back(child);
        collect(d, c, child.place.x, child.place.y, out);
    }
}

bool readingOrder(const ChildWindow& a, const ChildWindow& b)
{
    return a.place.y != b.place.y ? a.place.y < b.place.y : a.place.x < b.place.x;
}

}  // namespace

std::vector<Window> mappedTopLevels(Display* display)
{
    std::vector<Window> shown;
    for (Window w : childWindows(display, DefaultRootWindow(display))) {
        XWindowAttributes a;
        if (isViewable(display, w, &a)) shown.push_back(w);
    }
    return shown;
}

Window awaitNewTopLevel(Display* display, const std::vector<Window>& before, int timeoutMs)
{
    Window found = None;
    waitFor(
        [&] {
            for (Window w : mappedTopLevels(display)) {
                // No break: when several new windows appear in one look, the last in stacking
                // order, the topmost, wins.
                if (std::find(before.begin(), before.end(), w) == before.end()) found = w;
            }
            return found != None;
        },
        timeoutMs);
    return found;
}

std::vector<ChildWindow> mappedChildren(Display* display, Window w)
{
    std::vector<ChildWindow> shown;
    for (Window c : childWindows(display, w)) {
        XWindowAttributes a;
        if (isViewable(display, c, &a)) shown.push_back({c, {a.x, a.y, a.width, a.height}});
    }
    return shown;
}

std::vector<ChildWindow> mappedDescendants(Display* display, Window w)
{
    std::vector<ChildWindow> all;
    collect(display, w, 0, 0, &all);
    return all;
}

std::vector<ChildWindow> mappedLeaves(Display* display, Window w)
{
    std::vector<ChildWindow> found;
    for (const ChildWindow& c : mappedDescendants(display, w)) {
        if (mappedChildren(display, c.window).empty()) found.push_back(c);
    }
    std::stable_sort(found.begin(), found.end(), readingOrder);
    return found;
}

std::vector<ChildWindow> menuBarButtons(Display* display, Window shell)
{
    for (const ChildWindow& w : mappedDescendants(display, shell)) {
        std::vector<ChildWindow> row = mappedChildren(display, w.window);
        // Parents come before their children in the walk, so the outermost match is taken. The
        // returned places are relative to that window, not to the shell.
        if (w.place.y != 0 || row.size() < 4) continue;
        std::sort(row.begin(), row.end(), readingOrder);
        return row;
    }
    return {};
}

bool raised(const ScreenImage& entry)
{
    return entry.width > 1 && entry.height > 1 &&
           entry.at(0, 0) != entry.at(entry.width - 1, entry.height - 1);
}

std::vector<long> cardinalProperty(Display* display, Window w, const char* name)
{
    std::vector<long> items;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // True asks only for an existing atom: a name no client has interned gives None instead of
    // being created.
    Atom atom = XInternAtom(display, name, True);
    if (atom == None || XGetWindowProperty(display, w, atom, 0, 64, False, AnyPropertyType, &type,
                                           &format, &count, &after, &data) != Success) {
        return items;
    }
    if (data && format == 32) {
        // Xlib hands 32-bit items over as an array of long, even where long has 64 bits. The
        // request above caps them at 64 items.
        auto* longs = reinterpret_cast<long*>(data);
        items.assign(longs, longs + count);
    }
    if (data) XFree(data);
    return items;
}

std::string fileText(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}
