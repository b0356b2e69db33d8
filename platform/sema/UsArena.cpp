#include "platform/sema/UsArena.h"

#include "platform/sema/UsLiveSemaphores.h"
#include "platform/sema/UsPlainSemaphore.h"
#include "platform/sema/UsPollSemaphore.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <new>

namespace {

// Arenas by name. The lock also guards each arena's join count, so a join
// can never race with the detach that frees the arena. Both are never
// destroyed: exit handlers detach after static destructors may have run.
std::mutex& registryLock()
{
    static std::mutex* lock = new std::mutex;
    return *lock;
}

std::map<std::string, UsArena*>& registry()
{
    static auto* arenas = new std::map<std::string, UsArena*>;
    return *arenas;
}

} // namespace

UsArena::UsArena(const std::string& name) : _name(name) {}

UsArena::~UsArena() = default;

UsArena* UsArena::join(const std::string& name)
{
    std::lock_guard<std::mutex> hold(registryLock());
    UsArena*& slot = registry()[name];
    if (!slot) slot = new UsArena(name);
    ++slot->_joins;
    return slot;
}

int UsArena::detach()
{
    std::lock_guard<std::mutex> hold(registryLock());
    if (_joins > 1) {
        --_joins;
        return 0;
    }
    {
        std::lock_guard<std::mutex> holdSemas(_lock);
        std::vector<UsSemaphore*> left;
        for (const auto& sema : _semaphores) left.push_back(sema.get());
        if (UsLiveSemaphores::retire(left) != 0) return -1;
    }
    registry().erase(_name);
    delete this;
    return 0;
}

UsSemaphore* UsArena::newSemaphore(int count, bool pollable)
{
    if (count < 0) {
        errno = EINVAL;
        return nullptr;
    }
    try {
        std::unique_ptr<UsSemaphore> sema;
        if (pollable)
            sema.reset(new UsPollSemaphore(this, count));
        else
            sema.reset(new UsPlainSemaphore(this, count));
        std::lock_guard<std::mutex> hold(_lock);
        // Only the last step may not fail: a live handle is always owned.
        _semaphores.reserve(_semaphores.size() + 1);
        UsLiveSemaphores::add(sema.get());
        _semaphores.push_back(std::move(sema));
        return _semaphores.back().get();
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return nullptr;
    }
}

int UsArena::freeSemaphore(UsSemaphore* sema, bool pollable)
{
    std::lock_guard<std::mutex> hold(_lock);
    auto it = std::find_if(_semaphores.begin(), _semaphores.end(),
                           [sema](const std::unique_ptr<UsSemaphore>& s) { return s.get() == sema; });
    if (it == _semaphores.end() || sema->pollable() != pollable) {
        errno = EINVAL;
        return -1;
    }
    if (UsLiveSemaphores::retire({sema}) != 0) return -1;
    _semaphores.erase(it);
    return 0;
}

int UsArena::joins() const
{
    std::lock_guard<std::mutex> hold(registryLock());
    return _joins;
}
