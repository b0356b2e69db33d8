#include "kinetrope/transport/ShareServer.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

namespace {
// The relay may be forked while playback threads run: it reports through
// plain writes to descriptor 2, never through stdio.
void report(const char* what)
{
    const char* reason = strerror(errno);
    std::string line = std::string(what) + ": " + reason + "\n";
    ssize_t ignored = write(2, line.data(), line.size());
    (void)ignored;
}

void closeInheritedDescriptors()
{
    if (close_range(3, ~0U, 0) == 0) return;
    long last = sysconf(_SC_OPEN_MAX);
    for (long fd = (last > 0 ? last : 1024) - 1; fd >= 3; --fd) close(static_cast<int>(fd));
}
}  // namespace

ShareServer::ShareServer(int port) : _port(port) {}

ShareServer::ShareServer(int port, int* status) : _port(port)
{
    _pid = fork();
    if (_pid == 0) runChild();
    *status = _pid < 0 ? 0 : 1;
    if (_pid > 0) sched_yield();
}

ShareServer::~ShareServer()
{
    if (_pid <= 0) return;
    if (waitpid(_pid, nullptr, WNOHANG) != 0) return;
    // The relay serves other players on: reap it whenever it ends.
    pid_t pid = _pid;
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

void ShareServer::runChild()
{
    closeInheritedDescriptors();
    ShareServer relay(_port);
    if (!relay.startServer(_port)) _exit(1);
    while (relay._connections.isActive()) relay.doLoop();
    _exit(0);
}

bool ShareServer::startServer(int port)
{
    if (port <= 0 || port > 65535) return false;
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    int on = 1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, 5) != 0) {
        close(fd);
        return false;
    }
    _listenFd = fd;
    return true;
}

bool ShareServer::initConnection()
{
    int fd = accept4(_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
        if (errno != EAGAIN && errno != EWOULDBLOCK) report("Error from accept!");
        return false;
    }
    if (static_cast<int>(_players.size()) >= kMaxPlayers) {
        close(fd);
        return true;
    }
    // Messages go out at once, and what the kernel holds for a player is
    // bounded like the relay's own queue.
    int on = 1;
    int room = static_cast<int>(kMaxQueued);
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &room, sizeof room);
    _connections.add(fd);
    _players[fd];
    for (int type = 0; type < 9; ++type) {
        if (_cached[type]) enqueue(fd, _cache[type].bytes, _cache[type].size);
    }
    flush(fd);
    return true;
}

void ShareServer::doLoop()
{
    std::vector<pollfd> watched;
    watched.push_back({_listenFd, POLLIN, 0});
    for (auto& [fd, player] : _players) {
        short events = POLLIN;
        if (!player.queued.empty()) events |= POLLOUT;
        watched.push_back({fd, events, 0});
    }
    if (poll(watched.data(), watched.size(), -1) < 0) {
        if (errno != EINTR) report("doLoop:select");
        return;
    }
    // Everyone waiting comes in now: a short backlog must not turn players away.
    if (watched[0].revents & POLLIN) {
        while (initConnection()) {
        }
    }
    for (std::size_t i = 1; i < watched.size(); ++i) {
        int fd = watched[i].fd;
        if (!_doomed.count(fd) && (watched[i].revents & (POLLIN | POLLHUP | POLLERR))) readFrom(fd);
    }
    // One write per player for everything this pass queued.
    for (auto& entry : _players) {
        if (!_doomed.count(entry.first)) flush(entry.first);
    }
    dropPending();
}

void ShareServer::readFrom(int fd)
{
    unsigned char buffer[4096];
    ssize_t got = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    if (got <= 0) {
        drop(fd);
        return;
    }
    Player& player = _players[fd];
    player.input.append(buffer, static_cast<std::size_t>(got));
    SharedMessage message;
    for (;;) {
        SharedStream::Result result = player.input.next(message, true);
        if (result == SharedStream::Result::NeedMore) return;
        if (result != SharedStream::Result::Message) {
            // Neither cached nor forwarded: a newcomer must never replay it.
            drop(fd);
            return;
        }
        uint16_t type = message.type();
        if (type < 9) {
            _cache[type] = message;
            _cached[type] = true;
        }
        forward(message);
        if (_doomed.count(fd)) return;
    }
}

void ShareServer::forward(const SharedMessage& message)
{
    for (auto& entry : _players) {
        if (!_doomed.count(entry.first)) enqueue(entry.first, message.bytes, message.size);
    }
}

void ShareServer::enqueue(int fd, const unsigned char* bytes, std::size_t count)
{
    Player& player = _players[fd];
    if (player.queued.size() + count > kMaxQueued) {
        drop(fd);  // a player that never reads must not hold up the others
        return;
    }
    player.queued.append(reinterpret_cast<const char*>(bytes), count);
}

void ShareServer::flush(int fd)
{
    Player& player = _players[fd];
    while (!player.queued.empty()) {
        ssize_t sent =
            send(fd, player.queued.data(), player.queued.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK) return;
            if (errno == EINTR) continue;
            drop(fd);
            return;
        }
        player.queued.erase(0, static_cast<std::size_t>(sent));
    }
}

void ShareServer::drop(int fd) { _doomed[fd] = true; }

void ShareServer::dropPending()
{
    for (auto& entry : _doomed) {
        int fd = entry.first;
        _connections.close(fd);
        _players.erase(fd);
        // Reset rather than close in order: a player that stopped reading
        // would otherwise never see the end behind the bytes it left.
        linger abort{1, 0};
        setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        close(fd);
    }
    _doomed.clear();
}
