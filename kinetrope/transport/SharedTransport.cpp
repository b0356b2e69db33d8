/*
 * Turns local playback actions into wire messages for the relay and manages the life of the
 * connection. The notice handlers pass through sendSimpleEvent or sendSeekEvent, or build a
 * selection, and all end in sendEvent, which does nothing while no socket is open. The socket, its
 * Xt input and the partly received bytes belong together, and closeFd resets all three.
 */
#include "kinetrope/transport/SharedTransport.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Vk/VkApp.h"
#include "kinetrope/transport/ShareServer.h"

const char* const SharedTransport::playSelOnlyChangedCallback = "playSelOnlyChangedCallback";
const char* const SharedTransport::playbackModeChangedCallback = "playbackModeChangedCallback";
const char* const SharedTransport::playbackSpeedChangedCallback = "playbackSpeedChangedCallback";
const char* const SharedTransport::lostServerCallback = "lostServerCallback";

namespace {
bool isLocalHost(const char* host) { return !host || !*host || std::strcmp(host, ".") == 0; }
}  // namespace

SharedTransport::SharedTransport(const char* name, const char* host, int port, int* status)
    : MediaTransport(name)
{
    *status = 1;
    // Only a local host forks a relay; otherwise _relay stays null and status stays 1.
    if (!isLocalHost(host)) return;
    _relay = new ShareServer(port, status);
    if (*status == 0) {
        delete _relay;
        _relay = nullptr;
    }
}

SharedTransport::~SharedTransport()
{
    if (isConnected()) closeFd(false);
    delete _relay;
}

const char* SharedTransport::className() { return "SharedTransport"; }

void SharedTransport::newCurrentTime_CB(VkCallbackObject* caller, void* clientData, void* callData)
{
    auto* t = static_cast<MediaTime_CBStruct*>(callData);
    // A notice that repeats the current time and scale stops here: it neither reaches the base
    // class nor sends a seek.
    if (!t || (t->time == _currentTime && t->timeScale == _timeScale)) return;
    MediaTransport::newCurrentTime_CB(caller, clientData, callData);
    if (!t->fromPlayback) sendSeekEvent(SHARED_SEEK, t->time, t->timeScale);
}

void SharedTransport::startPlaying_CB(VkCallbackObject*, void*, void*)
{
    sendSimpleEvent(SHARED_START, 0);
}

void SharedTransport::stopPlaying_CB(VkCallbackObject*, void*, void* callData)
{
    auto* t = static_cast<MediaTime_CBStruct*>(callData);
    if (t) {
        sendSeekEvent(SHARED_STOP, t->time, t->timeScale);
    } else {
        // Without a time from the caller, the stop carries the transport's own current time.
        sendSeekEvent(SHARED_STOP, _currentTime, _timeScale);
    }
}

void SharedTransport::selectionChanged(MediaSelectionChanged_CBStruct* s)
{
    // A scale of 0 or less means no selection: start and duration go out as 0, and the scale
    // itself is sent unchanged.
    bool none = s->timeScale <= 0;
    SharedMessage m =
        SharedMessage::selection(none ? 0 : s->start, none ? 0 : s->duration, s->timeScale);
    sendEvent(m, m.size);
}

void SharedTransport::playSelOnlyChanged(int value)
{
    sendSimpleEvent(SHARED_PLAY_SEL_ONLY, static_cast<uint16_t>(value));
}

void SharedTransport::playbackModeChanged(int value)
{
    sendSimpleEvent(SHARED_LOOP_MODE, static_cast<uint16_t>(value));
}

void SharedTransport::playbackSpeedChanged(int value)
{
    // The cast keeps negative speeds as two's complement: -100 goes out as 0xFF9C.
    sendSimpleEvent(SHARED_SPEED, static_cast<uint16_t>(value));
}

void SharedTransport::sendSimpleEvent(int type, uint16_t value)
{
    SharedMessage m = SharedMessage::simple(static_cast<uint16_t>(type), value);
    sendEvent(m, m.size);
}

void SharedTransport::sendSeekEvent(int type, int64_t time, uint32_t scale)
{
    SharedMessage m = SharedMessage::time(static_cast<uint16_t>(type), time, scale);
    sendEvent(m, m.size);
}

void SharedTransport::sendEvent(SharedMessage& message, std::size_t length)
{
    if (!isConnected()) return;
    message.bytes[0] = 0;
    message.bytes[1] = SharedMessage::kMagic;
    // MSG_NOSIGNAL: a relay that went away must not end the player.
    ssize_t sent;
    do {
        sent = send(_socket, message.bytes, length, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    // A failed send returns -1, so it takes the same path as a short write.
    if (sent != static_cast<ssize_t>(length)) callCallbacks(lostServerCallback, nullptr);
}

void SharedTransport::closeFd(bool announce)
{
    // The input goes before the descriptor is closed, or Xt would go on watching a number that the
    // system may reuse.
    if (_socketInput) XtRemoveInput(_socketInput);
    _socketInput = 0;
    if (_socket >= 0) close(_socket);
    _socket = -1;
    // A partial message left here would be read as the start of the next connection's first one.
    _received.clear();
    // Announced last, so that callbacks already find isConnected() false.
    if (announce) callCallbacks(lostServerCallback, nullptr);
}

void SharedTransport::remoteInputCallback(XtPointer clientData, int*, XtInputId*)
{
    static_cast<SharedTransport*>(clientData)->remoteEvent();
}
