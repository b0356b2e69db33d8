// Steps the track edits share; private to the track layer.
#ifndef MOVIE_MODEL_MVTRACKSTEPS_H
#define MOVIE_MODEL_MVTRACKSTEPS_H

#include <cstdint>

struct MVtrack;

//! How every successful edit ends: a structural change notice to the movie,
//! then the track's Update slot. 0.
int __mvT_FinishEdit(MVtrack* track);
//! `time` from the caller's scale to the track's.
int64_t __mvT_ToTrackTime(const MVtrack* track, int64_t time, int32_t scale);

#endif
