// A toggle button with locate highlighting: while the pointer is over it,
// it shows "locatePixmap" (unset) or "locateArmPixmap" (set) in place of its
// label and select pixmaps, when "pixmapLocateHighlight" is on.
#ifndef VR_VRTOGGLEBUTTON_H
#define VR_VRTOGGLEBUTTON_H

#include <Xm/ToggleB.h>

#include "Vr/VrLocate.h"

//! Widget class of the locate-highlighting toggle button.
extern WidgetClass vrToggleButtonWidgetClass;

//! Makes an unmanaged locate-highlighting toggle button.
Widget VrCreateToggleButton(Widget parent, const char* name, ArgList args, Cardinal argCount);

#endif
