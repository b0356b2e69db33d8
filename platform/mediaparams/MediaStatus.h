// The platform media library's common status values and its clock.
#ifndef PLATFORM_MEDIAPARAMS_MEDIASTATUS_H
#define PLATFORM_MEDIAPARAMS_MEDIASTATUS_H

#include <cstdint>

//! Result of every dm call: 0 success, -1 failure.
typedef int DMstatus;
#define DM_SUCCESS 0
#define DM_FAILURE (-1)

//! Unadjusted system time in nanoseconds (CLOCK_MONOTONIC: never steps back).
DMstatus dmGetUST(int64_t* ust);

#endif
