// Arena semaphores for the playback threads: plain ones that block, and
// pollable ones whose descriptor select/poll can wait on. Every call is
// thread-safe; failures answer -1 (or null) and set errno. A handle is
// looked up before it is followed: one that is null or freed gives EINVAL.
//
// Pollable protocol: uspsema never blocks on a pollable semaphore. With a
// free unit it takes it and answers 1. Otherwise it arms the semaphore and
// answers 0; the next usvsema then hands its unit to that P and makes the
// descriptor readable, so "readable" means "a unit was taken for you". The
// owner's next uspsema clears the descriptor before it takes or arms again.
// Draining: call uspsema while it answers 1; the last call (0) arms it.
#ifndef PLATFORM_SEMA_ULOCKS_H
#define PLATFORM_SEMA_ULOCKS_H

#include "platform/sema/UsArena.h"
#include "platform/sema/UsSemaphore.h"

//! Arena handle.
typedef UsArena usptr_t;
//! Semaphore handle (plain or pollable).
typedef UsSemaphore usema_t;

//! Makes the arena named `name` or joins it; null with EINVAL for no name.
usptr_t* usinit(const char* name);
//! Leaves the arena; the last detach frees it and its remaining semaphores.
//! 0; -1 with EINVAL (null) or EBUSY (a call is inside one of them).
int usdetach(usptr_t* arena);
//! Records arena setting `option` (> 0) for arenas made later; answers the
//! previous value (0 when unset), or -1 with EINVAL for a bad option.
long usconfig(int option, long value);
//! The value recorded for `option`, 0 when unset.
long usgetconfig(int option);

//! Makes a plain semaphore with `count` (>= 0) free units.
usema_t* usnewsema(usptr_t* arena, int count);
//! Frees a plain semaphore of that arena: 0; -1 with EINVAL (not a plain
//! semaphore of the arena) or EBUSY (a call is inside it, asleep or not).
//! Every later call through the freed handle answers -1 with EINVAL.
int usfreesema(usema_t* sema, usptr_t* arena);

//! Makes a pollable semaphore with `count` (>= 0) free units.
usema_t* usnewpollsema(usptr_t* arena, int count);
//! The semaphore's descriptor (opened on the first call, later calls answer
//! the same one); `mode` is accepted for the callers' sake, an eventfd has
//! no permissions. -1 with errno on failure.
int usopenpollsema(usema_t* sema, int mode);
//! Closes the descriptor: 0, or -1 with EINVAL/EBADF.
int usclosepollsema(usema_t* sema);
//! Frees a pollable semaphore of that arena, closing a descriptor still open.
int usfreepollsema(usema_t* sema, usptr_t* arena);

//! P: 1 when a unit is taken (a plain semaphore blocks until then); 0 when a
//! pollable semaphore armed instead; -1 with EINVAL for no live semaphore.
int uspsema(usema_t* sema);
//! V: 0, or -1 with EINVAL (no semaphore) or EOVERFLOW.
int usvsema(usema_t* sema);
//! Conditional P: 1 when a unit was free and is taken, 0 otherwise (never
//! blocks, never arms); -1 with EINVAL.
int uscpsema(usema_t* sema);
//! Free units, or minus the waiters not yet served (an armed pollable
//! semaphore counts as one); -1 with EINVAL for no semaphore.
int ustestsema(usema_t* sema);

#endif
