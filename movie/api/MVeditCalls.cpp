// Frame and time edits of one track and of a whole movie through the public
// interface.
#include "movie/api/MVcheckedCall.h"
#include "movie/api/MVedits.h"
#include "movie/internal/MVmovieEdits.h"
#include "movie/internal/MVtrackEdits.h"

using Track = MVtrack*;
using Movie = MVmovie*;

// Public edit calls are thin shells: they hand a handle, a failure value and a lambda to one of
// the __mvOnTrack, __mvOnMovie or two-handle helpers, and the lambda passes the arguments on to
// the track or movie layer. The helper's result goes straight back to the caller, so the lambdas
// can capture arguments by reference. Ranges, scales and factors are not examined at this level.
// The two copy calls do one thing more: they reset movie progress before the work starts.
DMstatus mvDeleteFrames(MVid track, int first, int count)
{
    return __mvOnTrack(track, DM_FAILURE,
                       [&](Track t) { return __mvT_DeleteFrames(t, first, count); });
}

DMstatus mvDeleteFramesAtTime(MVid track, int64_t time, int64_t duration, int32_t scale)
{
    return __mvOnTrack(track, DM_FAILURE, [&](Track t) {
        return __mvT_DeleteFramesAtTime(t, time, duration, scale);
    });
}

// The buffer comes before its size here, the reverse of mvInsertFrames. That call compares the
// buffer with the frames wanted before it inserts, while this one passes bufferSize, params and
// option down as given.
DMstatus mvInsertFramesAtTime(MVid track, int64_t time, int64_t duration, int32_t scale,
                              const void* buffer, uint32_t bufferSize, DMparams* params,
                              int option)
{
    return __mvOnTrack(track, DM_FAILURE, [&](Track t) {
        return __mvT_InsertFramesAtTime(t, time, duration, scale, buffer, bufferSize, params,
                                        option);
    });
}

DMstatus mvInsertTrackGapAtTime(MVid track, int64_t time, int64_t duration, int32_t scale)
{
    return __mvOnTrack(track, DM_FAILURE, [&](Track t) {
        return __mvT_InsertGapAtTime(t, time, duration, scale);
    });
}

DMstatus mvScaleFramesAtTime(MVid track, int64_t time, int64_t duration, int32_t scale,
                             float factor)
{
    return __mvOnTrack(track, DM_FAILURE, [&](Track t) {
        return __mvT_ScaleFramesAtTime(t, time, duration, scale, factor);
    });
}

// The result is a number and not a status, so failure is -1.0 and the reason has to be read with
// mvGetErrno.
float mvGetTrackScaleAtTime(MVid track, int64_t time, int32_t scale)
{
    return __mvOnTrack(track, -1.0f,
                       [&](Track t) { return __mvT_GetScaleAtTime(t, time, scale); });
}

// The destination time has its own scale, so source and destination need not count time in the
// same units.
DMstatus mvCopyFramesAtTime(MVid source, int64_t time, int64_t duration, int32_t scale,
                            MVid destination, int64_t destinationTime, int32_t destinationScale,
                            int reference)
{
    return __mvOnTracks(source, destination, DM_FAILURE, [&](Track from, Track to) {
        // Each copy reports its progress from a fresh start.
        MVmovie* fromMovie = __mvT_GetMovie(from);
        MVmovie* toMovie = __mvT_GetMovie(to);
        // A track may have no movie, hence the null tests. When both tracks belong to one movie
        // the second test fails and progress is reset once. The resets must precede the copy, or
        // its reports would carry on from an earlier edit.
        if (fromMovie) __mvMV_ResetProgress(fromMovie);
        if (toMovie && toMovie != fromMovie) __mvMV_ResetProgress(toMovie);
        return __mvT_CopyFramesAtTime(from, time, duration, scale, to, destinationTime,
                                      destinationScale, reference);
    });
}

DMstatus mvDeleteMovieAtTime(MVid movie, int64_t time, int64_t duration, int32_t scale,
                             int enabledOnly)
{
    return __mvOnMovie(movie, DM_FAILURE, [&](Movie m) {
        return __mvMV_DeleteAtTime(m, time, duration, scale, enabledOnly);
    });
}

DMstatus mvInsertMovieGapAtTime(MVid movie, int64_t time, int64_t duration, int32_t scale,
                                int enabledOnly)
{
    return __mvOnMovie(movie, DM_FAILURE, [&](Movie m) {
        return __mvMV_InsertGapAtTime(m, time, duration, scale, enabledOnly);
    });
}

DMstatus mvScaleMovieAtTime(MVid movie, int64_t time, int64_t duration, int32_t scale,
                            float factor, int enabledOnly)
{
    return __mvOnMovie(movie, DM_FAILURE, [&](Movie m) {
        return __mvMV_ScaleAtTime(m, time, duration, scale, factor, enabledOnly);
    });
}

DMstatus mvCopyMovieAtTime(MVid source, int64_t time, int64_t duration, int32_t scale,
                           MVid destination, int64_t destinationTime, int32_t destinationScale,
                           int reference, int enabledOnly)
{
    return __mvOnMovies(source, destination, DM_FAILURE, [&](Movie from, Movie to) {
        // No null tests are needed as in mvCopyFramesAtTime, because these movies are the handles'
        // own objects and not looked up from tracks.
        __mvMV_ResetProgress(from);
        if (to != from) __mvMV_ResetProgress(to);
        return __mvMV_CopyAtTime(from, time, duration, scale, to, destinationTime,
                                 destinationScale, reference, enabledOnly);
    });
}

DMstatus mvSetMovieProgressFunc(MVid movie, MVprogressFunc func, uintptr_t client)
{
    return __mvOnMovie(movie, DM_FAILURE,
                       [&](Movie m) { return __mvMV_SetProgFunc(m, func, client); });
}
