/*
 * Turns date-time text into second counts and back by walking a format string one directive at a
 * time. Reading first rewrites the two named layouts into fixed-width digits with a matching
 * directive format, so one loop serves them and ordinary formats; that loop fills a Fields record,
 * which is checked as a whole and handed to mkDateTime. Writing goes the other way:
 * readableDateTime splits the count, and the pieces pass through a bounded Output. Working state
 * lives in locals and the caller's buffers, so calls share nothing that changes.
 */
#include "lib/dv/types/DvDateTimeFormat.h"

#include <cstdio>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "lib/dv/misc/DvError.h"
#include "lib/dv/types/DvDateTimeCalendar.h"

// The code looks at the first character alone, M or D, to decide whether month or day comes first;
// the rest of the layout is not parsed.
const char* const DvDateTimeFormat::varFormat1 = "M/D/Y h:m:s";
const char* const DvDateTimeFormat::varFormat2 = "D/M/Y h:m:s";

namespace {

// Padded to nine characters so that writeField can copy a prefix of 3 to 9 without reading past
// the end: May at width 5 is "May" and two blanks.
const char* const writeMonthNames[12] = {
    "January  ", "February ", "March    ", "April    ", "May      ", "June     ",
    "July     ", "August   ", "September", "October  ", "November ", "December ",
};
// Lower case because takeMonthName lowers the text before comparing; the position in the table is
// the zero-based month.
const char* const readMonthNames[12] = {
    "january", "february", "march", "april", "may", "june",
    "july", "august", "september", "october", "november", "december",
};
// The length of "september"; it also sizes the name buffer in takeMonthName.
constexpr int maxNameLength = 9;
// Small enough that a year, and the power of ten used to cut it, stay within a long long.
constexpr int maxYearDigits = 12;
// Stands in when the format or the text supplies no year. It is a leap year, so 29 February
// without a year is accepted.
constexpr int defaultYear = 1996;

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline bool isBlank(char c) { return c == ' ' || c == '\t'; }
inline bool isSpace(char c) { return isBlank(c) || (c >= '\n' && c <= '\r'); }
inline bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Parses "%", an optional width and the letter at f (just after the "%");
// width is -1 when none is given. Widths beyond any the letters accept are
// kept at 1000 so they stay invalid without overflowing.
const char* directive(const char* f, int& width, char& letter)
{
    width = -1;
    if (isDigit(*f)) {
        width = 0;
        // Digits past the cap are still skipped, so that the letter after an overlong width is
        // found.
        for (; isDigit(*f); f++)
            if (width < 1000) width = width * 10 + (*f - '0');
    }
    letter = *f;
    // At the end of the format the letter is the terminator and the pointer stays on it, so the
    // caller's loop stops instead of running past the string.
    return *f ? f + 1 : f;
}

// Reads a decimal int the way scanf's "%d" does; false without digits or
// beyond the range of long long.
bool scanNumber(const char*& p, long long& value)
{
    // Works on a copy, so that p and value keep their contents when the scan fails.
    const char* s = p;
    while (isSpace(*s)) s++;
    bool negative = false;
    if (*s == '+' || *s == '-') negative = *s++ == '-';
    if (!isDigit(*s)) return false;
    long long v = 0;
    for (; isDigit(*s); s++) {
        // Tested before multiplying: v at this bound times ten plus a digit of 9 still fits.
        if (v > (INT64_MAX - 9) / 10) return false;
        v = v * 10 + (*s - '0');
    }
    value = negative ? -v : v;
    p = s;
    return true;
}

// Fields of one reading.
struct Fields {
    // The defaults describe 1 January, midnight, and remain for fields that the reading does not
    // reach. The month is zero-based here, the day is not.
    long long year = defaultYear;
    int mon = 0, mday = 1, hour = 0, min = 0, sec = 0;
    int ampm = 0;  // 0 none, 1 morning, 2 afternoon
    // FieldBit flags of the directives met so far, used to refuse a repeated field.
    unsigned seen = 0;
};

// M, Q and N share the MONTH bit, so a format that sets the month twice by different letters is
// refused.
enum FieldBit : unsigned { YEAR = 1, MONTH = 2, DAY = 4, HOUR = 8, MINUTE = 16, SECOND = 32, AMPM = 64 };

// Takes exactly width digits at pos.
bool takeDigits(const char* text, size_t len, size_t& pos, int width, long long& value)
{
    // Relies on pos not exceeding len; otherwise the unsigned subtraction would wrap and the test
    // would pass.
    if (len - pos < size_t(width)) return false;
    long long v = 0;
    for (int i = 0; i < width; i++) {
        char c = text[pos + size_t(i)];
        if (!isDigit(c)) return false;
        // Cannot overflow, because readField limits the width to maxYearDigits before calling.
        v = v * 10 + (c - '0');
    }
    pos += size_t(width);
    value = v;
    return true;
}

// A month name at pos: the letters there (width -1) or exactly width characters.
dvError takeMonthName(const char* text, size_t len, size_t& pos, int width, int& month)
{
    size_t taken, n;
    // Without a width the name ends at the first non-letter, so "May5" gives "May" and leaves the
    // 5 for the next directive.
    if (width < 0) {
        n = 0;
        while (n < maxNameLength && pos + n < len && isLetter(text[pos + n])) n++;
        taken = n;
    } else {
        if (len - pos < size_t(width)) return DVE_BAD_DATA_FORMAT;
        // taken is how far pos moves and n is how much is compared: "May      " at width 9 has
        // taken 9 and n 3.
        taken = n = size_t(width);
        // Written names are padded with blanks to the width: "May      ".
        while (n > 0 && isBlank(text[pos + n - 1])) n--;
    }
    // Three letters are the fewest that tell the months apart, as in "jun" and "jul". The upper
    // limit protects the name buffer from large widths.
    if (n < 3 || n > maxNameLength) return DVE_BAD_DATA_FORMAT;
    char name[maxNameLength + 1];
    for (size_t i = 0; i < n; i++) name[i] = lower(text[pos + i]);
    name[n] = '\0';
    for (int m = 0; m < 12; m++) {
        // Compares n letters, so an abbreviation such as "sept" matches, while "mayo" fails
        // against the terminator of "may".
        if (std::strncmp(readMonthNames[m], name, n) == 0) {
            month = m;
            pos += taken;
            return DVE_NO_ERROR;
        }
    }
    return DVE_BAD_DATA_FORMAT;
}

// Reads one directive's field at pos.
dvError readField(const char* text, size_t len, size_t& pos, int width, char letter, Fields& f)
{
    unsigned bit;
    // The limits apply to the numeric fields other than the year, which has its own check below.
    int defWidth, lowest = 0, highest = 0;
    switch (letter) {
    case 'Y': bit = YEAR; defWidth = 4; break;
    case 'M': bit = MONTH; defWidth = 2; lowest = 1; highest = 12; break;
    case 'Q': bit = MONTH; defWidth = 1; lowest = 1; highest = 4; break;
    case 'D': bit = DAY; defWidth = 2; lowest = 1; highest = 31; break;
    case 'h': bit = HOUR; defWidth = 2; highest = 23; break;
    case 'm': bit = MINUTE; defWidth = 2; highest = 59; break;
    case 's': bit = SECOND; defWidth = 2; highest = 59; break;
    case 'N': bit = MONTH; defWidth = -1; break;
    case 'p': bit = AMPM; defWidth = 2; break;
    default: return DVE_BAD_DATA_FORMAT;
    }
    if (f.seen & bit) return DVE_BAD_DATA_FORMAT;
    f.seen |= bit;
    if (width < 0) width = defWidth;

    if (letter == 'N') {
        if (width >= 0 && width < 3) return DVE_BAD_DATA_FORMAT;
        return takeMonthName(text, len, pos, width, f.mon);
    }
    if (letter == 'p') {
        if (width != 2 || len - pos < 2) return DVE_BAD_DATA_FORMAT;
        char a = lower(text[pos]), b = lower(text[pos + 1]);
        if (b != 'm' || (a != 'a' && a != 'p')) return DVE_BAD_DATA_FORMAT;
        f.ampm = a == 'a' ? 1 : 2;
        pos += 2;
        return DVE_NO_ERROR;
    }
    // Years take 1, 2 or 4 to 12 digits, the same widths that writeField accepts.
    bool widthOk = letter == 'Y' ? width >= 1 && width <= maxYearDigits && width != 3
                 : letter == 'Q' ? width == 1
                                 : width == 1 || width == 2;
    long long v;
    if (!widthOk || !takeDigits(text, len, pos, width, v)) return DVE_BAD_DATA_FORMAT;
    if (letter == 'Y') {
        // Applied to the value, not the width: "96" and "0096" both give 1996, and "05" gives
        // 1905.
        if (v < 100) v += 1900;
        if (v < DV_EPOCH_YEAR) return DVE_TIME_OUT_OF_RANGE;
        f.year = v;
        return DVE_NO_ERROR;
    }
    if (v < lowest || v > highest) return DVE_BAD_DATA_FORMAT;
    int value = int(v);
    switch (letter) {
    case 'M': f.mon = value - 1; break;
    // A quarter stands for its first month: 3 gives index 6, July.
    case 'Q': f.mon = (value - 1) * 3; break;
    case 'D': f.mday = value; break;
    case 'h': f.hour = value; break;
    case 'm': f.min = value; break;
    default: f.sec = value; break;
    }
    return DVE_NO_ERROR;
}

}  // namespace

