#include "libvraxo/VSoundNetSource.h"

#include "libvraxo/VraxoServer.h"
#include "platform/base/ByteOrder.h"
#include "platform/trel/trelData.h"
#include "platform/trel/trelTCPSocketServer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Received samples arrive big-endian; turns them to native order in place.
void fromWire(Sample* samples, int count)
{
    unsigned char* bytes = reinterpret_cast<unsigned char*>(samples);
    for (int i = 0; i < count; ++i) samples[i] = static_cast<Sample>(byteorder::readBE16(bytes + 2 * i));
}

}  // namespace

VSoundNetSource::VSoundNetSource() = default;

VSoundNetSource::~VSoundNetSource()
{
    detachFromServer();
    delete trelRecData;
    delete trelServerSocket;
}

int VSoundNetSource::setTrelRecvData(trelData* newObj)
{
    // A stopped source's cycle may still wait inside the old object.
    VraxoServer::Hold hold(this);
    if (playing) {
        std::fprintf(stderr, "can't change connection while playing!\n");
        return VRAXO_CONNECTION_STATE;
    }
    if (newObj != trelRecData) delete trelRecData;
    trelRecData = newObj;
    if (trelRecData) {
        trelRecData->setPrintReturnErr(1);
        trelRecData->setHeaderSize(4);
    }
    nChannels = 2;
    bufferSize = netBufferBytes;
    if (sampleBuffer) return 0;
    sampleBuffer = static_cast<Sample*>(std::calloc(netBufferBytes, 1));
    std::fprintf(stderr, "bufferSize:%d\n", netBufferBytes);
    if (!sampleBuffer) return VRAXO_ERROR;
    totalSamples = netBufferBytes / 2;
    totalTime = 1.0;
    std::fprintf(stderr, "Total Time = %f seconds\n", totalTime);
    return 0;
}

int VSoundNetSource::connectionLost(int err)
{
    if (err != 0) std::fprintf(stderr, "NetSource - Lost connection(%d).  Stopping sound\n", err);
    else std::fprintf(stderr, "NetSource - Lost connection.  Stopping sound\n");
    stopPlaying();
    std::fprintf(stderr, "Calling user connection handler\n");
    // The handler may delete this source: nothing of it is used afterwards.
    void (*handler)(void*) = userConnectLostHandler;
    void* data = userConnectLostData;
    if (handler) handler(data);
    return 1;
}

int VSoundNetSource::readFailed(int err, bool showCode)
{
    // Given up on request (the server stops, or the source is being changed
    // or destroyed): nothing was lost, the cycle just leaves the source.
    if (err == TREL_ERR_ABORTED) return VRAXO_ERROR;
    return connectionLost(showCode ? err : 0);
}

int VSoundNetSource::getSamples(float nSeconds, int serverRate, int serverChannels, Sample* serverBuffer)
{
    if (sampleBuffer) std::memset(sampleBuffer, 0, bufferSize);
    if (!trelRecData) {
        std::fprintf(stderr, "Calling user connection handler\n");
        void (*handler)(void*) = userConnectLostHandler;
        if (handler) handler(userConnectLostData);
        return 1;
    }
    // The wait for the next record ends when the server must leave the source.
    trelRecData->setAbortFD(server ? server->getAbortFD() : -1);
    unsigned char header[4];
    if (int e = trelRecData->getHeader(header)) return readFailed(e, true);
    int rate = static_cast<int32_t>(byteorder::readBE32(header));
    int size = 0;
    if (int e = trelRecData->getSize(&size)) return readFailed(e, false);
    // A record this side cannot have been sent by a source is a broken stream.
    if (rate < minNetRate || rate > maxNetRate || size < 0 || size % 2 != 0 || !serverBuffer)
        return connectionLost(0);
    sampleRate = rate;
    if (rate == serverRate) {
        int blockSamples = static_cast<int>(nSeconds * static_cast<float>(serverRate) * static_cast<float>(serverChannels));
        if (size > blockSamples * 2) return connectionLost(0);
        if (int e = trelRecData->getData(serverBuffer, blockSamples * 2)) return readFailed(e, false);
        fromWire(serverBuffer, size / 2);
        // A short record leaves the rest of the block silent, not stale.
        for (int i = size / 2; i < blockSamples; ++i) serverBuffer[i] = 0;
        return 0;
    }
    if (!sampleBuffer || size > static_cast<int>(bufferSize)) return connectionLost(0);
    if (int e = trelRecData->getData(sampleBuffer, static_cast<int>(bufferSize))) return readFailed(e, false);
    fromWire(sampleBuffer, size / 2);
    return reSampleLive(nSeconds, serverRate, serverChannels, serverBuffer, size / 2 / nChannels);
}

int VSoundNetSource::setPitchShift(float val) { return refusePitchShift(val, "input"); }
