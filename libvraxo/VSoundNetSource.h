// A live source that plays the blocks another process transmits: one trel
// record per block, a 4-byte big-endian rate header and big-endian 16-bit
// stereo samples. Resamples when the sender's rate differs from the
// server's. A lost connection stops it and calls the user's handler (in the
// server thread).
#ifndef LIBVRAXO_VSOUNDNETSOURCE_H
#define LIBVRAXO_VSOUNDNETSOURCE_H

#include "libvraxo/VSoundBuffer.h"

class trelData;
class trelTCPSocketServer;

class VSoundNetSource : public VSoundBuffer {
public:
    //! Bytes of the receiving buffer: one second of stereo at 48000.
    static const int netBufferBytes = 192000;
    //! Sender rates accepted, frames per second.
    static const int minNetRate = 4000;
    static const int maxNetRate = 192000;

    VSoundNetSource();
    //! Stops playing, deletes the data object and then the server socket.
    ~VSoundNetSource() override;

    //! Attaches (and owns) the data object records come from; 0, -1 or -2 while playing.
    int setTrelRecvData(trelData* newObj);
    //! Receives the next record; 0, 1 (connection lost) or the result of reSample.
    int getSamples(float nSeconds, int serverRate, int serverChannels, Sample* serverBuffer) override;
    //! Only 1.0 is accepted; the factor stays 1.0.
    int setPitchShift(float val) override;

    //! TCP server socket the user may attach; owned.
    trelTCPSocketServer* trelServerSocket = nullptr;
    //! Called with userConnectLostData when the connection is lost.
    void (*userConnectLostHandler)(void*) = nullptr;
    //! Argument of userConnectLostHandler.
    void* userConnectLostData = nullptr;

private:
    //! Prints the loss (with the error code unless 0), stops, tells the user; 1.
    //! The handler may destroy this source.
    int connectionLost(int err);
    //! A failed read: -1 when it was given up on request, else a lost
    //! connection (its message shows err when showCode).
    int readFailed(int err, bool showCode);

    trelData* trelRecData = nullptr;
};

#endif
