// Label texts of the components: new-lines break lines.
#ifndef LIB_OVK_MISC_OVKLABELSTRING_H
#define LIB_OVK_MISC_OVKLABELSTRING_H

#include <X11/Intrinsic.h>

//! Sets the label's text (NULL: empty).
void ovkSetLabelString(Widget label, const char* text);

#endif
