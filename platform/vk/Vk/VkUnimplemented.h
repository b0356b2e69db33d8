// Diagnostic for generated operations without an implementation; the
// application supplies the definition.
#ifndef VK_VKUNIMPLEMENTED_H
#define VK_VKUNIMPLEMENTED_H

#include <X11/Intrinsic.h>

//! Reports on standard error that the member function name was invoked (by w).
void VkUnimplemented(Widget w, const char* name);

#endif