// The whole format must match. "%V1" inside a longer format goes to the directive loops, where V
// is not an accepted letter.
const char* DvDateTimeFormat::namedLayout(const char* format)
{
    if (std::strcmp(format, "%V1") == 0) return varFormat1;
    if (std::strcmp(format, "%V2") == 0) return varFormat2;
    return nullptr;
}

// Scans up to six numbers and prints them again at known widths. Under varFormat1, "3/7/1996 9:05"
// becomes "03070905001996" with "%2M%2D%2h%2m%2s%4Y". The year goes last because its width varies.
bool DvDateTimeFormat::transformSpecialFormat(const char* text, const char* namedFormat,
                                              char* outText, char* outFormat)
{
    // "%d/%d/%lld %d:%d:%d", the time optional.
    long long v[6] = {0, 0, 0, 0, 0, 0};
    const char* p = text;
    int got = 0;
    static const char separators[6] = {'\0', '/', '/', ' ', ':', ':'};
    for (int i = 0; i < 6; i++) {
        if (separators[i] == ' ') {
            while (isSpace(*p)) p++;
        } else if (separators[i] != '\0') {
            // A missing separator ends the scan; the numbers already read count, and the time
            // parts not reached stay 0.
            if (*p != separators[i]) break;
            p++;
        }
        if (!scanNumber(p, v[i])) break;
        got++;
    }
    if (got < 3) return false;
    bool monthFirst = namedFormat[0] == 'M';
    long long month = monthFirst ? v[0] : v[1], day = monthFirst ? v[1] : v[0];
    long long year = v[2];
    // Checks just that two digits suffice. A month of 13 passes here and is refused later by
    // readField.
    for (long long two : {month, day, v[3], v[4], v[5]})
        if (two < 0 || two > 99) return false;
    if (year < 0) return false;
    int yearDigits = std::snprintf(nullptr, 0, "%lld", year);
    // Bounds both outputs: ten digits, a year of up to twelve and the terminator take 23 of the
    // SPECIAL_TEXT_SIZE bytes.
    if (yearDigits > maxYearDigits) return false;
    std::snprintf(outText, SPECIAL_TEXT_SIZE, "%02d%02d%02d%02d%02d%lld", int(month), int(day),
                  int(v[3]), int(v[4]), int(v[5]), year);
    std::snprintf(outFormat, SPECIAL_TEXT_SIZE, "%%2M%%2D%%2h%%2m%%2s%%%dY", yearDigits);
    return true;
}

