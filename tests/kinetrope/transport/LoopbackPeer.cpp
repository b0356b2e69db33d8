#include "LoopbackPeer.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace {
using Clock = std::chrono::steady_clock;

sockaddr_in loopback(int port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    return a;
}

int msLeft(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // Clamped at 0 because poll takes a negative timeout as waiting without limit.
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}
}  // namespace

int freeLoopbackPort()
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the kernel choose a free port, which getsockname then reports.
    sockaddr_in a = loopback(0);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

LoopbackPeer::~LoopbackPeer() { close(); }

void LoopbackPeer::close()
{
    if (_fd >= 0) ::close(_fd);
    // Makes a second close, such as the destructor's, do nothing.
    _fd = -1;
}

LoopbackPeer LoopbackPeer::connectTo(int port, int receiveBuffer)
{
    auto deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline) {
        // Each try takes a new socket, since one whose connect failed cannot be reused portably.
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        if (receiveBuffer > 0) {
            // Set before connect, because TCP settles its window scaling during the handshake.
            setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        }
        sockaddr_in a = loopback(port);
        if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return LoopbackPeer(fd);
        ::close(fd);
        poll(nullptr, 0, 10);  // the relay is still starting: ask again
    }
    return LoopbackPeer();
}

bool LoopbackPeer::send(const void* bytes, std::size_t count)
{
    const char* p = static_cast<const char*>(bytes);
    while (count > 0) {
        // MSG_NOSIGNAL turns a vanished peer into an error return instead of a SIGPIPE that would
        // end the test process.
        ssize_t sent = ::send(_fd, p, count, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        p += sent;
        count -= static_cast<std::size_t>(sent);
    }
    return true;
}

std::vector<unsigned char> LoopbackPeer::receive(std::size_t count, int timeoutMs)
{
    std::vector<unsigned char> bytes;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (bytes.size() < count) {
        pollfd p{_fd, POLLIN, 0};
        if (poll(&p, 1, msLeft(deadline)) <= 0) break;
        unsigned char buffer[4096];
        // Bytes beyond count stay in the socket for the next call: for 5000 the reads ask for at
        // most 4096, then 904.
        std::size_t want = std::min(sizeof buffer, count - bytes.size());
        ssize_t got = recv(_fd, buffer, want, 0);
        if (got <= 0) break;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return bytes;
}

SharedMessage LoopbackPeer::receiveMessage(std::size_t size)
{
    SharedMessage m;
    std::vector<unsigned char> bytes = receive(size);
    std::copy(bytes.begin(), bytes.end(), m.bytes);
    // The size is what arrived, so a message cut short shows; the size asked for must fit in
    // m.bytes.
    m.size = bytes.size();
    return m;
}

bool LoopbackPeer::closedByPeer(int timeoutMs)
{
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        pollfd p{_fd, POLLIN | POLLRDHUP, 0};
        if (poll(&p, 1, msLeft(deadline)) <= 0) return false;
        // Checked before reading, so a close is noticed even with data still unread.
        if (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) return true;
        unsigned char buffer[4096];
        // Pending data is thrown away, otherwise poll would return at once each time.
        ssize_t got = recv(_fd, buffer, sizeof buffer, 0);
        if (got <= 0) return true;
    }
}

LoopbackListener::LoopbackListener()
{
    _fd = socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    setsockopt(_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a = loopback(0);
    bind(_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    // Listening starts here, so a connection made before accept is called waits in the queue.
    listen(_fd, 5);
    socklen_t len = sizeof a;
    getsockname(_fd, reinterpret_cast<sockaddr*>(&a), &len);
    _port = ntohs(a.sin_port);
}

LoopbackListener::~LoopbackListener() { ::close(_fd); }

LoopbackPeer LoopbackListener::accept(int timeoutMs)
{
    pollfd p{_fd, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return LoopbackPeer();
    return LoopbackPeer(::accept(_fd, nullptr, nullptr));
}
