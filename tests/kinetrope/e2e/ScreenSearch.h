// Looking for several windows at once, and for states that must last.
#ifndef TESTS_KINETROPE_E2E_SCREENSEARCH_H
#define TESTS_KINETROPE_E2E_SCREENSEARCH_H

#include <X11/Xlib.h>

#include <functional>
#include <string>
#include <vector>

//! Every viewable window named title (WM_NAME), of any program.
std::vector<Window> windowsNamed(Display* display, const std::string& title);
//! The windows inside top of exactly width x height, left to right on the
//! screen (e.g. a panel's row of equal buttons).
std::vector<Window> windowsSized(Display* display, Window top, int width, int height);
//! Whether pred holds at every check for ms milliseconds: for what must not
//! change (a stopped picture), never to wait for something to happen.
bool holdsFor(const std::function<bool()>& pred, int ms);

#endif
