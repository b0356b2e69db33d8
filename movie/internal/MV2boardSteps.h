// The board engine's steps, shared by its files and open to tests: set-up,
// sending frames, the play loop and the timing rules factored out of it.
#ifndef MOVIE_INTERNAL_MV2BOARDSTEPS_H
#define MOVIE_INTERNAL_MV2BOARDSTEPS_H

#include <cstdint>
#include <vector>

#include "movie/internal/MV2player.h"

//! Queues an error event (kind 3) with the number for the movie.
void __mv2Nimbra_SendError(MV2player* p, int error, int frame);

// Set-up (MV2boardSetup.cpp).
int mv2NimbraClInit(MV2player* p);
int __mv2Nimbra_SetupVideo(MV2player* p, int timing);
void mv2NimbraPrimeVideo(MV2player* p);

// Mailbox (MV2boardEngine.cpp): 1 and the command when one was taken.
int __mv2Nimbra_PollCommand(MV2player* p, bool block, int* command, int* argument);
void __mv2Nimbra_SignalApp(MV2player* p);

// Sending frames (MV2boardSend.cpp).
int mv2NimbraSendImage(MV2player* p, int frame);
int SendFromMemory(MV2player* p, const void* data, int size);
//! The first start-of-image marker at or after byte 2; 0 when none.
int __mv2Nimbra_SecondFieldOffset(const unsigned char* data, int size);
//! The still frame at the position (the first field twice); false when
//! none can be made (an empty one counts as none).
bool __mv2Nimbra_SendStillFrame(MV2player* p, std::vector<unsigned char>& frame);
void __mv2Nimbra_FramePairPush(MV2player* p, uint64_t fieldCount, int frame);
void __mv2Nimbra_FramePairDrain(MV2player* p, uint64_t imageCount);
int __mv2Nimbra_QueuedBytes(MV2player* p);

// Timing (MV2boardSync.cpp).
//! The system time at which field number `fieldCount` (of the field
//! counter) comes out; false while the board cannot tell yet.
bool __mv2Nimbra_VideoUST(MV2player* p, uint64_t fieldCount, int64_t* ust);
int64_t __mv2Nimbra_AudioUST(MV2player* p);
int __mv2Nimbra_StartSynch(MV2player* p);
//! The restart window after an underflow, ns, for the speed.
int64_t __mv2Nimbra_UnderflowWindow(double speed);
//! An underflow at `now`: true when it follows the last one within the
//! window (the start synchronisation is then redone).
bool __mv2Nimbra_UnderflowRestarts(int64_t now, int64_t* lastUnderflow, double speed);
//! The skew from a measured offset of k frames (video time - sound time);
//! false when synchronisation is lost in every-frame mode.
bool __mv2Nimbra_SkewFromOffset(double k, bool everyFrame, int* skew);
//! Copies of the current frame to send for the skew (0, 1 or 2), and the
//! skew stepped towards 0.
int __mv2Nimbra_CopiesForSkew(int* skew);

// The play loop (MV2boardLoop.cpp).
void __mv2Nimbra_PlayLoop(MV2player* p);
void __mv2Nimbra_LoopBounds(MV2player* p);

// View (MV2boardView.cpp).
void __mv2Nimbra_PlaceVideo(MV2player* p);

#endif
