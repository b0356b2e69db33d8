// How long a movie is as far as the library knows yet.
#ifndef KINETROPE_WINDOW_KNOWNDURATION_H
#define KINETROPE_WINDOW_KNOWNDURATION_H

#include <cstdint>

#include "movie/api/MVtypes.h"

//! The movie's duration in scale; for a movie whose length is learnt while
//! it is read (MPEG-1 opened without a prescan), the frames of its image
//! track read so far, or all of them once its end was met.
int64_t knownDuration(MVid movie, int32_t scale);

#endif
