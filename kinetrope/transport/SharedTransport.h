// A transport that keeps several players in step through a relay: local
// actions are sent to the relay, and only what comes back from it is
// announced, so every player (the sender too) moves on the relay's word.
#ifndef KINETROPE_TRANSPORT_SHAREDTRANSPORT_H
#define KINETROPE_TRANSPORT_SHAREDTRANSPORT_H

#include <X11/Intrinsic.h>

#include "kinetrope/transport/MediaTransport.h"
#include "kinetrope/transport/SharedMessage.h"
#include "kinetrope/transport/SharedStream.h"

class ShareServer;

//! The player's end of the shared transport.
class SharedTransport : public MediaTransport {
public:
    //! Not connected yet. With a null, empty or "." host it forks a relay on
    //! port (status 0 when the fork failed); otherwise status is 1.
    SharedTransport(const char* name, const char* host, int port, int* status);
    ~SharedTransport() override;
    const char* className() override;

    //! Connects to the relay: 0 connected, 1 host not found, 2 refused five
    //! times, 3 any other failure.
    virtual int open(const char* host, int port);
    //! A local time notice: sends a seek unless it came from playback.
    void newCurrentTime_CB(VkCallbackObject* caller, void* clientData, void* callData) override;
    //! Playback started locally: sends a start.
    virtual void startPlaying_CB(VkCallbackObject* caller, void* clientData, void* callData);
    //! Playback stopped locally (MediaTime_CBStruct* or null): sends a stop.
    virtual void stopPlaying_CB(VkCallbackObject* caller, void* clientData, void* callData);
    //! Sends a new selection.
    virtual void selectionChanged(MediaSelectionChanged_CBStruct* selection);
    //! Send the settings with the value's low 16 bits.
    virtual void playSelOnlyChanged(int value);
    virtual void playbackModeChanged(int value);
    virtual void playbackSpeedChanged(int value);
    //! Writes one message while connected; a short write announces the loss.
    virtual void sendEvent(SharedMessage& message, std::size_t length);
    virtual void sendSimpleEvent(int type, uint16_t value);
    virtual void sendSeekEvent(int type, int64_t time, uint32_t scale);
    //! Reads what the relay sent and announces every whole message.
    virtual void remoteEvent();
    //! Closes the connection; with announce, tells lostServerCallback.
    virtual void closeFd(bool announce);

    //! Whether a relay connection is open.
    bool isConnected() const { return _socket >= 0; }
    //! The relay this player forked, or null.
    ShareServer* relay() const { return _relay; }

    static const char* const playSelOnlyChangedCallback;
    static const char* const playbackModeChangedCallback;
    static const char* const playbackSpeedChangedCallback;
    static const char* const lostServerCallback;

protected:
    //! The pause between refused connections (a test may shorten it).
    virtual void waitBeforeRetry(unsigned seconds);

private:
    static void remoteInputCallback(XtPointer clientData, int* fd, XtInputId* id);
    void dispatch(const SharedMessage& message);

    int _socket = -1;
    XtInputId _socketInput = 0;
    ShareServer* _relay = nullptr;
    SharedStream _received;
};

#endif
