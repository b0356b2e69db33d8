/*
 * Sets up an IPv4 listening socket at construction, then waits on request for a peer and stores
 * its descriptor beside the listening one. The members are set only after every required setup
 * step has succeeded, so a failed constructor leaves _listenFd at -1 and acceptConnection returns
 * -1 at once.
 */
#include "platform/trel/trelTCPSocketServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

trelTCPSocketServer::trelTCPSocketServer(int port, const char* bindAddress)
{
    if (port < 0 || port > 65535 || !bindAddress) return;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    if (::inet_pton(AF_INET, bindAddress, &addr.sin_addr) != 1) return;
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    // SO_REUSEADDR lets a restarted program bind the port while old connections on it are still in
    // TIME_WAIT.
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    socklen_t len = sizeof addr;
    // getsockname overwrites addr with the bound address, so a requested port 0 becomes the number
    // the system picked.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 1) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return;
    }
    _listenFd = fd;
    _port = ntohs(addr.sin_port);
}

trelTCPSocketServer::~trelTCPSocketServer()
{
    if (_fd >= 0) ::close(_fd);
    if (_listenFd >= 0) ::close(_listenFd);
}

int trelTCPSocketServer::acceptConnection(int timeoutMs)
{
    if (_listenFd < 0) return -1;
    pollfd p{_listenFd, POLLIN, 0};
    int r;
    do {
        r = ::poll(&p, 1, timeoutMs);
    } while (r < 0 && errno == EINTR);
    if (r <= 0) return -1;
    int fd = ::accept4(_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return -1;
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // The earlier connection is closed only once a new one has been accepted; a time-out leaves it
    // open.
    if (_fd >= 0) ::close(_fd);
    _fd = fd;
    return 0;
}
