// Connecting a player to its relay.
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Vk/VkApp.h"
#include "kinetrope/transport/SharedTransport.h"

namespace {
constexpr int kAttempts = 5;

// The first IPv4 address of host (127.0.0.1 for the local relay).
bool resolve(const char* host, in_addr* address)
{
    // The same three spellings of a local host make the constructor fork a relay, so the two tests
    // must stay alike.
    if (!host || !*host || std::strcmp(host, ".") == 0) {
        address->s_addr = htonl(INADDR_LOOPBACK);
        return true;
    }
    addrinfo hints{};
    // Asking for IPv4 only is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) != 0 || !found) return false;
    *address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
    return true;
}
}  // namespace

int SharedTransport::open(const char* host, int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (!resolve(host, &address.sin_addr)) return 1;
    // The wait doubles after each refusal: 2, 4, 8 and 16 seconds, so five refused attempts take
    // about 30 seconds, and the caller is blocked meanwhile.
    unsigned wait = 2;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        // Each attempt takes a new socket, since one whose connect failed cannot be relied on for
        // another try.
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return 3;
        int rc;
        do {
            rc = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        } while (rc != 0 && errno == EINTR);
        if (rc == 0) {
            int on = 1;  // actions must not wait for more to send
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            _socket = fd;
            _received.clear();
            // Without an application there is no event loop to watch the socket, so remoteEvent()
            // is not called from here on its own.
            if (theApplication) {
                _socketInput = XtAppAddInput(theApplication->appContext(), fd,
                                             reinterpret_cast<XtPointer>(XtInputReadMask),
                                             remoteInputCallback, this);
            }
            return 0;
        }
        // Saved first because close() may overwrite errno.
        int error = errno;
        close(fd);
        if (error != ECONNREFUSED) return 3;
        // A freshly forked relay may not listen yet.
        if (attempt < kAttempts) waitBeforeRetry(wait);
        wait *= 2;
    }
    return 2;
}

void SharedTransport::waitBeforeRetry(unsigned seconds) { sleep(seconds); }
