// Rewriting a movie so that it plays well from disk.
#ifndef MOVIE_API_MVOPTIMIZE_H
#define MOVIE_API_MVOPTIMIZE_H

#include "movie/api/MVtypes.h"
#include "platform/mediaparams/MediaStatus.h"

//! Copies the first image and audio tracks of `source` into the empty
//! `destination` frame by frame, each frame's audio just before it, after
//! room for the header and directories; marks it "OPTIMIZED". A QuickTime
//! source is copied whole instead. 0, or -1 (2001, 2006 read-only source,
//! 2015 destination not empty, the copies' errors).
DMstatus mvOptimize(MVid source, MVid destination);

#endif
