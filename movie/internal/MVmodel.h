// The movie and track records as the rest of the library reaches them: one
// include for the movie object, the track layer and their edits.
#ifndef MOVIE_INTERNAL_MVMODEL_H
#define MOVIE_INTERNAL_MVMODEL_H

#include "movie/internal/MVmovie.h"
#include "movie/internal/MVmovieEdits.h"
#include "movie/internal/MVtrack.h"
#include "movie/internal/MVtrackEdits.h"

#endif
