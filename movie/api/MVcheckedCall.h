// The handle check every public call makes first: a handle of the wrong kind
// (or none) is error 2001 and the call's failure value. The call runs under
// the movie's lock.
#ifndef MOVIE_API_MVCHECKEDCALL_H
#define MOVIE_API_MVCHECKEDCALL_H

#include "movie/internal/MVhandles.h"
#include "movie/internal/MVmodel.h"
#include "movie/internal/MVmovieLock.h"

//! `call` on the track, or `failure` with 2001.
template <typename R, typename Call>
R __mvOnTrack(MVid handle, R failure, Call call)
{
    if (__mvCheckID(handle, MV_KIND_TRACK) != 0) return failure;
    MVtrack* track = reinterpret_cast<MVtrack*>(handle);
    MVmovieGuard guard(__mvMV_Lock(track->_movie));
    return call(track);
}

//! `call` on the movie, or `failure` with 2001.
template <typename R, typename Call>
R __mvOnMovie(MVid handle, R failure, Call call)
{
    if (__mvCheckID(handle, MV_KIND_MOVIE) != 0) return failure;
    MVmovie* movie = reinterpret_cast<MVmovie*>(handle);
    MVmovieGuard guard(__mvMV_Lock(movie));
    return call(movie);
}

#endif
