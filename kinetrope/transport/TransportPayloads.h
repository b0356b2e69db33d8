// The call data that transports, views and the time ruler pass to one
// another with their named callbacks.
#ifndef KINETROPE_TRANSPORT_TRANSPORTPAYLOADS_H
#define KINETROPE_TRANSPORT_TRANSPORTPAYLOADS_H

#include <cstdint>

//! A time: the call data of every time callback of the player.
struct MediaTime_CBStruct {
    int64_t time;        //!< time units
    uint32_t timeScale;  //!< units per second
    bool fromPlayback;   //!< produced by running playback, not by a user or a seek
};

//! The call data of "selectionChangedCallback".
struct MediaSelectionChanged_CBStruct {
    int64_t start;
    int64_t duration;
    int32_t timeScale;  //!< 0 or less: no selection (start and duration 0)
};

//! A movie's duration, the call data of duration notices.
struct MediaDuration_CBStruct {
    int64_t duration;
    uint32_t timeScale;
};

//! The unit in which a transport shows times.
enum TimeUnitType { TIME_UNIT_FRAMES = 0, TIME_UNIT_SECONDS = 1, TIME_UNIT_TIMECODE = 2 };

#endif
