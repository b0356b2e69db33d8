// The handle check every public call makes first: a handle of the wrong kind
// (or none) is error 2001 and the call's failure value.
#ifndef MOVIE_API_MVCHECKEDCALL_H
#define MOVIE_API_MVCHECKEDCALL_H

#include "movie/internal/MVhandles.h"
#include "movie/internal/MVmodel.h"

//! `call` on the track, or `failure` with 2001.
template <typename R, typename Call>
R __mvOnTrack(MVid handle, R failure, Call call)
{
    if (__mvCheckID(handle, MV_KIND_TRACK) != 0) return failure;
    return call(reinterpret_cast<MVtrack*>(handle));
}

//! `call` on the movie, or `failure` with 2001.
template <typename R, typename Call>
R __mvOnMovie(MVid handle, R failure, Call call)
{
    if (__mvCheckID(handle, MV_KIND_MOVIE) != 0) return failure;
    return call(reinterpret_cast<MVmovie*>(handle));
}

#endif
