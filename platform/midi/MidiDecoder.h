// Turns raw MIDI bytes into events through ALSA's MIDI event coder, and
// reassembles system-exclusive messages that it hands out in pieces.
#ifndef PLATFORM_MIDI_MIDIDECODER_H
#define PLATFORM_MIDI_MIDIDECODER_H

#include <cstddef>
#include <deque>
#include <vector>

#include "platform/midi/Midi.h"

typedef struct snd_midi_event snd_midi_event_t;

//! A byte-stream decoder with a queue of finished events.
class MidiDecoder {
public:
    //! Longest system-exclusive message kept; a longer one is dropped.
    static constexpr std::size_t kMaxSysEx = 64 * 1024;

    MidiDecoder();
    ~MidiDecoder();
    MidiDecoder(const MidiDecoder&) = delete;
    MidiDecoder& operator=(const MidiDecoder&) = delete;

    //! Whether the coder could be made.
    bool ok() const { return _coder != nullptr; }
    //! Decodes bytes; finished events join the queue.
    void feed(const unsigned char* bytes, std::size_t count);
    //! Events waiting.
    int waiting() const { return static_cast<int>(_events.size()); }
    //! Takes the oldest event (its sysexmsg becomes the caller's).
    bool take(MDevent* event);

private:
    void addSysExPiece(const unsigned char* data, std::size_t size);
    void push(const unsigned char* msg, std::size_t size);

    snd_midi_event_t* _coder = nullptr;
    std::vector<unsigned char> _sysex;
    bool _sysexTooLong = false;
    std::deque<MDevent> _events;
};

#endif
