// The movie and track records as the rest of the library reaches them. The
// records and these operations belong to the model layer (movie object and
// track layer); they are declared here so every area uses one set of names.
#ifndef MOVIE_INTERNAL_MVMODEL_H
#define MOVIE_INTERNAL_MVMODEL_H

#include "platform/mediaparams/MediaParams.h"

struct MVmovie;
struct MVtrack;

//! The movie's parameter list.
DMparams* __mvMV_GetParams(MVmovie* movie);
//! The movie's set-parameters operation. 0 or -1.
int __mvMV_SetParams(MVmovie* movie, DMparams* params, DMparams* returnList);
//! The track's parameter list.
DMparams* __mvT_GetParams(MVtrack* track);
//! The track's set-parameters operation (the medium's slot). 0 or -1.
int __mvT_SetParams(MVtrack* track, DMparams* params, DMparams* returnList);

#endif
