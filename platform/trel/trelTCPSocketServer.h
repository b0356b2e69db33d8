// The receiving end of a record connection: listens on a TCP port and
// accepts one connection. Owns both descriptors.
#ifndef PLATFORM_TREL_TRELTCPSOCKETSERVER_H
#define PLATFORM_TREL_TRELTCPSOCKETSERVER_H

class trelTCPSocketServer {
public:
    //! Listens on port (0: any free port) of the numeric address bindAddress.
    explicit trelTCPSocketServer(int port, const char* bindAddress = "0.0.0.0");
    ~trelTCPSocketServer();
    trelTCPSocketServer(const trelTCPSocketServer&) = delete;
    trelTCPSocketServer& operator=(const trelTCPSocketServer&) = delete;

    //! True when the port is listening.
    bool isListening() const { return _listenFd >= 0; }
    //! The port listened on, or -1.
    int getPort() const { return _port; }
    //! Waits up to timeoutMs (-1: no limit) for a connection; 0, or -1 on time-out or error.
    int acceptConnection(int timeoutMs);
    //! The accepted connection's descriptor, or -1.
    int getFD() const { return _fd; }

private:
    int _listenFd = -1;
    int _fd = -1;
    int _port = -1;
};

#endif
