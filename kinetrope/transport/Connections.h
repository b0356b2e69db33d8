// The relay's table of player sockets.
#ifndef KINETROPE_TRANSPORT_CONNECTIONS_H
#define KINETROPE_TRANSPORT_CONNECTIONS_H

#include <vector>

//! Player sockets in entries that are reused once freed.
class Connections {
public:
    Connections();
    //! Puts fd into the first free entry (or a new one) and counts it.
    void add(int fd);
    //! Frees the entry holding fd; counts it down when found.
    void close(int fd);
    //! Starts a walk over the used entries.
    void rewind() { _cursor = -1; }
    //! The next socket of the walk, -1 after the last (or at once when empty).
    int nextFd();
    //! Players connected; -1 before the first one came.
    int count() const { return _count; }
    //! True until every player that came has left.
    bool isActive() const { return _count > 0 || _count == -1; }

private:
    int _count = -1;
    int _used = 0;
    int _cursor = -1;
    std::vector<int> _sockets;  // -1 marks a free entry; room doubles when full
};

#endif
