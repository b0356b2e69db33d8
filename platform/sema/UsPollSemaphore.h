// The pollable semaphore. A P never blocks: with a free unit it takes it
// (1); without one it arms the semaphore (0), and the next V hands its unit
// to the armed P and makes the descriptor readable. A readable descriptor
// therefore stands for a unit already taken; the owner's next P clears it
// (and takes or arms again), so the descriptor is readable exactly between
// the V that served an armed P and the owner's following P.
#ifndef PLATFORM_SEMA_USPOLLSEMAPHORE_H
#define PLATFORM_SEMA_USPOLLSEMAPHORE_H

#include "platform/sema/UsSemaphore.h"

//! Pollable semaphore over an eventfd that select/poll can wait on.
class UsPollSemaphore : public UsSemaphore {
public:
    UsPollSemaphore(UsArena* arena, int count);
    ~UsPollSemaphore() override;

    //! 1 when a unit was free and is taken; 0 when armed (already or now).
    int p() override;
    int value() const override;
    bool pollable() const override { return true; }

    //! The descriptor, made on the first call: >= 0, or -1 with errno.
    int openFd();
    //! Closes the descriptor: 0, or -1 (EBADF) when none is open.
    int closeFd();
    //! The open descriptor or -1.
    int fd() const;

private:
    bool handToWaiter() override;
    //! Makes the open descriptor readable or not (lock held).
    void showReady(bool ready);

    bool _armed = false; //!< a P waits for the next V
    bool _ready = false; //!< a V served the armed P; the owner has not seen it
    int _fd = -1;        //!< eventfd, counter 1 exactly while _ready
};

#endif
