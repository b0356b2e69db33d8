// What the rest of the library calls of the QuickTime format.
#ifndef MOVIE_INTERNAL_MVQUICKTIME_H
#define MOVIE_INTERNAL_MVQUICKTIME_H

#include "platform/mediaparams/MediaParams.h"

//! The format's own check of a new image track's settings. 0 or -1.
int __mvCheckImageParamsQT(DMparams* params);

#endif
