// The ALSA sequencer input: its events are turned back into bytes and go
// through the same decoder as a raw stream.
#include <alsa/asoundlib.h>

#include <vector>

#include "platform/audio/AlsaQuiet.h"
#include "platform/midi/MidiPort.h"

namespace {

snd_seq_t* openSequencer()
{
    alsaQuiet();
    snd_seq_t* seq = nullptr;
    // Non-blocking mode makes an empty input return an error instead of waiting, which is what
    // ends the loop in pump.
    if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK) < 0) return nullptr;
    return seq;
}

// The first readable MIDI port of another client (the system client aside).
bool firstSource(snd_seq_t* seq, snd_seq_addr_t* addr)
{
    snd_seq_client_info_t* client;
    snd_seq_port_info_t* port;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    // A source must both be readable and accept subscriptions, because openMidiSeqPort connects to
    // it by subscribing.
    const unsigned wanted = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
    // The queries return the entry after the one set, so -1 starts at the first; the port search
    // restarts the same way for each client.
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(seq, client) >= 0) {
        int id = snd_seq_client_info_get_client(client);
        if (id == 0 || id == snd_seq_client_id(seq)) continue;
        snd_seq_port_info_set_client(port, id);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(seq, port) >= 0) {
            if ((snd_seq_port_info_get_capability(port) & wanted) != wanted) continue;
            if (!(snd_seq_port_info_get_type(port) & SND_SEQ_PORT_TYPE_MIDI_GENERIC)) continue;
            addr->client = static_cast<unsigned char>(id);
            addr->port = static_cast<unsigned char>(snd_seq_port_info_get_port(port));
            return true;
        }
    }
    return false;
}

// Owns the sequencer handle it is given and closes it on destruction. The descriptor belongs to
// that handle, so it is not closed separately.
class MidiSeqPort : public _MDport {
public:
    MidiSeqPort(snd_seq_t* seq, int fd) : _seq(seq), _fd(fd)
    {
        if (snd_midi_event_new(256, &_writer) < 0) _writer = nullptr;
    }
    ~MidiSeqPort() override
    {
        if (_writer) snd_midi_event_free(_writer);
        snd_seq_close(_seq);
    }
    int fd() const override { return _fd; }
    void pump() override
    {
        snd_seq_event_t* ev = nullptr;
        while (_writer && snd_seq_event_input(_seq, &ev) >= 0 && ev) {
            std::size_t room = 16;
            // System-exclusive bytes lie outside the event and vary in length: a 300-byte piece
            // gets 316 bytes of room, while 16 is enough for a short message.
            if (ev->type == SND_SEQ_EVENT_SYSEX) room += ev->data.ext.len;
            std::vector<unsigned char> bytes(room);
            long size = snd_midi_event_decode(_writer, bytes.data(), static_cast<long>(room), ev);
            // This writer may omit a repeated status byte. The decoder's coder remembers the last
            // status between calls, so the bytes must reach it in order.
            if (size > 0) decoder.feed(bytes.data(), static_cast<std::size_t>(size));
        }
    }

private:
    snd_seq_t* _seq;
    int _fd;
    snd_midi_event_t* _writer = nullptr;
};
}  // namespace

// Opens and closes a client as a probe, so true does not mean that a readable source exists.
bool midiSequencerPresent()
{
    snd_seq_t* seq = openSequencer();
    if (!seq) return false;
    snd_seq_close(seq);
    return true;
}

std::unique_ptr<_MDport> openMidiSeqPort(const char* source)
{
    snd_seq_t* seq = openSequencer();
    if (!seq) return nullptr;
    snd_seq_set_client_name(seq, "player");
    // Capabilities are seen from the other clients' side: they write into this port, hence WRITE
    // for an input.
    int port = snd_seq_create_simple_port(
        seq, "input", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
        SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    snd_seq_addr_t from{};
    // A name that does not parse fails the open; it does not fall back to the first source.
    bool found = source ? snd_seq_parse_address(seq, &from, source) >= 0 : firstSource(seq, &from);
    pollfd pfd{};
    if (port < 0 || !found || snd_seq_connect_from(seq, port, from.client, from.port) < 0 ||
        snd_seq_poll_descriptors(seq, &pfd, 1, POLLIN) != 1) {
        // No MidiSeqPort owns the handle yet, so it has to be closed here.
        snd_seq_close(seq);
        return nullptr;
    }
    return std::make_unique<MidiSeqPort>(seq, pfd.fd);
}
