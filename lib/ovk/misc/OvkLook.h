// The common look of the components: text fields that pass for bold labels,
// and windows that take another widget's background.
#ifndef LIB_OVK_MISC_OVKLOOK_H
#define LIB_OVK_MISC_OVKLOOK_H

#include <X11/Intrinsic.h>

//! On: records (the first time in the process) nine resources of the field,
//! then gives it the "basicBackground" pixel, the "boldLabelFont" render
//! table, no margins, highlight or shadow, no traversal and no cursor.
//! Off: gives the field the recorded values, when there are any.
void ovkImpersonateLabels(Widget text, Boolean flag);

//! Gives w the background pixel of from.
void ovkSetWindowBackground(Widget w, Widget from);

//! Gives the clip window of a scrolled window the background pixel of from.
void ovkSetScrolledWindowBackground(Widget scrolledWindow, Widget from);

#endif
