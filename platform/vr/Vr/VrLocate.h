// Locate highlighting (the look of a button under the pointer) and the
// stipple patterns of the platform.
#ifndef VR_VRLOCATE_H
#define VR_VRLOCATE_H

#include <Xm/Xm.h>

#ifndef XmNlocatePixmap
#define XmNlocatePixmap "locatePixmap"
#define XmNlocateArmPixmap "locateArmPixmap"
#define XmNpixmapLocateHighlight "pixmapLocateHighlight"
#endif
#ifndef XmNslanted
//! Scale look flag of the platform; Motif's scales accept and ignore it.
#define XmNslanted "slanted"
#endif

//! The locate colour for a background: the background lightened by 30 %,
//! allocated in w's colormap (the background itself when that fails).
Pixel VrGetLocatePixel(Widget w, Pixel background);

//! The named stipple ("50_foreground", "25_foreground", "75_foreground")
//! in foreground over background at depth, from Motif's image cache; free
//! with XmDestroyPixmap. XmUNSPECIFIED_PIXMAP when the name is unknown.
Pixmap VrGetStipplePixmap(Screen* screen, const char* name, Pixel foreground, Pixel background,
                          int depth);

#endif
