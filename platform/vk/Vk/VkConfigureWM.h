// Window-manager decorations and functions of a window (Motif hints).
#ifndef VK_VKCONFIGUREWM_H
#define VK_VKCONFIGUREWM_H

#include <X11/Intrinsic.h>

class VkSimpleWindow;

//! Sets the decorations and functions the window manager offers. With setAll
//! on, the flags name what is taken away from the full set instead.
void VkConfigureWM(VkSimpleWindow* w, Boolean setAll = False, Boolean border = True,
                   Boolean title = True, Boolean menu = True, Boolean resize = True,
                   Boolean iconify = True, Boolean maximize = True);

#endif
