/*
 * Records from an audio input port and passes each block on while it is fresh. openPort must
 * succeed first; it sets up the port and the buffer for the input rate of that moment. getSamples
 * asks for the rate again on each block, waits in waitFilled until enough input has arrived, and
 * then reads straight into the server's buffer when the rates agree, or through sampleBuffer and
 * reSampleLive when they differ.
 */
#include "libvraxo/VSoundInput.h"

#include "libvraxo/VraxoServer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

VSoundInput::VSoundInput() = default;

VSoundInput::~VSoundInput()
{
    // A server cycle may be waiting on the port, so the source leaves the server before the port
    // is closed.
    detachFromServer();
    closePort();
    std::free(portName);
}

void VSoundInput::closePort()
{
    if (port) alClosePort(port);
    if (portConfig) alFreeConfig(portConfig);
    port = nullptr;
    portConfig = nullptr;
}

int VSoundInput::openPort(const char* name)
{
    // The cycle may still wait for input on the old port and buffer.
    VraxoServer::Hold hold(this);
    std::free(portName);
    portName = strdup(name ? name : "");
    int rate = VraxoServer::getInputRate();
    std::fprintf(stderr, "VSoundInput::openPort - Sample rate = %ld\n", static_cast<long>(rate));
    // -1 (digital input) and -2 (no rate) are no rate to record at.
    if (rate <= 0) {
        std::fprintf(stderr, "VSoundInput::openPort - No usable input rate\n");
        return VRAXO_ERROR;
    }
    // Done after the rate check, so a refused rate leaves the earlier port open.
    closePort();
    sampleRate = rate;
    nChannels = 2;
    portConfig = alNewConfig();
    alSetChannels(portConfig, 2);
    alSetWidth(portConfig, AL_SAMPLE_16);
    alSetQueueSize(portConfig, sampleRate);
    std::free(sampleBuffer);
    bufferSize = static_cast<uint32_t>(sampleRate) * 2;
    sampleBuffer = static_cast<Sample*>(std::calloc(bufferSize, 1));
    // Both this failure and a failed alOpenPort leave a null pointer that getSamples tests, so it
    // refuses to run.
    if (!sampleBuffer) {
        std::fprintf(stderr, "VSoundInput::openPort - Unable to allocate %d bytes\n", static_cast<int>(bufferSize));
        closePort();
        return VRAXO_ERROR;
    }
    totalSamples = static_cast<int>(bufferSize / 2);
    totalTime = 1.0;
    std::fprintf(stderr, "Total Time = %f seconds\n", totalTime);
    port = alOpenPort(portName, "r", portConfig);
    if (!port) {
        std::fprintf(stderr, "VSoundInput::openPort - Unable to open audio port %s\n", portName);
        closePort();
        return VRAXO_ERROR;
    }
    std::fprintf(stderr, "VSoundIntput::openPort - opened audio port\n");
    return 0;
}

// Polls instead of blocking in the read, so that a stopping server can end the wait through
// napTick. Without a server it sleeps 10 ms between looks and goes on until the input has arrived.
bool VSoundInput::waitFilled(int samples)
{
    while (alGetFilled(port) < samples) {
        if (server) {
            if (!server->napTick()) return false;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    return true;
}

int VSoundInput::getSamples(float nSeconds, int serverRate, int serverChannels, Sample* serverBuffer)
{
    if (!sampleBuffer || !port || !serverBuffer) {
        std::fprintf(stderr, "VSoundInput::getSamples - input port not open\n");
        return VRAXO_ERROR;
    }
    int rate = VraxoServer::getInputRate();
    if (rate <= 0) {
        std::fprintf(stderr, "VSoundInput::getSamples - No usable input rate\n");
        return VRAXO_ERROR;
    }
    sampleRate = rate;
    // Set again for each block, since the source may have gained or lost its server since the last
    // one.
    alSetAbortFD(port, server ? server->getAbortFD() : -1);
    if (sampleRate == serverRate && getPitchShift() == 1.0f) {
        int nSamples = static_cast<int>(nSeconds * static_cast<float>(serverRate) * static_cast<float>(serverChannels));
        std::fprintf(stderr, "before read: want:%d \t have:%d\n", nSamples / nChannels, alGetFilled(port));
        if (!waitFilled(nSamples)) return VRAXO_ERROR;
        if (alReadFrames(port, serverBuffer, nSamples / nChannels) < 0) return VRAXO_ERROR;
        std::fprintf(stderr, "after: want:%d \t have:%d\n", nSamples / nChannels, alGetFilled(port));
        return 0;
    }
    // Counted at the input rate, not the server's: 0.1 s of stereo at 44100 is 8820 samples, or
    // 4410 frames, from which a server at 48000 needs 4800.
    int nSamples = static_cast<int>(nSeconds * static_cast<float>(sampleRate) * static_cast<float>(serverChannels));
    // The buffer was sized in openPort, but the rate may have risen since; a block that no longer
    // fits is refused before anything is read.
    if (nSamples > totalSamples) {
        std::fprintf(stderr, "VSoundInput::getSamples - input rate %d too high for the buffer\n", sampleRate);
        return VRAXO_ERROR;
    }
    if (!waitFilled(nSamples)) return VRAXO_ERROR;
    std::fprintf(stderr, "%d\n", nSamples);
    if (alReadFrames(port, sampleBuffer, nSamples / nChannels) < 0) return VRAXO_ERROR;
    return reSampleLive(nSeconds, serverRate, serverChannels, serverBuffer, nSamples / nChannels);
}

int VSoundInput::setPitchShift(float val) { return refusePitchShift(val, "input"); }
