/*
 * Counts the calls running through each live semaphore, all under one process-wide lock. Handles
 * serve only as map keys and are not dereferenced here. Because enter and retire take the same
 * lock, a call either gets in first and blocks the retirement, or finds its handle gone.
 */
#include "platform/sema/UsLiveSemaphores.h"

#include <cerrno>
#include <mutex>
#include <unordered_map>

namespace {

// Never destroyed, like the arena registry.
std::mutex& liveLock()
{
    static std::mutex* lock = new std::mutex;
    return *lock;
}

// Live semaphores and the calls inside each.
std::unordered_map<const UsSemaphore*, int>& calls()
{
    static auto* live = new std::unordered_map<const UsSemaphore*, int>;
    return *live;
}

} // namespace

void UsLiveSemaphores::add(UsSemaphore* sema)
{
    std::lock_guard<std::mutex> hold(liveLock());
    calls()[sema] = 0;
}

bool UsLiveSemaphores::enter(UsSemaphore* sema)
{
    std::lock_guard<std::mutex> hold(liveLock());
    auto it = calls().find(sema);
    if (it == calls().end()) return false;
    ++it->second;
    return true;
}

void UsLiveSemaphores::leave(UsSemaphore* sema)
{
    std::lock_guard<std::mutex> hold(liveLock());
    --calls()[sema];
}

int UsLiveSemaphores::retire(const std::vector<UsSemaphore*>& semas)
{
    std::lock_guard<std::mutex> hold(liveLock());
    // Two passes: a busy semaphore late in the list must leave the earlier ones live.
    for (UsSemaphore* sema : semas) {
        auto it = calls().find(sema);
        if (it != calls().end() && it->second > 0) {
            errno = EBUSY;
            return -1;
        }
    }
    for (UsSemaphore* sema : semas) calls().erase(sema);
    return 0;
}
