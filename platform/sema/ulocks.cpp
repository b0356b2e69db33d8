// The C-style entry points: argument checks and errno, then the classes.
#include "platform/sema/ulocks.h"

#include "platform/sema/UsLiveSemaphores.h"
#include "platform/sema/UsPollSemaphore.h"

#include <cerrno>
#include <map>
#include <mutex>
#include <new>

namespace {

// Never destroyed, like the arena registry, so exit handlers may still call.
std::mutex& configLock()
{
    static std::mutex* lock = new std::mutex;
    return *lock;
}

// Settings by option number; configLock must be held while the map is used.
std::map<int, long>& configValues()
{
    static auto* values = new std::map<int, long>;
    return *values;
}

// A call through a semaphore handle, counted while it runs so that the
// semaphore cannot be freed under it; -1 (EINVAL) for a handle that is not
// a live semaphore (null, freed, or of the wrong kind when `pollable`).
template <class Call>
int onSemaphore(usema_t* sema, bool pollableOnly, Call call)
{
    // The lookup must come before the virtual pollable() call, which would follow a dead pointer
    // if the handle had been freed.
    if (!UsLiveSemaphores::enter(sema)) {
        errno = EINVAL;
        return -1;
    }
    int result;
    // The wrong kind is found only after entering, so this branch falls through to leave; an early
    // return would keep the semaphore busy for good.
    if (pollableOnly && !sema->pollable()) {
        errno = EINVAL;
        result = -1;
    } else {
        // A P on a plain semaphore may sleep here, still counted, which is why freeing it
        // meanwhile gives EBUSY.
        result = call(sema);
    }
    UsLiveSemaphores::leave(sema);
    return result;
}

// Does not go through onSemaphore: the free would then count as a call inside the semaphore, and
// retire would refuse it with EBUSY.
int freeOfKind(usema_t* sema, usptr_t* arena, bool pollable)
{
    if (!sema || !arena) {
        errno = EINVAL;
        return -1;
    }
    return arena->freeSemaphore(sema, pollable);
}

} // namespace

usptr_t* usinit(const char* name)
{
    if (!name || !*name) {
        errno = EINVAL;
        return nullptr;
    }
    try {
        // The string and the registry entry may both need memory; the exception stops here and
        // becomes ENOMEM.
        return UsArena::join(name);
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return nullptr;
    }
}

int usdetach(usptr_t* arena)
{
    if (!arena) {
        errno = EINVAL;
        return -1;
    }
    // With two joins the first detach only lowers the count; the second deletes the arena, after
    // which the pointer is dead.
    return arena->detach();
}

long usconfig(int option, long value)
{
    if (option <= 0) {
        errno = EINVAL;
        return -1;
    }
    std::lock_guard<std::mutex> hold(configLock());
    try {
        // A new option starts as 0, so usconfig(3, 10) answers 0 and a following usconfig(3, 20)
        // answers 10.
        long& slot = configValues()[option];
        long previous = slot;
        slot = value;
        return previous;
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return -1;
    }
}

long usgetconfig(int option)
{
    std::lock_guard<std::mutex> hold(configLock());
    // Uses find because indexing would add an entry for each option merely asked about.
    auto it = configValues().find(option);
    return it == configValues().end() ? 0 : it->second;
}

usema_t* usnewsema(usptr_t* arena, int count)
{
    if (!arena) {
        errno = EINVAL;
        return nullptr;
    }
    return arena->newSemaphore(count, false);
}

int usfreesema(usema_t* sema, usptr_t* arena)
{
    return freeOfKind(sema, arena, false);
}

usema_t* usnewpollsema(usptr_t* arena, int count)
{
    if (!arena) {
        errno = EINVAL;
        return nullptr;
    }
    return arena->newSemaphore(count, true);
}

int usopenpollsema(usema_t* sema, int /*mode*/)
{
    // The cast holds because onSemaphore has already checked pollable(), which only
    // UsPollSemaphore answers with true.
    return onSemaphore(sema, true, [](usema_t* s) { return static_cast<UsPollSemaphore*>(s)->openFd(); });
}

int usclosepollsema(usema_t* sema)
{
    return onSemaphore(sema, true, [](usema_t* s) { return static_cast<UsPollSemaphore*>(s)->closeFd(); });
}

int usfreepollsema(usema_t* sema, usptr_t* arena)
{
    return freeOfKind(sema, arena, true);
}

int uspsema(usema_t* sema)
{
    return onSemaphore(sema, false, [](usema_t* s) { return s->p(); });
}

int usvsema(usema_t* sema)
{
    return onSemaphore(sema, false, [](usema_t* s) { return s->v(); });
}

int uscpsema(usema_t* sema)
{
    // tryP touches the count alone, so an armed semaphore stays armed and a readable descriptor
    // stays readable.
    return onSemaphore(sema, false, [](usema_t* s) { return s->tryP(); });
}

int ustestsema(usema_t* sema)
{
    return onSemaphore(sema, false, [](usema_t* s) { return s->value(); });
}
