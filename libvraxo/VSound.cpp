#include "libvraxo/VSound.h"

#include "libvraxo/VraxoServer.h"
#include "platform/base/ByteOrder.h"
#include "platform/trel/trelData.h"
#include "platform/trel/trelTCPSocketClient.h"

#include <cmath>
#include <cstdio>
#include <mutex>

VraxoServer* VSound::server = nullptr;

namespace {

std::mutex& serverCreation()
{
    static std::mutex* m = new std::mutex;
    return *m;
}

void stopServerAtExit()
{
    VraxoServer::shutdownServer();
}

}  // namespace

VSound::VSound()
{
    std::lock_guard<std::mutex> lock(serverCreation());
    if (server) return;
    server = new (std::nothrow) VraxoServer;
    if (!server) {
        std::fprintf(stderr, "Unable to construct VraxoServer\n");
        return;
    }
    if (server->initializeServer() < 0) {
        std::fprintf(stderr, "Initialization of server failed\n");
        delete server;
        server = nullptr;
        return;
    }
    static bool registered = false;
    if (!registered) {
        registered = true;
        std::atexit(stopServerAtExit);
    }
}

VSound::~VSound()
{
    detachFromServer();
    delete trelDataObj;
    delete trelClientSocket;
}

void VSound::detachFromServer()
{
    if (!server) return;
    if (playing) stopPlaying();
    if (transmitting) stopTransmitting();
    server->forgetSound(this);
}

int VSound::startPlaying()
{
    if (!server) {
        std::fprintf(stderr, "VSound::startPlaying - No sound server!!\n");
        return VRAXO_ERROR;
    }
    // The flags and the list change in one step: the server thread itself
    // stops sources (a failed send, a lost connection).
    std::lock_guard<std::mutex> lock(server->_mutex);
    if (playing) {
        std::fprintf(stderr, "VSound::startPlaying - Already playing!\n");
        return 0;
    }
    if (!transmitting) server->addSoundLocked(this);
    playing = true;
    return 0;
}

int VSound::stopPlaying()
{
    if (!server) {
        std::fprintf(stderr, "VSound::stopPlaying - No sound server!!\n");
        return VRAXO_ERROR;
    }
    std::unique_lock<std::mutex> lock(server->_mutex);
    if (!playing) {
        std::fprintf(stderr, "VSound::stopPlaying - I'm not playing!!\n");
        return 0;
    }
    playing = false;
    if (!transmitting) server->takeOffLocked(lock, this);
    return 0;
}

int VSound::startTransmitting()
{
    if (!server) {
        std::fprintf(stderr, "VSound::startTransmitting - No sound server!!\n");
        return VRAXO_ERROR;
    }
    std::lock_guard<std::mutex> lock(server->_mutex);
    if (transmitting) {
        std::fprintf(stderr, "VSound::startTrasmitting - Already sending!\n");
        return 0;
    }
    if (!trelDataObj) {
        std::fprintf(stderr, "startTrasmitting-Can't transmit with no connection!\n");
        return VRAXO_CONNECTION_STATE;
    }
    if (!playing) server->addSoundLocked(this);
    transmitting = true;
    return 0;
}

int VSound::stopTransmitting()
{
    if (!server) {
        std::fprintf(stderr, "VSound::stopTransmitting - No sound server!!\n");
        return VRAXO_ERROR;
    }
    std::unique_lock<std::mutex> lock(server->_mutex);
    if (!transmitting) {
        std::fprintf(stderr, "VSound::stopTransmitting - I'm not sending!!\n");
        return 0;
    }
    transmitting = false;
    if (!playing) server->takeOffLocked(lock, this);
    return 0;
}

int VSound::setTrelSendData(trelData* dataObj)
{
    std::fprintf(stderr, "setTrelSendData!!!\n");
    // A cycle may still be sending through the old object (a stop does not
    // wait for it): it must leave before the object goes.
    VraxoServer::Hold hold(this);
    if (transmitting) {
        std::fprintf(stderr, "Vraxo - Can't change the connection while transmitting\n");
        return VRAXO_CONNECTION_STATE;
    }
    if (dataObj != trelDataObj) delete trelDataObj;
    trelDataObj = dataObj;
    if (trelDataObj) {
        trelDataObj->setPrintReturnErr(1);
        trelDataObj->setHeaderSize(4);
    }
    return 0;
}

int VSound::getSamples(float nSeconds, int serverRate, int serverChannels, Sample* serverBuffer)
{
    std::fprintf(stderr, ".");
    if (!serverBuffer) {
        std::fprintf(stderr, "VSound::getSamples - Bad buf pointer passed\n");
        return VRAXO_ERROR;
    }
    int nFrames = static_cast<int>(nSeconds * static_cast<float>(serverRate));
    int nSamples = nFrames * serverChannels;
    double pitch = getPitchShift();
    for (int i = 0; i < nSamples; i += 2) {
        double v = std::sin(6.28 * curSample * 2000.0) * 32000.0 * pitch;
        // Out-of-range factors give silence rather than an undefined conversion.
        long long t = (std::fabs(v) < 9.0e18) ? static_cast<long long>(v) : 0;
        Sample s = static_cast<Sample>(static_cast<uint16_t>(t & 0xffff));
        serverBuffer[i] = s;
        if (i + 1 < nSamples) serverBuffer[i + 1] = s;
        curSample = static_cast<int>(static_cast<unsigned>(curSample) + 1u);  // wraps, never overflows
    }
    return 0;
}

float VSound::setIntensity(float val)
{
    if (val < -1.0f) val = -1.0f;
    else if (val > 1.0f) val = 1.0f;
    intensityScale = val;
    return val;
}

int VSound::setPitchShift(float val)
{
    pitchShift = val;
    return 0;
}

int VSound::sendSamples(float nSeconds, int serverRate, Sample* serverBuffer)
{
    if (!trelDataObj || !serverBuffer) return 0;
    int nFrames = static_cast<int>(nSeconds * static_cast<float>(serverRate));
    // The block is the server's, whatever the source's own channel count.
    int nSamples = nFrames * VraxoServer::channels;
    if (nSamples < 0) nSamples = 0;
    // The wire carries big-endian samples whatever this machine's order.
    _wire.resize(static_cast<size_t>(nSamples) * 2);
    for (int i = 0; i < nSamples; ++i)
        byteorder::writeBE16(&_wire[static_cast<size_t>(i) * 2], static_cast<uint16_t>(serverBuffer[i]));
    unsigned char header[4];
    byteorder::writeBE32(header, static_cast<uint32_t>(serverRate));
    // A send blocked on a slow peer must not hold up stopping the server or
    // a caller replacing the connection.
    trelDataObj->setAbortFD(server ? server->getAbortFD() : -1);
    // Nor may a peer that does not read hold up local playback: a record
    // gets half a block's time, and none while the peer is known to lag.
    trelDataObj->setSendTimeout(_sendStalled ? 0 : static_cast<int>(nSeconds * 500.0f));
    int err = trelDataObj->sendData(header, _wire.data(), nSamples * 2);
    // Given up on request: not a failure of the connection.
    if (err == TREL_ERR_ABORTED) return 0;
    if (err == TREL_ERR_BUSY) {
        if (!_sendStalled) std::fprintf(stderr, "sendSamples - the receiver does not keep up, dropping blocks\n");
        _sendStalled = true;
        return 0;
    }
    _sendStalled = false;
    if (err != 0) {
        std::fprintf(stderr, "sendData failed(%d).. ending transmission\n", err);
        stopTransmitting();
    }
    return 0;
}
