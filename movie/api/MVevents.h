// Playback events: one process-wide first-in, first-out queue that the
// playback threads fill and the application reads. Its descriptor is
// readable exactly while events are pending.
#ifndef MOVIE_API_MVEVENTS_H
#define MOVIE_API_MVEVENTS_H

#include <cstdint>

#include "movie/api/MVtypes.h"

enum MVeventkind {
    MV_EVENT_FRAME = 1,
    MV_EVENT_STOP = 2,
    MV_EVENT_ERROR = 3,
    MV_EVENT_SLOW_PLAY = 4
};

//! Selection mask bits, one per kind.
enum MVeventmask {
    MV_EVENT_MASK_FRAME = 2,
    MV_EVENT_MASK_STOP = 4,
    MV_EVENT_MASK_ERROR = 8,
    MV_EVENT_MASK_SLOW_PLAY = 16
};

struct MVevent {
    int32_t kind;
    int64_t time;   //!< milliseconds of the elapsed-time clock when queued
    MVid movie;
    int32_t frame;  //!< the frame last shown
    int32_t error;  //!< kind 3: the error number; 0 otherwise
};

//! The queue's descriptor, made on first use; 0 or -1 with the system error.
int mvGetEventFD(int* fd);
void mvSetSelectEvents(int mask);
int mvGetSelectEvents(void);
int mvPendingEvents(void);
//! The oldest pending event without removing it; a zeroed event when none.
void mvPeekEvent(MVevent* event);
//! Waits for an event, removes the oldest and copies it; 0 or -1.
int mvNextEvent(MVevent* event);

#endif
