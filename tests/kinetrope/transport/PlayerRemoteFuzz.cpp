// Fuzz target of the player's remote inputs: bytes from the shared-transport
// relay, through a loopback socket, and system-exclusive bytes from the MIDI
// control station, wired as the player wires them (the relay's times reach
// the station's transport, whose jogs go back to the relay). The first byte
// says how many of the rest go to the relay; the others are the station's.
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "kinetrope/transport/MidiTransport.h"
#include "kinetrope/transport/SharedTransport.h"

namespace {

// A listening socket on loopback standing in for the relay.
int listener(int* port)
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, 4) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        __builtin_trap();
    *port = ntohs(address.sin_port);
    return fd;
}

void follow(VkCallbackObject*, void* target, void* time)
{
    static_cast<MediaTransport*>(target)->newCurrentTime_CB(nullptr, nullptr, time);
}

// What the player sent to the relay is read and dropped.
void drain(int fd)
{
    unsigned char sink[4096];
    while (recv(fd, sink, sizeof sink, MSG_DONTWAIT) > 0) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int port = 0;
    static int listening = listener(&port);
    if (size < 1 || size > (1u << 16)) return 0;
    std::size_t toRelay = std::min<std::size_t>(size - 1, std::size_t(data[0]) * 64);
    const uint8_t* wire = data + 1;
    const uint8_t* station = wire + toRelay;
    std::size_t stationBytes = size - 1 - toRelay;

    int status = 0;
    SharedTransport shared("shared", "otherhost", 0, &status);
    MidiTransport midi("midi");
    MediaDuration_CBStruct duration{6000, 600};  // a 10-second movie
    shared.newMediaDuration_CB(nullptr, nullptr, &duration);
    midi.newMediaDuration_CB(nullptr, nullptr, &duration);
    shared.addCallback(MediaTransport::currentTimeChangedCallback, &follow, &midi);
    midi.addCallback(MediaTransport::currentTimeChangedCallback, &follow, &shared);
    if (shared.open(".", port) != 0) __builtin_trap();
    int relay = accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
    if (relay < 0) __builtin_trap();

    // Loopback delivers at once: each read takes up to 4096 bytes.
    std::size_t sent = 0;
    while (sent < toRelay && shared.isConnected()) {
        ssize_t n = send(relay, wire + sent, toRelay - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += std::size_t(n);
        for (ssize_t left = n + 4096; left > 0 && shared.isConnected(); left -= 4096)
            shared.remoteEvent();
        drain(relay);
    }
    std::size_t at = 0;
    while (at < stationBytes) {
        std::size_t used = midi.parsesysex(station + at, stationBytes - at);
        at += used ? used : 1;
    }
    midi.flushPendingGotos();
    drain(relay);
    close(relay);
    return 0;
}
