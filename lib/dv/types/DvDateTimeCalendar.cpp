#include "lib/dv/types/DvDateTimeCalendar.h"

#include <cstdint>

#include "lib/dv/misc/DvError.h"
#include "platform/base/FatalAssert.h"

const int dvCumulativeDays[2][12] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335},
};

namespace {

// Every 400 consecutive Gregorian years hold the same number of days.
constexpr long long daysPer400Years = 146097;
constexpr long long secondsPerDay = 86400;
// Beyond this many years after 1753 the second count surely leaves 64 bits
// (the exact limit, near 292 277 000 000 years, is checked on the total).
constexpr long long maxYears = 293000000000LL;

int monthOfDay(int leap, long long dayOfYear)
{
    int month = 11;
    while (month > 0 && dvCumulativeDays[leap][month] > dayOfYear) month--;
    return month;
}

// Leap days between 1753 and the start of year 1753 + y (y >= 0).
long long leapDaysBefore(long long y)
{
    return y / 4 - (y + 52) / 100 + (y + 152) / 400;
}

}  // namespace

dvError mkDateTime(dtm& dtmStruc, long long& seconds)
{
    FATAL_ASSERT(dtmStruc.dtm_sec >= 0);
    FATAL_ASSERT(dtmStruc.dtm_min >= 0);
    FATAL_ASSERT(dtmStruc.dtm_hour >= 0);
    FATAL_ASSERT(dtmStruc.dtm_mday >= 1);
    FATAL_ASSERT(dtmStruc.dtm_mon >= 0);
    FATAL_ASSERT(dtmStruc.dtm_year >= 0);
    if (dtmStruc.dtm_year > maxYears) return DVE_TIME_OUT_OF_RANGE;

    // Carried in 64 bits: fields near INT_MAX must not overflow.
    long long sec = dtmStruc.dtm_sec, min = dtmStruc.dtm_min, hour = dtmStruc.dtm_hour;
    long long mday = dtmStruc.dtm_mday, mon = dtmStruc.dtm_mon, year = dtmStruc.dtm_year;
    min += sec / 60;
    sec %= 60;
    hour += min / 60;
    min %= 60;
    mday += hour / 24;
    hour %= 24;
    year += mon / 12;
    mon %= 12;

    int leap = dvIsLeapYear(DV_EPOCH_YEAR + year);
    long long dayOfYear = dvCumulativeDays[leap][mon] + mday - 1;
    if (dayOfYear >= daysPer400Years) {
        long long cycles = dayOfYear / daysPer400Years;
        year += 400 * cycles;
        dayOfYear -= cycles * daysPer400Years;
    }
    while (dayOfYear > 364 + leap) {
        dayOfYear -= 365 + leap;
        year++;
        leap = dvIsLeapYear(DV_EPOCH_YEAR + year);
    }
    if (year > maxYears) return DVE_TIME_OUT_OF_RANGE;

    long long days = 365 * year + leapDaysBefore(year) + dayOfYear;
    __int128 total = (__int128)days * secondsPerDay + hour * 3600 + min * 60 + sec;
    if (total > (__int128)INT64_MAX) return DVE_TIME_OUT_OF_RANGE;

    int month = monthOfDay(leap, dayOfYear);
    dtmStruc.dtm_year = year;
    dtmStruc.dtm_mon = month;
    dtmStruc.dtm_mday = int(dayOfYear - dvCumulativeDays[leap][month] + 1);
    dtmStruc.dtm_hour = int(hour);
    dtmStruc.dtm_min = int(min);
    dtmStruc.dtm_sec = int(sec);
    dtmStruc.dtm_isleap = leap;
    seconds = (long long)total;
    return DVE_NO_ERROR;
}

void readableDateTime(const long long seconds, dtm& d)
{
    // Floor division, so that a negative count still gives a valid record.
    long long days = seconds / secondsPerDay, rest = seconds % secondsPerDay;
    if (rest < 0) {
        rest += secondsPerDay;
        days--;
    }
    d.dtm_hour = int(rest / 3600);
    d.dtm_min = int(rest % 3600 / 60);
    d.dtm_sec = int(rest % 60);

    long long cycles = days / daysPer400Years, inCycle = days % daysPer400Years;
    if (inCycle < 0) {
        inCycle += daysPer400Years;
        cycles--;
    }
    long long y = inCycle / 365;
    long long dayOfYear = inCycle % 365 - leapDaysBefore(y);
    while (dayOfYear < 0) {
        y--;
        dayOfYear += 365 + dvIsLeapYear(DV_EPOCH_YEAR + y);
    }
    int leap = dvIsLeapYear(DV_EPOCH_YEAR + y);  // same as the full year's: 400-year period
    int month = monthOfDay(leap, dayOfYear);
    d.dtm_year = cycles * 400 + y;
    d.dtm_isleap = leap;
    d.dtm_mon = month;
    d.dtm_mday = int(dayOfYear + 1 - dvCumulativeDays[leap][month]);
}
