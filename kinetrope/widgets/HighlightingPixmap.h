// An icon button's state pictures from one XPM image: the image on the
// button's background, on its arm colour and on the locate-highlight colour,
// made by binding the image's colour symbol "background" to each pixel.
#ifndef KINETROPE_WIDGETS_HIGHLIGHTINGPIXMAP_H
#define KINETROPE_WIDGETS_HIGHLIGHTINGPIXMAP_H

#include <X11/Intrinsic.h>

//! The image with "background" bound to background, or None.
Pixmap VkCreatePixmapWithBG(Widget w, const char* const* xpmData, Pixel background);
//! Sets the pictures of w: kind null or XmNlabelPixmap sets the label, arm
//! and locate pictures; XmNselectPixmap the select pictures; any other
//! kind nothing. Nothing is set when a picture cannot be made.
void VkSetHighlightingPixmap(Widget w, const char* const* xpmData, const char* kind);

#endif
