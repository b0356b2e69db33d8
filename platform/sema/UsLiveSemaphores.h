// Every live semaphore of the process, with the number of calls running
// through each handle. A call enters before it touches the semaphore and
// leaves after it, so a handle that was freed (or never made) is refused
// before it is followed, and a semaphore is freed only while no call is
// inside it: not only threads asleep in a P, but any call that has entered.
// The set outlives static destruction, so exit handlers may still call.
#ifndef PLATFORM_SEMA_USLIVESEMAPHORES_H
#define PLATFORM_SEMA_USLIVESEMAPHORES_H

#include <vector>

class UsSemaphore;

//! Process-wide registry of the semaphores that may be called.
class UsLiveSemaphores {
public:
    //! Makes a new semaphore callable.
    static void add(UsSemaphore* sema);
    //! Counts a call into sema: true, or false when sema is not live.
    static bool enter(UsSemaphore* sema);
    //! Ends a call counted by enter.
    static void leave(UsSemaphore* sema);
    //! Makes the semaphores uncallable, all or none: 0, or -1 with EBUSY
    //! when a call is inside one of them.
    static int retire(const std::vector<UsSemaphore*>& semas);
};

#endif
