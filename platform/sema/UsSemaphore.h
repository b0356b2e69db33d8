// Common part of the arena semaphores: a count under a lock. Subclasses
// decide what a P does when the count is exhausted (block, or arm a
// descriptor).
#ifndef PLATFORM_SEMA_USSEMAPHORE_H
#define PLATFORM_SEMA_USSEMAPHORE_H

#include <mutex>

class UsArena;

//! A counting semaphore living in an arena.
class UsSemaphore {
public:
    //! Starts with `count` free units (count >= 0).
    UsSemaphore(UsArena* arena, int count);
    virtual ~UsSemaphore() = default;
    UsSemaphore(const UsSemaphore&) = delete;
    UsSemaphore& operator=(const UsSemaphore&) = delete;

    //! Takes one unit: 1 when taken; 0 when a pollable semaphore armed instead.
    virtual int p() = 0;
    //! Gives one unit back or hands it to a waiter: 0, or -1 (EOVERFLOW).
    int v();
    //! Takes one unit only when one is free at once: 1 taken, 0 not.
    int tryP();
    //! Free units, or minus the number of waiters not yet served.
    virtual int value() const = 0;
    //! True for the pollable kind.
    virtual bool pollable() const = 0;

    //! The arena the semaphore was made in.
    UsArena* arena() const { return _arena; }

protected:
    //! Hands the unit of a V to a waiting P, if there is one (lock held).
    virtual bool handToWaiter() = 0;

    UsArena* const _arena;   //!< owner; frees the semaphore at the latest
    mutable std::mutex _lock; //!< guards the count and the subclass state
    int _count;              //!< free units, never negative
};

#endif
