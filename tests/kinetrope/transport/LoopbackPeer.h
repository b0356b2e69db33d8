// Raw TCP peers on loopback that play a player or a relay in the shared
// transport tests, with waits bounded by generous deadlines.
#ifndef TESTS_KINETROPE_TRANSPORT_LOOPBACKPEER_H
#define TESTS_KINETROPE_TRANSPORT_LOOPBACKPEER_H

#include <cstddef>
#include <vector>

#include "kinetrope/transport/SharedMessage.h"

//! A port nothing listens on at the moment.
int freeLoopbackPort();

//! One connected socket.
class LoopbackPeer {
public:
    explicit LoopbackPeer(int fd = -1) : _fd(fd) {}
    ~LoopbackPeer();
    LoopbackPeer(LoopbackPeer&& other) noexcept : _fd(other._fd) { other._fd = -1; }
    LoopbackPeer& operator=(LoopbackPeer&& other) noexcept
    {
        if (this != &other) {
            close();
            _fd = other._fd;
            other._fd = -1;
        }
        return *this;
    }
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    //! Connects to port on 127.0.0.1, retrying while it is refused.
    static LoopbackPeer connectTo(int port, int receiveBuffer = 0);

    bool ok() const { return _fd >= 0; }
    int fd() const { return _fd; }
    //! Writes all bytes (false when the peer is gone).
    bool send(const void* bytes, std::size_t count);
    bool send(const SharedMessage& m) { return send(m.bytes, m.size); }
    //! Reads exactly count bytes; fewer when the stream ends or the deadline passes.
    std::vector<unsigned char> receive(std::size_t count, int timeoutMs = 20000);
    //! Reads one message of the given total size and checks nothing about it.
    SharedMessage receiveMessage(std::size_t size);
    //! Whether the other side closed the connection (waits for it).
    bool closedByPeer(int timeoutMs = 20000);
    void close();

private:
    int _fd;
};

//! A listening socket on loopback that plays the relay.
class LoopbackListener {
public:
    LoopbackListener();
    ~LoopbackListener();
    int port() const { return _port; }
    //! Waits for one connection.
    LoopbackPeer accept(int timeoutMs = 20000);

private:
    int _fd = -1;
    int _port = 0;
};

#endif
