// What to copy of one source track; callers pass an array of pointers to
// these, indexed by track index (a null pointer skips the track).
#ifndef KINETROPE_MOVIECOPY_TRACKCOPYSPEC_H
#define KINETROPE_MOVIECOPY_TRACKCOPYSPEC_H

#include <cstdint>

struct TrackCopySpec {
    int32_t copy;       //!< nonzero: copy this track
    uint32_t spare;     //!< 0, read by nobody
    int64_t start;      //!< first time to copy, in timeScale
    int64_t duration;   //!< length to copy; shortened at the track's end
    int32_t timeScale;  //!< units a second of start and duration
};

#endif
