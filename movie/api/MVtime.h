// Times of the public interface: signed 64-bit counts in a time scale of
// units per second (a signed 32-bit count), and a movie's stored times.
#ifndef MOVIE_API_MVTIME_H
#define MOVIE_API_MVTIME_H

#include <cstdint>

#include "movie/api/MVtypes.h"
#include "platform/mediaparams/MediaStatus.h"

//! `time` from one scale to another: unchanged for equal scales, else
//! rint(time x to / from) with ties to even. Sets no error; a source scale
//! of 0 is the caller's to avoid.
int64_t mvConvertTime(int64_t time, int32_t from, int32_t to);

// A movie's times; each checks the movie (2001; times answer -1).
int64_t mvGetMovieCurrentTime(MVid movie, int32_t scale);
//! 2029 (nothing changes) for a time beyond the movie's duration.
DMstatus mvSetMovieCurrentTime(MVid movie, int64_t time, int32_t scale);
int64_t mvGetMovieGalleryTime(MVid movie, int32_t scale);
DMstatus mvSetMovieGalleryTime(MVid movie, int64_t time, int32_t scale);
DMstatus mvSetMovieSelectionTime(MVid movie, int64_t start, int64_t duration, int32_t scale);
DMstatus mvGetMovieSelectionTime(MVid movie, int64_t* start, int64_t* duration, int32_t scale);
DMstatus mvSetMoviePreviewTime(MVid movie, int64_t start, int64_t duration, int32_t scale);
DMstatus mvGetMoviePreviewTime(MVid movie, int64_t* start, int64_t* duration, int32_t scale);
int32_t mvGetMovieTimeScale(MVid movie);
//! 2045 for a scale below 1; the stored times are converted.
DMstatus mvSetMovieTimeScale(MVid movie, int32_t scale);
//! The longest track's duration in `scale`.
int64_t mvGetMovieDuration(MVid movie, int32_t scale);

#endif
