// The blocking semaphore: a P with no free unit sleeps until a V hands it
// one. Units given to sleepers are counted separately so that a thread
// arriving later cannot take a unit meant for one already asleep.
#ifndef PLATFORM_SEMA_USPLAINSEMAPHORE_H
#define PLATFORM_SEMA_USPLAINSEMAPHORE_H

#include "platform/sema/UsSemaphore.h"

#include <condition_variable>

//! Plain semaphore: P blocks (no spinning) until a unit is free.
class UsPlainSemaphore : public UsSemaphore {
public:
    UsPlainSemaphore(UsArena* arena, int count);
    ~UsPlainSemaphore() override;

    //! Blocks until a unit is free, then takes it; always 1.
    int p() override;
    int value() const override;
    bool pollable() const override { return false; }

private:
    bool handToWaiter() override;

    std::condition_variable _wake; //!< signalled once per unit handed over
    int _waiters = 0;              //!< threads asleep in p()
    int _grants = 0;               //!< units handed to sleepers, not yet taken
};

#endif
