#include "platform/sema/UsPollSemaphore.h"

#include <cerrno>
#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

UsPollSemaphore::UsPollSemaphore(UsArena* arena, int count) : UsSemaphore(arena, count) {}

UsPollSemaphore::~UsPollSemaphore()
{
    if (_fd >= 0) ::close(_fd);
}

int UsPollSemaphore::p()
{
    std::lock_guard<std::mutex> hold(_lock);
    if (_ready) {
        // The unit the descriptor announced was taken when it was posted.
        _ready = false;
        showReady(false);
    }
    if (_armed) return 0;
    if (_count > 0) {
        --_count;
        return 1;
    }
    _armed = true;
    return 0;
}

bool UsPollSemaphore::handToWaiter()
{
    if (!_armed) return false;
    _armed = false;
    _ready = true;
    showReady(true);
    return true;
}

int UsPollSemaphore::value() const
{
    std::lock_guard<std::mutex> hold(_lock);
    return _armed ? -1 : _count;
}

int UsPollSemaphore::openFd()
{
    std::lock_guard<std::mutex> hold(_lock);
    if (_fd >= 0) return _fd;
    // Non-blocking so that clearing an already clear descriptor never hangs.
    _fd = eventfd(_ready ? 1 : 0, EFD_CLOEXEC | EFD_NONBLOCK);
    return _fd;
}

int UsPollSemaphore::closeFd()
{
    std::lock_guard<std::mutex> hold(_lock);
    if (_fd < 0) {
        errno = EBADF;
        return -1;
    }
    int fd = _fd;
    _fd = -1;
    return ::close(fd);
}

int UsPollSemaphore::fd() const
{
    std::lock_guard<std::mutex> hold(_lock);
    return _fd;
}

void UsPollSemaphore::showReady(bool ready)
{
    if (_fd < 0) return;
    // The counter only ever moves between 0 and 1, so neither call can block
    // or overflow; EINTR is the only retry.
    int saved = errno;
    uint64_t one = 1;
    if (ready) {
        while (write(_fd, &one, sizeof one) < 0 && errno == EINTR) {}
    } else {
        while (read(_fd, &one, sizeof one) < 0 && errno == EINTR) {}
    }
    errno = saved;
}
