// Base of every sound source: hands out blocks of samples on demand
// (getSamples), carries its mixing weight and pitch factor, and can be
// played (mixed by the process's VraxoServer) and transmitted (each block
// sent through a trel data object), each independently. The base itself
// produces a test tone.
#ifndef LIBVRAXO_VSOUND_H
#define LIBVRAXO_VSOUND_H

#include "libvraxo/VraxoTypes.h"

#include <atomic>
#include <vector>

class trelData;
class trelTCPSocketClient;
class VraxoServer;

class VSound {
public:
    //! Creates and starts the process's server on first use.
    VSound();
    //! Stops playing and transmitting, then deletes the owned network objects.
    virtual ~VSound();
    VSound(const VSound&) = delete;
    VSound& operator=(const VSound&) = delete;

    //! Mixes the source into the output; 0, or -1 without a server.
    int startPlaying();
    //! Stops mixing it; 0, or -1 without a server.
    int stopPlaying();
    //! Sends its blocks through the data object; 0, -1 without a server, -2 without a data object.
    int startTransmitting();
    //! Stops sending; 0, or -1 without a server.
    int stopTransmitting();
    //! Replaces (and deletes) the data object blocks are sent through; -2 while transmitting.
    int setTrelSendData(trelData* dataObj);

    //! Fills serverBuffer with nSeconds of sound; 0, 1 (finished) or -1.
    virtual int getSamples(float nSeconds, int serverRate, int serverChannels, Sample* serverBuffer);
    //! Stores the weight clamped to -1.0..1.0 and returns it.
    float setIntensity(float val);
    //! Stores the pitch factor; 0, or -1 when the source cannot shift pitch.
    virtual int setPitchShift(float val);
    //! Sends one block (rate header, big-endian samples); always 0.
    int sendSamples(float nSeconds, int serverRate, Sample* serverBuffer);

    //! Next source on the server's list.
    VSound* getNextSound() const { return serverQueueNext; }
    //! Sets the list link (server's list operations only).
    void setNextSound(VSound* next) { serverQueueNext = next; }
    //! Rate of the source's own samples.
    int getSampleRate() const { return sampleRate; }
    //! Mixing weight.
    float getIntensity() const { return intensityScale.load(std::memory_order_relaxed); }
    //! Pitch factor.
    float getPitchShift() const { return pitchShift.load(std::memory_order_relaxed); }
    //! Nonzero while mixed into the output.
    int isPlaying() const { return playing.load() ? 1 : 0; }
    //! Nonzero while blocks are sent.
    int isTransmitting() const { return transmitting.load() ? 1 : 0; }
    //! Channels of the source's own samples.
    int getNChannels() const { return nChannels; }

    //! The process's one server; null before the first source or when it failed to start.
    static VraxoServer* server;

    //! TCP client socket the user may attach; owned, deleted after the data object.
    trelTCPSocketClient* trelClientSocket = nullptr;

protected:
    //! Takes the source off the server for good; every most-derived destructor calls it first.
    void detachFromServer();

    VSound* serverQueueNext = nullptr;
    int curSample = 0;
    int sampleRate = 44100;
    int nChannels = 2;
    std::atomic<float> intensityScale{1.0f};
    std::atomic<float> pitchShift{1.0f};
    std::atomic<bool> playing{false};
    std::atomic<bool> transmitting{false};
    trelData* trelDataObj = nullptr;

private:
    friend class VraxoServer;
    bool _listed = false;              //!< on the server's list; written under the server's lock
    int _holds = 0;                    //!< callers changing the source now; under the server's lock
    std::vector<unsigned char> _wire;  //!< big-endian copy of the block being sent
    bool _sendStalled = false;         //!< the last record was dropped: the peer does not read
};

#endif
