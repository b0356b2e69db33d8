// Public calls on a movie's tracks.
#ifndef MOVIE_API_MVTRACKS_H
#define MOVIE_API_MVTRACKS_H

#include "movie/api/MVtypes.h"
#include "platform/mediaparams/MediaParams.h"

//! Adds a track of `medium` (200 image, 201 audio) made from `params`; a
//! copy of its parameters becomes data-parameter entry 0 and it gets the
//! next id. `returnList` (may be null) gets the settings taken. 0, or -1
//! (2001 bad movie, 2010 no such medium, 2008 entry or id).
DMstatus mvAddTrack(MVid movie, int medium, DMparams* params, DMparams* returnList,
                    MVid* track);
//! Deletes `count` frames from frame `first`. 0, or -1 (2001, 2006 read only).
DMstatus mvDeleteFrames(MVid track, int first, int count);

#endif
