// The pictures of the three-button transport, as XPM data. Their transparent
// part is the colour symbol "background".
#ifndef KINETROPE_TRANSPORT_TRANSPORTPIXMAPS_H
#define KINETROPE_TRANSPORT_TRANSPORTPIXMAPS_H

//! Return to zero: two left-pointing triangles, 27 x 12.
extern const char* const rtzPixmap[];
//! Stop: a filled square, 18 x 12.
extern const char* const stopPixmap[];
//! Play: a right-pointing triangle, 17 x 12.
extern const char* const playPixmap[];

#endif
