// Independent calendar arithmetic for checking date-time cells: the civil
// day count of the proleptic Gregorian calendar, written without the
// library's own tables.
#ifndef TESTS_LIB_DV_TYPES_DVDATETIMETESTUTIL_H
#define TESTS_LIB_DV_TYPES_DVDATETIMETESTUTIL_H

#include <cstdio>
#include <string>

namespace dvtest {

// Days from 1970-01-01 to y-m-d (m 1..12).
inline long long daysFromCivil(long long y, int m, int d)
{
    y -= m <= 2;
    long long era = (y >= 0 ? y : y - 399) / 400;
    long long yoe = y - era * 400;
    long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Seconds since 1753-01-01 00:00:00 of a calendar date and time.
inline long long secondsOf(long long y, int m, int d, int hh = 0, int mm = 0, int ss = 0)
{
    return (daysFromCivil(y, m, d) - daysFromCivil(1753, 1, 1)) * 86400 + hh * 3600 + mm * 60 + ss;
}

// "YYYY-MM-DD hh:mm:ss" of a second count, from the civil algorithm.
inline std::string textOf(long long seconds)
{
    long long z = seconds / 86400 + daysFromCivil(1753, 1, 1) + 719468;
    long long rest = seconds % 86400;
    long long era = (z >= 0 ? z : z - 146096) / 146097;
    long long doe = z - era * 146097;
    long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long long mp = (5 * doy + 2) / 153;
    int d = int(doy - (153 * mp + 2) / 5 + 1);
    int m = int(mp < 10 ? mp + 3 : mp - 9);
    long long y = yoe + era * 400 + (m <= 2);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04lld-%02d-%02d %02lld:%02lld:%02lld", y, m, d, rest / 3600,
                  rest % 3600 / 60, rest % 60);
    return buf;
}

}  // namespace dvtest

#endif
