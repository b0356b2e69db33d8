/*
 * Walks the X window tree and gathers windows by exact title or exact size, depth first through
 * childWindows, into one vector that the recursion shares. Each public search starts such a walk
 * and hands back its result. holdsFor stands apart: it polls a condition against the steady clock.
 */
#include "ScreenSearch.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "ScreenDriver.h"

namespace {

void collectNamed(Display* d, Window w, const std::string& title, std::vector<Window>* found)
{
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) {
        XWindowAttributes a;
        if (title == name && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable)
            found->push_back(w);
        // Xlib allocated this string, so it is freed whether or not the title matched.
        XFree(name);
    }
    for (Window c : childWindows(d, w)) collectNamed(d, c, title, found);
}

struct Placed {
    int x;
    Window window;
};

void collectSized(Display* d, Window w, int width, int height, std::vector<Placed>* found)
{
    for (Window c : childWindows(d, w)) {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, c, &a) && a.width == width && a.height == height) {
            int x = 0, y = 0;
            Window child = 0;
            // a.x counts from the parent's corner, so windows in different parents can be ordered
            // only by their root coordinates.
            XTranslateCoordinates(d, c, DefaultRootWindow(d), 0, 0, &x, &y, &child);
            found->push_back({x, c});
        }
        collectSized(d, c, width, height, found);
    }
}

}  // namespace

std::vector<Window> windowsSized(Display* display, Window top, int width, int height)
{
    std::vector<Placed> placed;
    collectSized(display, top, width, height, &placed);
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.x < b.x; });
    std::vector<Window> windows;
    for (const Placed& p : placed) windows.push_back(p.window);
    return windows;
}

std::vector<Window> windowsNamed(Display* display, const std::string& title)
{
    std::vector<Window> found;
    collectNamed(display, DefaultRootWindow(display), title, &found);
    return found;
}

bool holdsFor(const std::function<bool()>& pred, int ms)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // pred is tested before the clock, so even ms = 0 checks twice: here, and again after the 20
    // ms sleep.
    do {
        if (!pred()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < end);
    return pred();
}
