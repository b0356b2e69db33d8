// Timecodes of the media library: hour, minute, second and frame of a given
// timecode type, to and from seconds and text ("HH:MM:SS:FF").
#ifndef PLATFORM_MEDIAPARAMS_TIMECODE_H
#define PLATFORM_MEDIAPARAMS_TIMECODE_H

#include "platform/mediaparams/MediaStatus.h"

//! Timecode type of 30 frames per second, no dropped frames (the only one
//! the player uses).
#define DM_TC_30_ND 0x10101

//! One timecode.
typedef struct {
    int hour;
    int minute;
    int second;
    int frame;
    int tc_type;
} DMtimecode;

//! The timecode at `seconds` (not negative), frames truncated.
DMstatus dmTCFromSeconds(DMtimecode* tc, int tcType, double seconds);
//! Seconds from the start of the day at the timecode.
DMstatus dmTCToSeconds(const DMtimecode* tc, double* seconds);
//! Writes "HH:MM:SS:FF" (at least 12 bytes of room).
DMstatus dmTCToString(char* text, const DMtimecode* tc);
//! Reads "H:M:S:F" with each field in range for the type.
DMstatus dmTCFromString(DMtimecode* tc, const char* text, int tcType);

#endif
