// The Gregorian calendar behind date-time cells: a broken-down record and
// its conversions to and from seconds since 1753-01-01 00:00:00 (no time
// zone). 1753 is the first full Gregorian year in the English-speaking world.
#ifndef LIB_DV_TYPES_DVDATETIMECALENDAR_H
#define LIB_DV_TYPES_DVDATETIMECALENDAR_H

#include "lib/dv/misc/DvTypes.h"

//! Broken-down date and time; every field may be out of range before
//! mkDateTime normalises it.
struct dtm {
    long long dtm_year;  //!< years since 1753
    int dtm_mon;         //!< month, 0 to 11
    int dtm_mday;        //!< day of the month, from 1
    int dtm_hour;        //!< hour, 0 to 23
    int dtm_min;         //!< minute, 0 to 59
    int dtm_sec;         //!< second, 0 to 59
    int dtm_isleap;      //!< 1 when the year is a leap year (set by the conversions)
};

//! The year that second 0 falls in.
constexpr long long DV_EPOCH_YEAR = 1753;

//! True for a Gregorian leap year (calendar year, not years since 1753).
inline bool dvIsLeapYear(long long year)
{
    return year % 4 == 0 && (year % 400 == 0 || year % 100 != 0);
}

//! Days before the first of each month (index [leap][month]).
extern const int dvCumulativeDays[2][12];

//! Normalises dtmStruc (no negative fields) and stores its second count;
//! DVE_TIME_OUT_OF_RANGE, with seconds untouched, when the count does not
//! fit in 64 bits.
dvError mkDateTime(dtm& dtmStruc, long long& seconds);
//! Fills d from a second count (negative counts run back before 1753).
void readableDateTime(const long long seconds, dtm& d);

#endif
