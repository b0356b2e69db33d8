// The Q sub-code of a frame: building it (the drive side) and reading it
// (the parser side). Layout: control/ADR, track (BCD), index (BCD),
// track-relative time (3 BCD bytes), 0, absolute time (3 BCD bytes), CRC-16
// of the first ten bytes (inverted, big-endian), four bytes of padding.
#ifndef PLATFORM_CDAUDIO_CDSUBCODE_H
#define PLATFORM_CDAUDIO_CDSUBCODE_H

#include "platform/cdaudio/CDAudio.h"

namespace CDSubcode {

//! Writes the Q sub-code of a frame at relative and absolute frame counts.
void makeQ(unsigned char* q, int track, bool dataTrack, long relFrames, long absFrames);
//! True when q is a position Q (ADR 1) with a good CRC.
bool validQ(const unsigned char* q);
//! Frame count (75 a second) as a BCD time code.
CDTIMECODE toTimecode(long frames);
//! The value of one BCD byte (0xAA, the lead-out, gives CD_LEADOUT_TRACK).
int fromBCD(unsigned char b);

}  // namespace CDSubcode

#endif
