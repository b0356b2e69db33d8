// A transport without widgets driven by a MIDI control station: its play and
// stop keys start and stop playback and its jog wheel moves the current time.
#ifndef KINETROPE_TRANSPORT_MIDITRANSPORT_H
#define KINETROPE_TRANSPORT_MIDITRANSPORT_H

#include <X11/Intrinsic.h>

#include <cstddef>
#include <cstdint>

#include "kinetrope/transport/MediaTransport.h"
#include "platform/midi/Midi.h"

//! The control-station transport.
class MidiTransport : public MediaTransport {
public:
    //! Opens and watches the default MIDI input when there is one.
    explicit MidiTransport(const char* name);
    ~MidiTransport() override;
    const char* className() override;

    //! Opens the default input and watches it in the event loop.
    virtual void activateMidi();
    //! Stops watching and closes the input.
    virtual void deactivateMidi();
    //! Adds a jog movement; a movement in another scale applies the pending one first.
    virtual void accumulateGotos(int64_t delta, int32_t scale);
    //! Applies the pending movement as one relative move.
    virtual void flushPendingGotos();

    //! Reads and handles the waiting events.
    void midiEvent();
    //! A system-exclusive message; answers the bytes consumed.
    std::size_t parsesysex(const unsigned char* bytes, std::size_t count);
    //! A station block (after F0 15); answers the bytes consumed.
    std::size_t parseStationSysEx(const unsigned char* bytes, std::size_t count);
    //! Station data (after 15 10): key and jog triples; answers the bytes consumed.
    std::size_t parseStationDeviceData(const unsigned char* bytes, std::size_t count);

    //! Whether an input is open and watched.
    bool isActive() const { return _active; }

private:
    static void midiFDCallback(XtPointer clientData, int* fd, XtInputId* id);

    int64_t _pendingDelta = 0;
    uint32_t _pendingTimeScale = 72;
    bool _active = false;
    int _midiFd = -1;
    MDport _midiPort = nullptr;
    XtInputId _midiInput = 0;
};

#endif
