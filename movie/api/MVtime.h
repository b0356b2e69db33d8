// Times of the public interface: signed 64-bit counts in a time scale of
// units per second (a signed 32-bit count).
#ifndef MOVIE_API_MVTIME_H
#define MOVIE_API_MVTIME_H

#include <cstdint>

//! `time` from one scale to another: unchanged for equal scales, else
//! rint(time x to / from) with ties to even. Sets no error; a source scale
//! of 0 is the caller's to avoid.
int64_t mvConvertTime(int64_t time, int32_t from, int32_t to);

#endif
