// The sending end of a record connection: a TCP socket connected to a host
// and port. Owns its descriptor.
#ifndef PLATFORM_TREL_TRELTCPSOCKETCLIENT_H
#define PLATFORM_TREL_TRELTCPSOCKETCLIENT_H

class trelTCPSocketClient {
public:
    //! Connects to host (name or numeric address) and port; see isConnected.
    trelTCPSocketClient(const char* host, int port);
    ~trelTCPSocketClient();
    trelTCPSocketClient(const trelTCPSocketClient&) = delete;
    trelTCPSocketClient& operator=(const trelTCPSocketClient&) = delete;

    //! True when the connection was made.
    bool isConnected() const { return _fd >= 0; }
    //! The connected descriptor, or -1.
    int getFD() const { return _fd; }

private:
    int _fd = -1;
};

#endif