dvError DvDateTimeFormat::read(const char* text, const char* format, long long& seconds,
                               bool& isNull)
{
    // Tested before the format is looked at, so the null reads the same under every format.
    // seconds is left alone.
    if (std::strcmp(text, "?") == 0) {
        isNull = true;
        return DVE_NO_ERROR;
    }
    char specialText[SPECIAL_TEXT_SIZE], specialFormat[SPECIAL_TEXT_SIZE];
    if (const char* layout = namedLayout(format)) {
        if (!transformSpecialFormat(text, layout, specialText, specialFormat))
            return DVE_BAD_DATA_FORMAT;
        text = specialText;
        format = specialFormat;
    }

    Fields fields;
    size_t len = std::strlen(text), pos = 0;
    if (len == 0) return DVE_BAD_DATA_FORMAT;  // not a date, not 1996-01-01
    const char* f = format;
    // Ends with whichever string runs out first. "1996" under "%Y-%M-%D" leaves month and day at
    // their defaults and gives 1 January 1996.
    while (*f && pos < len) {
        // A run of blanks in the format matches a run of any length in the text, even none.
        if (isBlank(*f)) {
            while (pos < len && isBlank(text[pos])) pos++;
            while (isBlank(*f)) f++;
        } else if (*f == '%') {
            int width;
            char letter;
            f = directive(f + 1, width, letter);
            dvError err = readField(text, len, pos, width, letter, fields);
            if (err != DVE_NO_ERROR) return err;
        } else {
            // Literal characters stand for any one character of the text.
            f++;
            pos++;
        }
    }

    // Day checks wait until the loop is done because the day may come before the month or year in
    // the format.
    int leap = dvIsLeapYear(fields.year);
    if (fields.mon == 1 && fields.mday > 28 + leap) return DVE_BAD_DATA_FORMAT;
    // Zero-based indexes of April, June, September and November.
    if ((fields.mon == 3 || fields.mon == 5 || fields.mon == 8 || fields.mon == 10) &&
        fields.mday == 31)
        return DVE_BAD_DATA_FORMAT;
    // 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15. Hours outside 1 to 12 are kept as read,
    // whatever the marker.
    if (fields.ampm != 0 && fields.hour >= 1 && fields.hour <= 12) {
        if (fields.ampm == 1 && fields.hour == 12) fields.hour = 0;
        else if (fields.ampm == 2 && fields.hour < 12) fields.hour += 12;
    }

    // The record counts years from DV_EPOCH_YEAR, so the offset is taken off here and added back
    // when writing.
    dtm d = {fields.year - DV_EPOCH_YEAR, fields.mon, fields.mday,
             fields.hour, fields.min, fields.sec, 0};
    // A local receives the count so that seconds stays untouched if mkDateTime fails.
    long long value;
    dvError err = mkDateTime(d, value);
    if (err != DVE_NO_ERROR) return err;
    seconds = value;
    isNull = false;
    return DVE_NO_ERROR;
}

