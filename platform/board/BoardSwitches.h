// The board's presence and the fault switches tests throw. The board is a
// software stand-in: it counts as installed when the environment variable
// ORELANE_JPEG_BOARD is 1 at start, or once switched on, so that programs
// play every movie through the software engine unless the user or a test
// says otherwise.
#ifndef PLATFORM_BOARD_BOARDSWITCHES_H
#define PLATFORM_BOARD_BOARDSWITCHES_H

namespace BoardSwitches {

//! The board's codec is reachable (at start: ORELANE_JPEG_BOARD is 1).
void setInstalled(bool on);
bool installed();

//! Every field decoded from now on fails to decode.
void setDecodeError(bool on);
bool decodeError();

//! The output stops taking fields for `ms` milliseconds, once, from the
//! next field period on.
void pauseOutput(int ms);
//! Takes the pending pause: its length in ms, 0 when none.
int takeOutputPause();

//! The output takes no fields at all until switched off.
void setOutputStall(bool on);
bool outputStall();

//! The audio frame-time calls fail, as on a port without them.
void setFrameTimeMissing(bool on);
bool frameTimeMissing();

//! Not installed, whatever the environment said, and no faults.
void reset();

}  // namespace BoardSwitches

#endif
