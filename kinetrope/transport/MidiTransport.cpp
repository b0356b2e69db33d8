#include "kinetrope/transport/MidiTransport.h"

#include "Vk/VkApp.h"

namespace {
constexpr unsigned char kSysEx = 0xF0;
constexpr unsigned char kMaker = 0x15;    // the station maker's number
constexpr unsigned char kStation = 0x10;  // the station's device code
constexpr unsigned char kKeyCommand = 0;
constexpr unsigned char kJogCommand = 1;
constexpr unsigned char kKeyDown = 0x40;
constexpr unsigned char kStatusBit = 0x80;  // set in status bytes (the closing F7), never in data
constexpr int kPlayKey = 4;
constexpr int kStopKey = 5;
constexpr int32_t kJogScale = 72;  // one wheel step is 1/72 second
}  // namespace

MidiTransport::MidiTransport(const char* name) : MediaTransport(name) { activateMidi(); }

MidiTransport::~MidiTransport()
{
    if (_active) deactivateMidi();
}

const char* MidiTransport::className() { return "MidiTransport"; }

void MidiTransport::activateMidi()
{
    if (_active || !theApplication || mdInit() < 1) return;
    _midiPort = mdOpenInPort(nullptr);
    if (!_midiPort) return;
    _midiFd = mdGetFd(_midiPort);
    mdSetStampMode(_midiPort, 1);
    _midiInput = XtAppAddInput(theApplication->appContext(), _midiFd,
                               reinterpret_cast<XtPointer>(XtInputReadMask), midiFDCallback, this);
    _active = true;
}

void MidiTransport::deactivateMidi()
{
    if (_midiInput) XtRemoveInput(_midiInput);
    _midiInput = 0;
    if (_midiPort) mdClosePort(_midiPort);
    _midiPort = nullptr;
    _midiFd = -1;
    _active = false;
}

void MidiTransport::accumulateGotos(int64_t delta, int32_t scale)
{
    if (static_cast<uint32_t>(scale) != _pendingTimeScale) flushPendingGotos();
    _pendingDelta += delta;
    _pendingTimeScale = static_cast<uint32_t>(scale);
}

void MidiTransport::flushPendingGotos()
{
    if (_pendingDelta != 0) {
        gotoRelativeTime(_pendingDelta, _pendingTimeScale);
    }
    _pendingDelta = 0;
}

void MidiTransport::midiFDCallback(XtPointer clientData, int*, XtInputId*)
{
    static_cast<MidiTransport*>(clientData)->midiEvent();
}

void MidiTransport::midiEvent()
{
    if (!_active) return;
    int waiting = mdGetWaitingEvents(_midiPort);
    for (int i = 0; i < waiting; ++i) {
        MDevent event;
        // A failure leaves the pending jog to the next batch.
        if (mdReceive(_midiPort, &event, 1) < 1) return;
        if (event.msg[0] == kSysEx && event.sysexmsg) {
            const auto* bytes = reinterpret_cast<const unsigned char*>(event.sysexmsg);
            std::size_t count = event.msglen > 0 ? static_cast<std::size_t>(event.msglen) : 0;
            std::size_t at = 0;
            while (at < count) {
                std::size_t used = parsesysex(bytes + at, count - at);
                if (used == 0) break;
                at += used;
            }
        }
        mdCallFree(event.sysexmsg);
    }
    flushPendingGotos();
}

// Each level consumes the groups led by its own bytes and answers how many
// it took; a byte that leads nothing it knows (the closing F7 among them)
// ends the message.
std::size_t MidiTransport::parsesysex(const unsigned char* bytes, std::size_t count)
{
    std::size_t at = 0;
    while (at + 1 < count && bytes[at] == kSysEx && bytes[at + 1] == kMaker) {
        at += 1;
        at += parseStationSysEx(bytes + at, count - at);
    }
    return at;
}

std::size_t MidiTransport::parseStationSysEx(const unsigned char* bytes, std::size_t count)
{
    std::size_t at = 0;
    while (at + 1 < count && bytes[at] == kMaker && bytes[at + 1] == kStation) {
        at += 1;
        at += parseStationDeviceData(bytes + at, count - at);
    }
    return at;
}

std::size_t MidiTransport::parseStationDeviceData(const unsigned char* bytes, std::size_t count)
{
    std::size_t at = 0;
    // Every triple is bounded: a cut one ends the message, also when the
    // closing F7 stands where its value belongs.
    while (at + 3 <= count && bytes[at] == kStation) {
        unsigned char command = bytes[at + 1];
        unsigned char value = bytes[at + 2];
        if (value & kStatusBit) break;
        if (command == kKeyCommand) {
            flushPendingGotos();  // the wheel moves received before a key act first
            int key = value & 0x1F;
            if (value & kKeyDown) {
                if (key == kPlayKey) play();
                if (key == kStopKey) stop();
            }
        } else if (command == kJogCommand) {
            int steps = value & 0x7F;
            if (steps & 0x40) steps -= 0x80;  // 7-bit two's complement
            accumulateGotos(steps, kJogScale);
        } else {
            break;
        }
        at += 3;
    }
    return at;
}
