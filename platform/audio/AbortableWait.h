// Waits that a port's abort descriptor cuts short.
#ifndef PLATFORM_AUDIO_ABORTABLEWAIT_H
#define PLATFORM_AUDIO_ABORTABLEWAIT_H

#include <cstdint>

namespace AbortableWait {

//! True when fd (not -1) is readable now.
bool aborted(int abortFd);
//! Sleeps up to ms milliseconds; false when abortFd became readable.
bool sleepMs(int abortFd, int ms);
//! Sleeps up to ns nanoseconds; false when abortFd became readable.
bool sleepNs(int abortFd, int64_t ns);

}  // namespace AbortableWait

#endif
