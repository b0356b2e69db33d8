/*
 * Raw bytes become queued events here. feed passes them one at a time to a coder that keeps its
 * state between calls, so a message may be split across reads. Short messages are turned back into
 * bytes and queued by push, while system-exclusive pieces collect in one buffer until their
 * closing F7. take hands events out oldest first, and the caller then owns any allocated bytes.
 */
#include "platform/midi/MidiDecoder.h"

#include <alsa/asoundlib.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {
// Pieces of a system-exclusive message come out of the coder at this size.
constexpr long kCoderBuffer = 256;

long long now()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}
}  // namespace

MidiDecoder::MidiDecoder()
{
    if (snd_midi_event_new(kCoderBuffer, &_coder) < 0) _coder = nullptr;
}

MidiDecoder::~MidiDecoder()
{
    if (_coder) snd_midi_event_free(_coder);
    // Events nobody took still own their bytes; for short messages the pointer is null and free
    // does nothing.
    MDevent e;
    while (take(&e)) std::free(e.sysexmsg);
}

void MidiDecoder::feed(const unsigned char* bytes, std::size_t count)
{
    if (!_coder) return;
    snd_midi_event_t* writer = nullptr;
    if (snd_midi_event_new(16, &writer) < 0) return;
    // ALSA otherwise omits a status byte equal to the last one, which would put a data byte in
    // msg[0].
    snd_midi_event_no_status(writer, 1);  // every event with its status byte
    for (std::size_t i = 0; i < count; ++i) {
        snd_seq_event_t ev;
        if (snd_midi_event_encode_byte(_coder, bytes[i], &ev) != 1) continue;
        if (ev.type == SND_SEQ_EVENT_SYSEX) {
            addSysExPiece(static_cast<const unsigned char*>(ev.data.ext.ptr), ev.data.ext.len);
            continue;
        }
        unsigned char msg[16];
        long size = snd_midi_event_decode(writer, msg, sizeof msg, &ev);
        if (size > 0) push(msg, static_cast<std::size_t>(size));
    }
    snd_midi_event_free(writer);
}

void MidiDecoder::addSysExPiece(const unsigned char* data, std::size_t size)
{
    if (size == 0) return;
    if (data[0] == 0xF0) {
        _sysex.clear();
        _sysexTooLong = false;
    }
    if (!_sysexTooLong) {
        if (_sysex.size() + size > kMaxSysEx) {
            _sysexTooLong = true;  // dropped whole: a cut message would mislead
            _sysex.clear();
        } else {
            _sysex.insert(_sysex.end(), data, data + size);
        }
    }
    // Without a closing F7 the message goes on: 600 bytes arrive as pieces of 256, 256 and 88.
    if (data[size - 1] != 0xF7) return;
    if (!_sysexTooLong && !_sysex.empty() && _sysex[0] == 0xF0) {
        MDevent e{};
        e.msg[0] = 0xF0;
        e.sysexmsg = static_cast<char*>(std::malloc(_sysex.size()));
        if (e.sysexmsg) {
            std::memcpy(e.sysexmsg, _sysex.data(), _sysex.size());
            e.msglen = static_cast<int>(_sysex.size());
            e.stamp = now();
            _events.push_back(e);
        }
    }
    _sysex.clear();
    _sysexTooLong = false;
}

void MidiDecoder::push(const unsigned char* msg, std::size_t size)
{
    MDevent e{};
    // Unused bytes stay zero from the initializer: C0 05 is queued as C0 05 00 00.
    std::memcpy(e.msg, msg, size < 4 ? size : 4);
    e.stamp = now();
    _events.push_back(e);
}

bool MidiDecoder::take(MDevent* event)
{
    if (_events.empty()) return false;
    *event = _events.front();
    _events.pop_front();
    return true;
}
