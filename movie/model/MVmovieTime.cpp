// Movie object: the stored times, kept in the movie's own time scale.
#include <initializer_list>
#include <algorithm>

#include "movie/api/MVtime.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVindexSet.h"
#include "movie/internal/MVmovie.h"
#include "movie/internal/MVtrack.h"

namespace {

// Until the first track gives the movie its scale, times are kept as given.
int64_t out(const MVmovie* movie, int64_t time, int32_t scale)
{
    return movie->_timeScale < 1 ? time : mvConvertTime(time, movie->_timeScale, scale);
}

int64_t in(const MVmovie* movie, int64_t time, int32_t scale)
{
    // A scale below 1 cannot be converted from, so the time is taken to be in the movie's units
    // already.
    if (movie->_timeScale < 1 || scale < 1) return time;
    return mvConvertTime(time, scale, movie->_timeScale);
}

}  // namespace

// Before the movie has a scale, the answer is the stored number whatever scale is asked for.
int64_t __mvMV_GetCurrentTime(const MVmovie* movie, int32_t scale)
{
    return movie ? out(movie, movie->_currentTime, scale) : -1;
}

int64_t __mvMV_GetGalleryTime(const MVmovie* movie, int32_t scale)
{
    return movie ? out(movie, movie->_galleryTime, scale) : -1;
}

// The time is not held to the movie's duration, so a position past the end is stored as it is.
int __mvMV_SetCurrentTime(MVmovie* movie, int64_t time, int32_t scale)
{
    if (!movie) {
        __mvSetErrno(MV_INTERNAL);
        return -1;
    }
    movie->_currentTime = in(movie, time, scale);
    __mvMV_NeedsUpdate(movie, MV_CHANGE_ATTRIBUTES);
    return 0;
}

int __mvMV_SetGalleryTime(MVmovie* movie, int64_t time, int32_t scale)
{
    if (!movie) return -1;
    movie->_galleryTime = in(movie, time, scale);
    return 0;
}

// Start and duration are converted separately and no end is stored; the end is the sum of the two.
int __mvMV_SetSelectionTime(MVmovie* movie, int64_t start, int64_t duration, int32_t scale)
{
    movie->_selectionStart = in(movie, start, scale);
    movie->_selectionDuration = in(movie, duration, scale);
    __mvMV_NeedsUpdate(movie, MV_CHANGE_ATTRIBUTES);
    return 0;
}

int __mvMV_SetPreviewTime(MVmovie* movie, int64_t start, int64_t duration, int32_t scale)
{
    movie->_previewStart = in(movie, start, scale);
    movie->_previewDuration = in(movie, duration, scale);
    __mvMV_NeedsUpdate(movie, MV_CHANGE_ATTRIBUTES);
    return 0;
}

// There is no null test here, unlike in the current-time getter: the movie and both outputs must
// be valid.
int __mvMV_GetSelectionTime(const MVmovie* movie, int64_t* start, int64_t* duration,
                            int32_t scale)
{
    *start = out(movie, movie->_selectionStart, scale);
    *duration = out(movie, movie->_selectionDuration, scale);
    return 0;
}

int __mvMV_GetPreviewTime(const MVmovie* movie, int64_t* start, int64_t* duration, int32_t scale)
{
    *start = out(movie, movie->_previewStart, scale);
    *duration = out(movie, movie->_previewDuration, scale);
    return 0;
}

int32_t __mvMV_GetTimeScale(const MVmovie* movie)
{
    return movie ? movie->_timeScale : -1;
}

// __mvT_Create calls this with the first track's scale while the movie has none. Later calls keep
// the stored moments and change only the unit they are counted in.
int __mvMV_SetTimeScale(MVmovie* movie, int32_t scale)
{
    if (!movie) return -1;
    // A stored scale below 1 means that none is set yet, and the conversions above rely on that,
    // so such a value is not accepted here.
    if (scale < 1) {
        __mvSetErrno(MV_PARAM_OUT_OF_RANGE);
        return -1;
    }
    int32_t old = movie->_timeScale;
    // With no old scale the stored numbers were kept as given, and from now on they are simply
    // read in the new scale. Otherwise they are converted: 300 at scale 600 becomes 500 at scale
    // 1000.
    if (old != 0) {
        // A stored time left out of this list would keep its number but change its meaning, so a
        // new time field belongs here too.
        for (int64_t* t : {&movie->_currentTime, &movie->_galleryTime, &movie->_previewStart,
                           &movie->_previewDuration, &movie->_selectionStart,
                           &movie->_selectionDuration})
            *t = mvConvertTime(*t, old, scale);
    }
    movie->_timeScale = scale;
    __mvMV_NeedsUpdate(movie, MV_CHANGE_ATTRIBUTES);
    return 0;
}

// The duration is not stored but found as that of the longest track. Each track answers in the
// asked scale, so tracks with different scales compare directly. A movie without tracks gives 0, a
// null movie -1.
int64_t __mvMV_GetDuration(const MVmovie* movie, int32_t scale)
{
    if (!movie) return -1;
    int64_t longest = 0;
    for (int i = 0; i < __mvIS_Size(movie->_tracks); ++i)
        longest = std::max(longest, __mvT_GetDuration(__mvIS_Elem(movie->_tracks, i), scale));
    return longest;
}
