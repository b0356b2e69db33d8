// The keys a menu bar's entries show, for while the bar is hidden: the
// toolkit drops a menu bar's accelerators with the bar itself.
#ifndef KINETROPE_WINDOW_MENUACCELERATORS_H
#define KINETROPE_WINDOW_MENUACCELERATORS_H

#include <X11/Intrinsic.h>

//! Activates the active push-button entry of menuBar's panes (submenus
//! included) whose accelerator (as "Ctrl<Key>q") the key press matches;
//! false when none does.
bool activateMenuAccelerator(Widget menuBar, XKeyEvent* event);

#endif
