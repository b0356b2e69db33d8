// The relay: a child process that accepts players on a TCP port, forwards
// every message to all of them (the sender too), replays the latest message
// of each type to a newcomer and ends when its last player has left.
#ifndef KINETROPE_TRANSPORT_SHARESERVER_H
#define KINETROPE_TRANSPORT_SHARESERVER_H

#include <sys/types.h>

#include <cstddef>
#include <map>
#include <string>

#include "kinetrope/transport/Connections.h"
#include "kinetrope/transport/SharedMessage.h"
#include "kinetrope/transport/SharedStream.h"

//! The relay; the parent keeps this record, the forked child runs it.
class ShareServer {
public:
    //! Players served at once; a further one is closed as it comes.
    static constexpr int kMaxPlayers = 64;
    //! Bytes waiting for one player before it counts as stalled and is dropped.
    static constexpr std::size_t kMaxQueued = 64 * 1024;

    //! Forks the relay on port; status 1 when forked, 0 when the fork failed.
    ShareServer(int port, int* status);
    //! Parent side: reaps the relay once it ends (without waiting for it).
    virtual ~ShareServer();

    ShareServer(const ShareServer&) = delete;
    ShareServer& operator=(const ShareServer&) = delete;

    //! Listens on every local address; false when that cannot be done.
    virtual bool startServer(int port);
    //! Accepts one waiting player and sends it the cached messages; false
    //! when none was waiting.
    virtual bool initConnection();
    //! Waits for sockets to become ready and serves them once.
    virtual void doLoop();

    //! The relay's process id in the parent (-1 when the fork failed).
    pid_t pid() const { return _pid; }

private:
    struct Player {
        SharedStream input;
        std::string queued;  // bytes not yet written
    };
    explicit ShareServer(int port);
    [[noreturn]] void runChild();
    void readFrom(int fd);
    void forward(const SharedMessage& message);
    void enqueue(int fd, const unsigned char* bytes, std::size_t count);
    void flush(int fd);
    void drop(int fd);
    void dropPending();

    int _port;
    Connections _connections;
    int _listenFd = -1;
    pid_t _pid = -1;
    SharedMessage _cache[9];
    bool _cached[9] = {};
    std::map<int, Player> _players;
    std::map<int, bool> _doomed;  // players to drop at the end of the pass
};

#endif
