// The layer's own resource defaults (fonts, help pane labels), merged below
// the application defaults when the display is opened.
#ifndef VK_VKDEFAULTRESOURCES_H
#define VK_VKDEFAULTRESOURCES_H

#include <X11/Xlib.h>

//! Merges the layer's defaults into the display's database without
//! replacing entries that are already there.
void VkMergeDefaultResources(Display* display);

#endif
