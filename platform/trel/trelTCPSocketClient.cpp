/*
 * Resolves the host and port, then tries the resulting addresses in turn until one connects, and
 * keeps that descriptor until destruction. Any failure leaves _fd at -1, which isConnected
 * reports.
 */
#include "platform/trel/trelTCPSocketClient.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

trelTCPSocketClient::trelTCPSocketClient(const char* host, int port)
{
    if (!host || port <= 0 || port > 65535) return;
    addrinfo hints{};
    // The resolver may return both IPv4 and IPv6 addresses, so each socket takes its family from
    // the address being tried.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    char service[16];
    std::snprintf(service, sizeof service, "%d", port);
    addrinfo* list = nullptr;
    if (::getaddrinfo(host, service, &hints, &list) != 0) return;
    for (addrinfo* a = list; a; a = a->ai_next) {
        int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
            // TCP_NODELAY sends small writes at once instead of holding them back until earlier
            // data is acknowledged.
            int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            _fd = fd;
            break;
        }
        ::close(fd);
    }
    ::freeaddrinfo(list);
}

trelTCPSocketClient::~trelTCPSocketClient()
{
    if (_fd >= 0) ::close(_fd);
}
