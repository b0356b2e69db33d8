// Where a movie's pictures lie: boundaries across its tracks, its matrix,
// view rectangle, bounding rectangle and user data.
#include <cstdint>

#include "movie/api/MVcheckedCall.h"
#include "movie/api/MVrender.h"
#include "movie/api/MVtime.h"
#include "movie/internal/MVerrno.h"

using Track = MVtrack*;
using Movie = MVmovie*;

namespace {

// The two directions movieBoundary accepts; another value is refused with MV_BAD_PARAM.
constexpr int forward = 0;
constexpr int backward = 1;

int fail(int error)
{
    __mvSetErrno(error);
    return -1;
}

// A null list matches no medium, whatever the count says, because the loop condition tests the
// pointer before the index.
bool listed(int medium, int count, const int* media)
{
    for (int i = 0; media && i < count; ++i)
        if (media[i] == medium) return true;
    return false;
}

// Asks each track of a listed medium for its boundary and keeps the nearest: the smallest
// candidate going forward, the largest going backward. The result is stored only at the end, so a
// failure leaves the caller's value alone.
int movieBoundary(MVmovie* movie, int64_t time, int32_t scale, int direction, int kind,
                  int mediaCount, const int* media, int64_t* boundary)
{
    if (!boundary) return fail(MV_BAD_PARAM);
    // Taken in the caller's scale, so that times, candidates and the end can be compared directly.
    int64_t duration = __mvMV_GetDuration(movie, scale);
    int64_t best;
    if (direction == forward) {
        // Nothing lies ahead of the end, so a forward search from the duration itself is already
        // out of range.
        if (time >= duration) return fail(MV_TIME_OUT_OF_RANGE);
        // The highest value gives way to the first real candidate when the minimum is taken.
        best = INT64_MAX;
    } else if (direction == backward) {
        if (time < 0) return fail(MV_TIME_OUT_OF_RANGE);
        // For the maximum, 0 is the floor: a backward search can't answer with a time before the
        // start.
        best = 0;
    } else {
        return fail(MV_BAD_PARAM);
    }
    for (int i = 0; i < __mvMV_GetNumTracks(movie); ++i) {
        MVtrack* track = nullptr;
        __mvMV_FindTrackByIndex(movie, i, &track);
        if (!listed(__mvT_GetMedium(track), mediaCount, media)) continue;
        // A track that has ended offers its end.
        int64_t candidate = __mvT_GetDuration(track, scale);
        // The track is asked only when the time lies inside it. Going backward from 100, a track
        // that ended at 80 offers 80 unasked; if another answers 90, the result is 90. One failing
        // track ends the whole search.
        if (time >= 0 && time < candidate &&
            __mvT_GetBoundary(track, time, scale, direction, kind, &candidate) != 0)
            return -1;
        if (direction == forward ? candidate < best : candidate > best) best = candidate;
    }
    // Never answer the time asked about. The end is compared in the
    // caller's scale, in which both times are given.
    if (best == time) {
        // For a forward search at 40 with a boundary at 40 the answer becomes 41; backward it
        // becomes 39. At 0 a backward search stays at 0, so a caller stepping back must stop
        // there.
        if (direction == forward && best < duration) ++best;
        if (direction == backward && best > 0) --best;
    }
    *boundary = best;
    return 0;
}

}  // namespace

DMstatus mvGetMovieBoundary(MVid movie, int64_t time, int32_t scale, int direction, int kind,
                            int mediaCount, const int* media, int64_t* boundary)
{
    return __mvOnMovie(movie, DM_FAILURE, [&](Movie m) {
        return movieBoundary(m, time, scale, direction, kind, mediaCount, media, boundary);
    });
}

DMstatus mvGetTrackBoundary(MVid track, int64_t time, int32_t scale, int direction, int kind,
                            int64_t* boundary)
{
    // Direction and kind go to the track as given, and the answer comes back without the one-unit
    // step that movieBoundary adds.
    return __mvOnTrack(track, DM_FAILURE, [&](Track t) {
        if (!boundary) return fail(MV_BAD_PARAM);
        return __mvT_GetBoundary(t, time, scale, direction, kind, boundary);
    });
}

DMstatus mvSetMovieUserData(MVid movie, uintptr_t data)
{
    return __mvOnMovie(movie, DM_FAILURE, [&](Movie m) {
        // The word is stored as it is and not interpreted; if it holds a pointer, the caller keeps
        // ownership.
        m->_userData = data;
        return 0;
    });
}

uintptr_t mvGetMovieUserData(MVid movie)
{
    // A result of 0 can mean a stored 0 or a handle that is no movie.
    return __mvOnMovie(movie, uintptr_t(0), [](Movie m) { return m->_userData; });
}

DMstatus mvSetMovieMatrix2dIdentity(MVid movie)
{
    return __mvOnMovie(movie, DM_FAILURE, [](Movie m) { return __mvMV_SetMatrix2dIdentity(m); });
}

DMstatus mvSetMovieMatrix2d(MVid movie, const float matrix[3][3])
{
    return __mvOnMovie(movie, DM_FAILURE, [&](Movie m) {
        // An array parameter is really a pointer to its first row, so it can be null and is tested
        // here.
        return matrix ? __mvMV_SetMatrix2d(m, matrix) : fail(MV_BAD_PARAM);
    });
}

DMstatus mvGetMovieMatrix2d(MVid movie, float matrix[3][3])
{
    return __mvOnMovie(movie, DM_FAILURE, [&](Movie m) {
        return matrix ? __mvMV_GetMatrix2d(m, matrix) : fail(MV_BAD_PARAM);
    });
}

DMstatus mvSetTrackMatrix2dIdentity(MVid track)
{
    return __mvOnTrack(track, DM_FAILURE, [](Track t) { return __mvT_SetMatrix2dIdentity(t); });
}

DMstatus mvSetTrackMatrix2d(MVid track, const float matrix[3][3])
{
    return __mvOnTrack(track, DM_FAILURE, [&](Track t) { return __mvT_SetMatrix2d(t, matrix); });
}

DMstatus mvGetTrackMatrix2d(MVid track, float matrix[3][3])
{
    return __mvOnTrack(track, DM_FAILURE, [&](Track t) { return __mvT_GetMatrix2d(t, matrix); });
}

DMstatus mvSetMovieRect(MVid movie, MVrect rect)
{
    return __mvOnMovie(movie, DM_FAILURE, [&](Movie m) {
        return __mvMV_SetRect(m, rect.x0, rect.y0, rect.x1, rect.y1);
    });
}

DMstatus mvGetMovieRect(MVid movie, MVrect* rect)
{
    return __mvOnMovie(movie, DM_FAILURE, [&](Movie m) {
        if (!rect) return fail(MV_BAD_PARAM);
        // Four corners by position: the order the call fills must match the member order of
        // MVrect, since the braces assign one by one.
        int32_t r[4];
        __mvMV_GetRect(m, r);
        *rect = {r[0], r[1], r[2], r[3]};
        return 0;
    });
}

DMstatus mvGetMovieBoundingRect(MVid movie, MVrect* rect)
{
    return __mvOnMovie(movie, DM_FAILURE, [&](Movie m) {
        if (!rect) return fail(MV_BAD_PARAM);
        int32_t r[4];
        __mvMV_GetBoundingRect(m, r);
        *rect = {r[0], r[1], r[2], r[3]};
        return 0;
    });
}