namespace {

// Appends to a bounded buffer; remembers when something did not fit.
class Output {
public:
    // A zero-size buffer starts out full, so finish does not write a terminator into it.
    Output(char* buf, size_t size) : _buf(buf), _size(size), _used(0), _full(size == 0) {}

    void put(const char* s, size_t n)
    {
        // The equal case is refused to keep a byte for the terminator: 4 bytes take 3 characters.
        // Once full, later pieces are dropped too, so no gap can be hidden by a shorter piece that
        // would fit.
        if (_full || _size - _used <= n) {
            _full = true;
            return;
        }
        std::memcpy(_buf + _used, s, n);
        _used += n;
    }
    void put(char c) { put(&c, 1); }
    // digits is a minimum, so callers cut the value to its width first.
    void number(long long v, int digits)
    {
        char tmp[24];
        int n = std::snprintf(tmp, sizeof tmp, "%0*lld", digits, v);
        put(tmp, size_t(n));
    }
    const char* finish()
    {
        if (_full) return nullptr;
        _buf[_used] = '\0';
        return _buf;
    }

private:
    char* _buf;     //!< the caller's buffer
    size_t _size;   //!< its size in bytes
    size_t _used;   //!< characters written
    bool _full;     //!< something did not fit
};

// Looks through the format ahead of writing, since an hour directive may come before the "p" that
// changes how it is written.
bool hasAmPm(const char* f)
{
    while (*f) {
        if (*f++ != '%') continue;
        int width;
        char letter;
        f = directive(f, width, letter);
        if (letter == 'p') return true;
    }
    return false;
}

// Writes one directive; false for a letter or width that is not accepted.
bool writeField(Output& out, int width, char letter, const dtm& d, int hour)
{
    switch (letter) {
    case 'Y': {
        if (width < 0) width = 4;
        if (width < 1 || width > maxYearDigits || width == 3) return false;
        // Keeps the last width digits: 1996 at width 2 is 96, and at width 6 it is 001996.
        long long modulus = 1;
        for (int i = 0; i < width; i++) modulus *= 10;
        long long year = (DV_EPOCH_YEAR + d.dtm_year) % modulus;
        if (year < 0) year += modulus;  // only cells before 1753
        out.number(year, width);
        return true;
    }
    case 'Q':
        if (width != -1 && width != 1) return false;
        // Zero-based month 7, August, gives 7 / 3 + 1 = 3.
        out.number(d.dtm_mon / 3 + 1, 1);
        return true;
    case 'N':
        if (width < 0) width = 3;
        if (width < 3 || width > maxNameLength) return false;
        out.put(writeMonthNames[d.dtm_mon], size_t(width));
        return true;
    case 'p':
        if (width != -1 && width != 2) return false;
        // Uses the 24-hour value of the record, because the hour argument may already be reduced
        // to 12-hour form.
        out.put(d.dtm_hour < 12 ? "AM" : "PM", 2);
        return true;
    default:
        break;
    }
    int value;
    switch (letter) {
    case 'M': value = d.dtm_mon + 1; break;
    case 'D': value = d.dtm_mday; break;
    case 'h': value = hour; break;
    case 'm': value = d.dtm_min; break;
    case 's': value = d.dtm_sec; break;
    default: return false;
    }
    if (width < 0) width = 2;
    if (width == 1) out.number(value % 10, 1);
    else if (width == 2) out.number(value % 100, 2);
    else return false;
    return true;
}

}  // namespace

