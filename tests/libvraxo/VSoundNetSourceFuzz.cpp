// Fuzz target of the network source's reader: the bytes another host sends
// (trel records of a rate header, a size and big-endian samples) arrive on
// a local socket, and the source takes blocks of them as the server would
// until the stream breaks or ends. The first input byte picks the server's
// rate (bits 0-2) and channel count (bit 3); the rest is the stream.
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "libvraxo/Vraxo.h"
#include "platform/audio/AudioSettings.h"
#include "platform/trel/trelData.h"

namespace {

const int kRates[8] = {8000, 11025, 22050, 44100, 48000, 96000, 4000, 192000};
// What one socket buffer takes without a reader.
constexpr size_t kMaxStream = 160 * 1024;
constexpr float kCycle = 0.2f;  // the server's block, in seconds

VSoundNetSource* g_source = nullptr;

void release()
{
    delete g_source;
    VraxoServer::shutdownServer();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    AudioSettings::setDevice("memory");
    VraxoServer::setStartMode(VraxoServer::StartMode::Manual);
    g_source = new VSoundNetSource;  // starts the (threadless) server
    std::atexit(release);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const int rate = kRates[data[0] & 7];
    const int channels = data[0] & 8 ? 1 : 2;
    int sv[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, sv) != 0) std::abort();
    int sendBuffer = 4 * static_cast<int>(kMaxStream);
    setsockopt(sv[0], SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
    size_t length = std::min(size - 1, kMaxStream);
    if (length > 0 && write(sv[0], data + 1, length) != static_cast<ssize_t>(length)) std::abort();
    close(sv[0]);  // the sender is done: the stream ends after its bytes

    if (g_source->setTrelRecvData(new trelData(sv[1])) != 0) __builtin_trap();
    // Exactly one block, so a write past it is caught.
    std::vector<Sample> block(static_cast<size_t>(kCycle * static_cast<float>(rate) * static_cast<float>(channels)));
    for (int cycle = 0; cycle < 64; ++cycle) {
        if (g_source->getSamples(kCycle, rate, channels, block.data()) != 0) break;
    }
    g_source->setTrelRecvData(nullptr);
    close(sv[1]);
    return 0;
}
