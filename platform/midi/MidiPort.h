// An input port: where the bytes come from, and the decoder they go through.
#ifndef PLATFORM_MIDI_MIDIPORT_H
#define PLATFORM_MIDI_MIDIPORT_H

#include <memory>

#include "platform/midi/MidiDecoder.h"

//! Base of the inputs; the library's MDport points at one.
struct _MDport {
    virtual ~_MDport() = default;
    //! The descriptor that becomes readable when bytes wait.
    virtual int fd() const = 0;
    //! Moves whatever arrived into the decoder, without blocking.
    virtual void pump() = 0;
    MidiDecoder decoder;
    int stampMode = 0;
};

//! Raw MIDI bytes from a FIFO or any readable file; null when it cannot be opened.
std::unique_ptr<_MDport> openMidiStreamPort(const char* path);
//! Whether the ALSA sequencer can be opened.
bool midiSequencerPresent();
//! A sequencer client with one input port, connected from the port named
//! "CLIENT:PORT" or, without a name, from the first readable MIDI port.
std::unique_ptr<_MDport> openMidiSeqPort(const char* source);

#endif
