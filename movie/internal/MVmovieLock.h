// One lock per movie, taken by every public call on the movie or one of its
// tracks and by playback's decoding, audio rendering and painting, so that
// the playback threads never read a movie the application is changing.
// Recursive: a call may reach another public call of the same movie.
#ifndef MOVIE_INTERNAL_MVMOVIELOCK_H
#define MOVIE_INTERNAL_MVMOVIELOCK_H

#include <mutex>

struct MVmovie;

//! The movie's lock. The lock outlives the movie, so a thread that took it
//! before the movie went away still releases it safely.
std::recursive_mutex& __mvMV_Lock(const MVmovie* movie);

typedef std::unique_lock<std::recursive_mutex> MVmovieGuard;

#endif
