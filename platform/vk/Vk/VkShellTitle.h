// Window and icon titles of a shell from UTF-8 text, shown the same under
// every locale: WM_NAME and WM_ICON_NAME as Latin-1 where the text allows,
// else as compound text; _NET_WM_NAME and _NET_WM_ICON_NAME as UTF-8.
#ifndef VK_VKSHELLTITLE_H
#define VK_VKSHELLTITLE_H

#include <X11/Intrinsic.h>

//! Sets the window title of shell (a WM shell). Bytes that are not UTF-8
//! are read as Latin-1.
void VkSetShellTitle(Widget shell, const char* text);
//! Sets the icon title of shell (a top-level shell) the same way.
void VkSetShellIconName(Widget shell, const char* text);

#endif
