/*
 * Polls the abort descriptor with the sleep as its time-out, so a single call both waits and
 * listens. A negative descriptor means there is no abort, and the sleeps then run to their end and
 * return true.
 */
#include "platform/audio/AbortableWait.h"

#include <poll.h>
#include <time.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace AbortableWait {

bool aborted(int abortFd)
{
    if (abortFd < 0) return false;
    pollfd p{abortFd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
}

bool sleepMs(int abortFd, int ms)
{
    if (abortFd < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return true;
    }
    pollfd p{abortFd, POLLIN, 0};
    int r;
    do {
        r = ::poll(&p, 1, ms);
    } while (r < 0 && errno == EINTR);
    // Only a time-out gives 0, so a failed poll also ends the wait as false.
    return r == 0;
}

bool sleepNs(int abortFd, int64_t ns)
{
    if (abortFd < 0) {
        std::this_thread::sleep_for(std::chrono::nanoseconds(ns));
        return true;
    }
    pollfd p{abortFd, POLLIN, 0};
    timespec span{time_t(ns / 1000000000), long(ns % 1000000000)};
    int r;
    do {
        r = ::ppoll(&p, 1, &span, nullptr);
    } while (r < 0 && errno == EINTR);
    return r == 0;
}

}  // namespace AbortableWait
