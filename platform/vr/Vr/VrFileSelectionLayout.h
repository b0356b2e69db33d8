// The enhanced box's layout. Motif's file-selection box gives each of its
// two lists the width of its widest name: a folder of long file names made
// the directory list a sliver and the box wider than the screen. It also
// places only one child of its own beyond its parts (the work area), so a
// further one sat over the filter field. With this layout:
// - the file list asks for at most half the screen's width (longer names
//   scroll), the directory list for at least a third of the file list and
//   the width of its label, and when the box is laid out the directory list
//   keeps at least a quarter of the two lists' width (at most half);
// - the labels above the lists take their lists' widths;
// - managed children the box does not place itself (other than the work
//   area) form a row across the top of the box, in child order; in a box
//   that keeps its size (resizePolicy RESIZE_NONE) a row wider than the box
//   gets the box's width and the height its children ask for at that width.
#ifndef VR_VRFILESELECTIONLAYOUT_H
#define VR_VRFILESELECTIONLAYOUT_H

#include <X11/Intrinsic.h>

//! Lays out the file-selection box fsb as above, from its next layout on.
void VrInstallFileSelectionLayout(Widget fsb);

#endif
