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

//! 1 when track time [start, end) of `source` can be copied sample for
//! sample into `destination`: uncompressed sound, one time scale, no other
//! rate than 1 and nothing shown past the stored data.
bool __mvT_CanCopySamples(MVtrack* source, int64_t start, int64_t end, MVtrack* destination);
//! Copies those samples (or refers to them) into chunks of the
//! destination's directory and shows them with edits from `at`. 0, or -1.
int __mvT_CopySamples(MVtrack* source, int64_t start, int64_t end, MVtrack* destination,
                      int64_t at, int reference);

#endif
