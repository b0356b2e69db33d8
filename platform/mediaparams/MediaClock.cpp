// The media clock: unadjusted system time from the monotonic clock, so audio
// and video sync never sees the wall clock step.
#include "platform/mediaparams/MediaStatus.h"

#include <time.h>

DMstatus dmGetUST(int64_t* ust)
{
    if (!ust) return DM_FAILURE;
    struct timespec ts;
    if (clock_gettime(CLOCK_MONOTONIC, &ts) != 0) return DM_FAILURE;
    *ust = static_cast<int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
    return DM_SUCCESS;
}
