// The library's calls, choosing the input from $ORELANE_MIDI_INPUT.
#include <cstdlib>
#include <cstring>

#include "platform/midi/Midi.h"
#include "platform/midi/MidiPort.h"

namespace {
const char kStreamPrefix[] = "stream:";
const char kSeqPrefix[] = "seq:";

const char* inputSetting() { return std::getenv("ORELANE_MIDI_INPUT"); }

bool startsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}
}  // namespace

// A stream setting answers 1 without opening the path, so a bad path shows only when mdOpenInPort
// returns null.
int mdInit(void)
{
    const char* input = inputSetting();
    if (input && startsWith(input, kStreamPrefix)) return 1;
    return midiSequencerPresent() ? 1 : 0;
}

MDport mdOpenInPort(const char* name)
{
    const char* input = inputSetting();
    std::unique_ptr<_MDport> port;
    if (input && startsWith(input, kStreamPrefix)) {
        // A given name replaces the setting's path, so what a name means depends on the setting: a
        // path here, a sequencer address below.
        port = openMidiStreamPort(name ? name : input + std::strlen(kStreamPrefix));
    } else {
        const char* source = name;
        if (!source && input && startsWith(input, kSeqPrefix))
            source = input + std::strlen(kSeqPrefix);
        port = openMidiSeqPort(source);
    }
    // Without a coder, feed would discard every byte; returning here lets the unique_ptr destroy
    // the port.
    if (!port || !port->decoder.ok()) return nullptr;
    return port.release();
}

int mdGetFd(MDport port) { return port ? port->fd() : -1; }

void mdSetStampMode(MDport port, int mode)
{
    if (port) port->stampMode = mode;
}

// This is the call that pumps the input. mdReceive only empties the queue, so call this first once
// the descriptor is readable.
int mdGetWaitingEvents(MDport port)
{
    if (!port) return -1;
    port->pump();
    return port->decoder.waiting();
}

int mdReceive(MDport port, MDevent* events, int count)
{
    if (!port || !events || count < 0) return -1;
    int filled = 0;
    while (filled < count && port->decoder.take(&events[filled])) ++filled;
    return filled;
}

void mdCallFree(void* data) { std::free(data); }

int mdClosePort(MDport port)
{
    delete port;
    return 0;
}
