/*
 * Blocks P callers on a condition variable and passes a V's unit to a sleeper through _grants,
 * leaving _count untouched.
 */
#include "platform/sema/UsPlainSemaphore.h"

#include "platform/base/FatalAssert.h"

UsPlainSemaphore::UsPlainSemaphore(UsArena* arena, int count) : UsSemaphore(arena, count) {}

UsPlainSemaphore::~UsPlainSemaphore()
{
    // The arena refuses to free a semaphore somebody sleeps on.
    FATAL_ASSERT(_waiters == 0);
}

int UsPlainSemaphore::p()
{
    std::unique_lock<std::mutex> hold(_lock);
    if (_count > 0) {
        --_count;
        return 1;
    }
    ++_waiters;
    _wake.wait(hold, [this] { return _grants > 0; });
    --_grants;
    --_waiters;
    return 1;
}

bool UsPlainSemaphore::handToWaiter()
{
    // With 2 sleepers and 2 grants not yet taken, everyone is served, so the next V raises _count
    // instead.
    if (_waiters <= _grants) return false;
    ++_grants;
    _wake.notify_one();
    return true;
}

int UsPlainSemaphore::value() const
{
    std::lock_guard<std::mutex> hold(_lock);
    return _count - (_waiters - _grants);
}
