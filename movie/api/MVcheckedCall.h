// The handle check every public call makes first: a handle of the wrong kind
// (or none) is error 2001 and the call's failure value. The call runs under
// the movie's lock.
#ifndef MOVIE_API_MVCHECKEDCALL_H
#define MOVIE_API_MVCHECKEDCALL_H

#include <mutex>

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

//! `call` on two tracks, or `failure` with 2001. Both movies' locks are
//! taken together, so two threads working in opposite directions cannot
//! deadlock.
template <typename R, typename Call>
R __mvOnTracks(MVid first, MVid second, R failure, Call call)
{
    if (__mvCheckID(first, MV_KIND_TRACK) != 0 || __mvCheckID(second, MV_KIND_TRACK) != 0)
        return failure;
    MVtrack* a = reinterpret_cast<MVtrack*>(first);
    MVtrack* b = reinterpret_cast<MVtrack*>(second);
    std::scoped_lock guard(__mvMV_Lock(a->_movie), __mvMV_Lock(b->_movie));
    return call(a, b);
}

//! `call` on two movies, or `failure` with 2001; both locks taken together.
template <typename R, typename Call>
R __mvOnMovies(MVid first, MVid second, R failure, Call call)
{
    if (__mvCheckID(first, MV_KIND_MOVIE) != 0 || __mvCheckID(second, MV_KIND_MOVIE) != 0)
        return failure;
    MVmovie* a = reinterpret_cast<MVmovie*>(first);
    MVmovie* b = reinterpret_cast<MVmovie*>(second);
    std::scoped_lock guard(__mvMV_Lock(a), __mvMV_Lock(b));
    return call(a, b);
}

#endif
