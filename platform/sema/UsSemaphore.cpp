/*
 * Keeps the count common to the semaphore kinds: a V offers its unit to a waiter first and raises
 * the count only when none takes it.
 */
#include "platform/sema/UsSemaphore.h"

#include <cerrno>
#include <climits>

UsSemaphore::UsSemaphore(UsArena* arena, int count) : _arena(arena), _count(count) {}

int UsSemaphore::tryP()
{
    std::lock_guard<std::mutex> hold(_lock);
    if (_count <= 0) return 0;
    --_count;
    return 1;
}

int UsSemaphore::v()
{
    std::lock_guard<std::mutex> hold(_lock);
    if (handToWaiter()) return 0;
    if (_count == INT_MAX) {
        errno = EOVERFLOW;
        return -1;
    }
    ++_count;
    return 0;
}
