// The producers' side of the playback event queue.
#ifndef MOVIE_INTERNAL_MVEVENTQUEUE_H
#define MOVIE_INTERNAL_MVEVENTQUEUE_H

#include "movie/api/MVtypes.h"

struct MVplayback;

//! Queues an event of kind `bit` about the instance (its movie, displayed
//! frame and pending error) when selected and the queue exists; 0 or -1.
int __mvEV_SendEvent(const MVplayback* instance, int bit);
//! The same from the three fields themselves.
int __mvEV_SendEventFor(MVid movie, int frame, int error, int bit);
//! Closes the descriptor and frees every event (process exit).
void __mvEV_DestroyEventQueue();
//! Nodes in the ring (for checks of its growth).
int __mvEV_RingSize();

#endif
