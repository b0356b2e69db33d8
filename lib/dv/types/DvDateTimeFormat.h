// The directive language of date-time texts: "%" with an optional width and
// one letter (Y year, M month, Q quarter, D day, h hour, m minute, s second,
// N month name, p AM/PM), plus the named formats "%V1" (month/day/year) and
// "%V2" (day/month/year) with an optional time.
#ifndef LIB_DV_TYPES_DVDATETIMEFORMAT_H
#define LIB_DV_TYPES_DVDATETIMEFORMAT_H

#include <cstddef>

#include "lib/dv/misc/DvTypes.h"

//! Reads and writes date-time second counts under a directive format.
class DvDateTimeFormat {
public:
    //! The layout behind "%V1".
    static const char* const varFormat1;
    //! The layout behind "%V2".
    static const char* const varFormat2;
    //! Longest text made by transformSpecialFormat, terminator included.
    static constexpr size_t SPECIAL_TEXT_SIZE = 32;

    //! Reads text under format: 0 with seconds set (isNull for "?"),
    //! DVE_BAD_DATA_FORMAT or DVE_TIME_OUT_OF_RANGE with seconds untouched.
    static dvError read(const char* text, const char* format, long long& seconds,
                        bool& isNull);
    //! Writes seconds under format into buf; null when the format is
    //! unusable or the text does not fit in size bytes.
    static const char* write(long long seconds, const char* format, char* buf, size_t size);
    //! Rewrites a "%V1"/"%V2" text (namedFormat is varFormat1 or varFormat2)
    //! into fixed-width fields and their directive format; false when the
    //! text lacks month, day or year or a field does not fit its digits.
    //! Both outputs take SPECIAL_TEXT_SIZE bytes.
    static bool transformSpecialFormat(const char* text, const char* namedFormat,
                                       char* outText, char* outFormat);

private:
    //! The named layout a format selects, or null.
    static const char* namedLayout(const char* format);
};

#endif
