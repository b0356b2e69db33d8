// Checks of image parameters against the hardware JPEG board, and the two
// entry points the board's tools call.
#ifndef KINETROPE_MOVIECOPY_NIMBRAPARAMS_H
#define KINETROPE_MOVIECOPY_NIMBRAPARAMS_H

#include "movie/api/MVtypes.h"
#include "platform/mediaparams/MediaParams.h"

//! 1 when the list is present with "JPEG" compression, top-to-bottom
//! orientation (1100) and interlacing 1 or 2; else 0.
int hasNimbraCompatibleParams(const DMparams* params);
//! 1 when the track's parameters and every data-parameter entry pass.
int isNimbraImageTrack(MVid track);
//! Does nothing.
void foreground();
//! 0.
int gversion(int ignored);

#endif
