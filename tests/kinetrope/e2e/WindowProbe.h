// What another process's windows show from outside: the top-level windows
// that come and go (menus, dialogs), their child windows, their properties.
#ifndef TESTS_KINETROPE_E2E_WINDOWPROBE_H
#define TESTS_KINETROPE_E2E_WINDOWPROBE_H

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "ScreenDriver.h"

//! The mapped children of the root, bottom to top.
std::vector<Window> mappedTopLevels(Display* display);

//! Waits for a mapped top-level window that is not in `before` (a posted
//! menu or a new dialog); None after timeoutMs.
Window awaitNewTopLevel(Display* display, const std::vector<Window>& before,
                        int timeoutMs = 30000);

//! The mapped children of w with their places relative to w, in stacking
//! order.
struct ChildWindow {
    Window window = None;
    ScreenRect place;
};
std::vector<ChildWindow> mappedChildren(Display* display, Window w);

//! Every mapped window below w (w excluded), depth first, with places
//! relative to w.
std::vector<ChildWindow> mappedDescendants(Display* display, Window w);

//! The mapped windows below w without mapped children of their own
//! (buttons, toggles, labels), top to bottom, then left to right.
std::vector<ChildWindow> mappedLeaves(Display* display, Window w);

//! The cascade buttons of the menu bar of a main window's shell, in reading
//! order: the window at its top holding a row of them (two rows when the
//! window is narrow); empty when none shows.
std::vector<ChildWindow> menuBarButtons(Display* display, Window shell);

//! Whether a menu entry or button shows raised: its shadow makes its
//! top-left and bottom-right corners differ (armed in a menu, highlighted
//! in the menu bar).
bool raised(const ScreenImage& entry);

//! A property of 32-bit items; empty when w has none of that name.
std::vector<long> cardinalProperty(Display* display, Window w, const char* name);

//! The whole content of a file; empty when it cannot be read.
std::string fileText(const std::string& path);

#endif
