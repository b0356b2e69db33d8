// A drawing area that may have a visual, depth and colormap of its own
// (for an image drawn in a deeper TrueColor visual than its parent's).
//
// Resources beyond XmDrawingArea's: "visual" (NULL, the default: the
// parent's), "installColormap" (True: the shell tells the window manager to
// install this colormap while the pointer is in the area) and
// "ditherBackground" (a flag for owners that approximate the parent's
// background with a stipple). Set "depth" and "colormap" to match the visual.
#ifndef VR_VRVISUALDRAWINGAREA_H
#define VR_VRVISUALDRAWINGAREA_H

#include <Xm/Xm.h>

#ifndef XmNinstallColormap
#define XmNinstallColormap "installColormap"
#endif
#ifndef XmNditherBackground
#define XmNditherBackground "ditherBackground"
#endif

//! Widget class of the visual drawing area.
extern WidgetClass vrVisualDrawingAreaWidgetClass;

//! Makes an unmanaged visual drawing area.
Widget VrCreateVisualDrawingArea(Widget parent, const char* name, ArgList args, Cardinal argCount);

#endif