const char* DvDateTimeFormat::write(long long seconds, const char* format, char* buf, size_t size)
{
    dtm d;
    readableDateTime(seconds, d);
    Output out(buf, size);
    if (const char* layout = namedLayout(format)) {
        bool monthFirst = layout[0] == 'M';
        char text[64];
        // The named layouts write the time even at midnight and keep four digits of the year.
        int n = std::snprintf(text, sizeof text, "%02d/%02d/%04lld %02d:%02d:%02d",
                              monthFirst ? d.dtm_mon + 1 : d.dtm_mday,
                              monthFirst ? d.dtm_mday : d.dtm_mon + 1,
                              (DV_EPOCH_YEAR + d.dtm_year) % 10000, d.dtm_hour, d.dtm_min,
                              d.dtm_sec);
        out.put(text, size_t(n));
        return out.finish();
    }

    int hour = d.dtm_hour;
    if (hasAmPm(format)) {
        // Midnight becomes 12 and 13 becomes 1, the reverse of the adjustment in read.
        if (hour == 0) hour = 12;
        else if (hour > 12) hour -= 12;
    }
    for (const char* f = format; *f;) {
        if (isBlank(*f)) {
            while (isBlank(*f)) f++;
            // A run of blanks or tabs in the format writes a single space.
            out.put(' ');
        } else if (*f == '%') {
            int width;
            char letter;
            f = directive(f + 1, width, letter);
            // buf may then hold a partial text without a terminator, so callers must go by the
            // returned pointer.
            if (!writeField(out, width, letter, d, hour)) return nullptr;
        } else {
            out.put(*f++);
        }
    }
    return out.finish();
}
