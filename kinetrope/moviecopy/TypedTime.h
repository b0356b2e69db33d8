// A time typed in a preference field, in the unit the transports show.
#ifndef KINETROPE_MOVIECOPY_TYPEDTIME_H
#define KINETROPE_MOVIECOPY_TYPEDTIME_H

#include <cstdint>

#include "kinetrope/transport/TransportPayloads.h"

class VkPrefText;

//! The field's text as a time in `scale`: seconds (decimal), frames at
//! `frameRate` (an integer) or a 30 frames/s timecode "HH:MM:SS:FF";
//! 0 for another unit or text that does not read.
int64_t TextFieldToTime(TimeUnitType unit, int32_t scale, double frameRate, VkPrefText* field);

#endif
