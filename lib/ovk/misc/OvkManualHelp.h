// The manual item of a window's Help menu: it opens the family's user guide
// in the online-book viewer, or says that either is missing.
#ifndef LIB_OVK_MISC_OVKMANUALHELP_H
#define LIB_OVK_MISC_OVKMANUALHELP_H

class VkWindow;

//! Adds "ovkManualButton" to the window's Help pane once the window's
//! first structure notification shows that the menu bar exists. A NULL
//! window, or a window without menu bar or Help pane, is a broken invariant.
void ovkAddManualHelp(VkWindow* window);

//! Where the book viewer and the guide are looked for (for tests; NULL
//! keeps a path). The defaults are the installed places.
void ovkSetManualPaths(const char* viewerPath, const char* guidePath);

#endif
