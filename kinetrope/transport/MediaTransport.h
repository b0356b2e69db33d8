// Base of every transport of the player: it keeps its own current time,
// the movie's duration and the time unit, and announces what the user asks
// for (play, stop, a new time) without driving playback itself.
#ifndef KINETROPE_TRANSPORT_MEDIATRANSPORT_H
#define KINETROPE_TRANSPORT_MEDIATRANSPORT_H

#include <cstddef>
#include <cstdint>

#include "Vk/VkComponent.h"
#include "kinetrope/transport/TransportPayloads.h"

//! Room a caller gives timeUnitString: enough for every unit's longest text.
constexpr std::size_t kTimeTextSize = 32;

//! The transport base: time arithmetic, positioning and announcements.
class MediaTransport : public VkComponent {
public:
    //! A component of that name without widgets, at time 0 in scale 600.
    explicit MediaTransport(const char* name);
    ~MediaTransport() override = default;
    const char* className() override;

    //! Follows a time announced elsewhere (MediaTime_CBStruct).
    virtual void newCurrentTime_CB(VkCallbackObject* caller, void* clientData, void* callData);
    //! A selection announced elsewhere; the base ignores it.
    virtual void newSelection_CB(VkCallbackObject* caller, void* clientData, void* callData);
    //! Takes a new unit (TimeUnitType*, may be null).
    virtual void newTimeUnit_CB(VkCallbackObject* caller, void* clientData, void* callData);
    //! Takes the movie's duration (MediaDuration_CBStruct*, may be null).
    virtual void newMediaDuration_CB(VkCallbackObject* caller, void* clientData, void* callData);
    //! Announces beginPlayingCallback at speed 1.0.
    virtual void play();
    //! Announces beginPlayingCallback at speed -1.0.
    virtual void reversePlay();
    //! Announces stopPlayingCallback.
    virtual void stop();
    virtual void rewind();
    virtual void fastFwd();
    //! Moves by delta units of scale and announces the new time.
    virtual void gotoRelativeTime(int64_t delta, int64_t scale);
    //! Moves to time in scale (1 stands for the transport's own scale),
    //! clamped to 0 and the movie's end, and announces it reduced.
    virtual void gotoAbsoluteTime(int64_t time, int64_t scale);
    //! Writes time (in scale, at imageRate frames a second) as text in the
    //! current unit into buffer (kTimeTextSize bytes).
    virtual void timeUnitString(char* buffer, int64_t time, int64_t scale, double imageRate);
    //! time from fromScale to toScale, rounded half up.
    virtual int64_t convertTime(int64_t time, int64_t fromScale, int64_t toScale);

    //! Least common multiple.
    int64_t calculateLCM(int64_t a, int64_t b);
    //! Greatest common divisor (b when a <= 0, a when b is 0).
    int64_t calculateGCD(int64_t a, int64_t b);

    static const char* const beginPlayingCallback;
    static const char* const stopPlayingCallback;
    static const char* const currentTimeChangedCallback;
    static const char* const selectionChangedCallback;

    //! The transport's current time and its scale.
    int64_t currentTime() const { return _currentTime; }
    uint32_t timeScale() const { return _timeScale; }
    TimeUnitType timeUnit() const { return _timeUnit; }

protected:
    int64_t _currentTime = 0;
    uint32_t _timeScale = 600;
    int64_t _mediaDuration = 0;
    uint32_t _durationTimeScale = 0;
    TimeUnitType _timeUnit = TIME_UNIT_SECONDS;
};

#endif
