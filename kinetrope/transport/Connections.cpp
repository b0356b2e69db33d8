/*
 * Scans the first _used entries in order, where -1 marks a hole that add refills and nextFd steps
 * over.
 */
#include "kinetrope/transport/Connections.h"

Connections::Connections() : _sockets(4, -1) {}

void Connections::add(int fd)
{
    int slot = -1;
    for (int i = 0; i < _used; ++i) {
        if (_sockets[i] == -1) {
            slot = i;
            break;
        }
    }
    if (slot == -1) {
        if (_used == static_cast<int>(_sockets.size())) _sockets.resize(_sockets.size() * 2, -1);
        slot = _used++;
    }
    _sockets[slot] = fd;
    // The first player takes the count from -1 straight to 1, so a later 0 means that those who
    // came have left.
    _count = _count == -1 ? 1 : _count + 1;
}

void Connections::close(int fd)
{
    for (int i = 0; i < _used; ++i) {
        if (_sockets[i] == fd) {
            _sockets[i] = -1;
            --_count;
            return;
        }
    }
}

int Connections::nextFd()
{
    if (_count <= 0) return -1;
    while (++_cursor < _used) {
        if (_sockets[_cursor] != -1) return _sockets[_cursor];
    }
    return -1;
}
