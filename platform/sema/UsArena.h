// An arena: the named meeting place of the playback threads' semaphores.
// Threads of one process share memory, so an arena is a registry in memory
// and its name only a key: the first usinit of a name makes the arena, later
// ones join it, and the last detach frees it with whatever semaphores are
// left. No file is created.
#ifndef PLATFORM_SEMA_USARENA_H
#define PLATFORM_SEMA_USARENA_H

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class UsSemaphore;

//! A named set of semaphores shared by the threads that joined it.
class UsArena {
public:
    //! Makes the arena of that name or joins it; never null.
    static UsArena* join(const std::string& name);
    //! Drops one join; the last frees the arena: 0, or -1 (EBUSY) when a
    //! call is still inside one of its semaphores (nothing is freed then).
    int detach();

    //! Makes a semaphore in the arena; null with errno on failure.
    UsSemaphore* newSemaphore(int count, bool pollable);
    //! Frees one semaphore of this arena: 0; -1 with EINVAL when it is not
    //! one of the arena's live ones of that kind, EBUSY when a call is inside
    //! it (asleep or not). The handle is looked up before it is used, so a
    //! stale one is refused, not followed.
    int freeSemaphore(UsSemaphore* sema, bool pollable);

    //! The name given to usinit.
    const std::string& name() const { return _name; }
    //! How many joins are outstanding.
    int joins() const;

private:
    explicit UsArena(const std::string& name);
    ~UsArena();

    const std::string _name;                          //!< registry key
    int _joins = 0;                                   //!< guarded by the registry lock
    mutable std::mutex _lock;                         //!< guards _semaphores
    std::vector<std::unique_ptr<UsSemaphore>> _semaphores; //!< every live one
};

#endif
