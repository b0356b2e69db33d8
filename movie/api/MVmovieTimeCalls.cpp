// A movie's stored times and time scale through the public interface.
#include "movie/api/MVcheckedCall.h"
#include "movie/api/MVtime.h"
#include "movie/internal/MVerrno.h"

using Movie = MVmovie*;

// The fallback handed to __mvOnMovie is what a handle that is no movie yields; it is spelled
// int64_t to have the type of the time returned.
int64_t mvGetMovieCurrentTime(MVid movie, int32_t scale)
{
    return __mvOnMovie(movie, int64_t(-1),
                       [&](Movie m) { return __mvMV_GetCurrentTime(m, scale); });
}

DMstatus mvSetMovieCurrentTime(MVid movie, int64_t time, int32_t scale)
{
    return __mvOnMovie(movie, DM_FAILURE, [&](Movie m) {
        // Compared in one scale: a time in the caller's scale against the
        // duration in the movie's would refuse valid times and pass late ones.
        int32_t own = __mvMV_GetTimeScale(m);
        // With a movie scale of 600 and a duration of 800, time 45 at scale 30 converts to 900 and
        // is late, though 45 itself is below 800. When either scale is below 1 no conversion is
        // made and the caller's scale serves both sides. A time equal to the duration passes.
        bool late = own >= 1 && scale >= 1
                        ? mvConvertTime(time, scale, own) > __mvMV_GetDuration(m, own)
                        : time > __mvMV_GetDuration(m, scale);
        // A late time ends here, before the setter is called, so the movie's current time stays as
        // it was.
        if (late) {
            __mvSetErrno(MV_TIME_OUT_OF_RANGE);
            return -1;
        }
        // The caller's own time and scale go on, not the converted value, so rounding in the check
        // can't reach the stored time.
        return __mvMV_SetCurrentTime(m, time, scale);
    });
}

int64_t mvGetMovieGalleryTime(MVid movie, int32_t scale)
{
    return __mvOnMovie(movie, int64_t(-1),
                       [&](Movie m) { return __mvMV_GetGalleryTime(m, scale); });
}

DMstatus mvSetMovieGalleryTime(MVid movie, int64_t time, int32_t scale)
{
    return __mvOnMovie(movie, DM_FAILURE,
                       [&](Movie m) { return __mvMV_SetGalleryTime(m, time, scale); });
}

DMstatus mvSetMovieSelectionTime(MVid movie, int64_t start, int64_t duration, int32_t scale)
{
    return __mvOnMovie(movie, DM_FAILURE, [&](Movie m) {
        return __mvMV_SetSelectionTime(m, start, duration, scale);
    });
}

DMstatus mvGetMovieSelectionTime(MVid movie, int64_t* start, int64_t* duration, int32_t scale)
{
    return __mvOnMovie(movie, DM_FAILURE, [&](Movie m) {
        // Both results are required, and the test comes before the getter so that neither is
        // written when the other is null.
        if (!start || !duration) {
            __mvSetErrno(MV_BAD_PARAM);
            return -1;
        }
        return __mvMV_GetSelectionTime(m, start, duration, scale);
    });
}

DMstatus mvSetMoviePreviewTime(MVid movie, int64_t start, int64_t duration, int32_t scale)
{
    // Start and duration are both counted in the one scale given.
    return __mvOnMovie(movie, DM_FAILURE, [&](Movie m) {
        return __mvMV_SetPreviewTime(m, start, duration, scale);
    });
}

DMstatus mvGetMoviePreviewTime(MVid movie, int64_t* start, int64_t* duration, int32_t scale)
{
    return __mvOnMovie(movie, DM_FAILURE, [&](Movie m) {
        // As for the selection, a null result pointer is refused before either value is written.
        if (!start || !duration) {
            __mvSetErrno(MV_BAD_PARAM);
            return -1;
        }
        return __mvMV_GetPreviewTime(m, start, duration, scale);
    });
}

int32_t mvGetMovieTimeScale(MVid movie)
{
    return __mvOnMovie(movie, int32_t(-1), [](Movie m) { return __mvMV_GetTimeScale(m); });
}

DMstatus mvSetMovieTimeScale(MVid movie, int32_t scale)
{
    return __mvOnMovie(movie, DM_FAILURE, [&](Movie m) { return __mvMV_SetTimeScale(m, scale); });
}

int64_t mvGetMovieDuration(MVid movie, int32_t scale)
{
    return __mvOnMovie(movie, int64_t(-1), [&](Movie m) { return __mvMV_GetDuration(m, scale); });
}
