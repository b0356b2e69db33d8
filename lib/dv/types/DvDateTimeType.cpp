/*
 * Implements date-time cells as 64-bit second counts reached through get and put, with the most
 * negative count as the null. Text conversion is passed to DvDateTimeFormat, and calendar parts
 * come from splitting the count into a dtm record. Arithmetic and comparison work on the bare
 * counts after testing for null; adding years, months or quarters is the exception and goes
 * through the record and mkDateTime. Formatted text is built in one static buffer shared by every
 * cell of the type.
 */
#include "lib/dv/types/DvDateTimeType.h"

#include <cstring>

#include "lib/dv/misc/DvError.h"
#include "lib/dv/types/DvDateTimeFormat.h"
#include "lib/dv/types/DvIntType.h"

DV_BASE_SOURCE(DvDateTimeType, DvDataType, "dateTime")

const char* DvDateTimeDefaultFormatString = "%D-%3N-%2Y";
// The initial format gives nine characters, such as 05-Mar-96. The width is a separate variable
// and does not follow a change of format.
int DvDateTimeMaxFixedWidth = 10;

namespace {

// Aligned like a cell, because nullp hands out its address as one.
alignas(8) const long long null_dateTimeVal = INT64_MIN;
// Room for long formats; each directive writes at most 12 characters.
char buf[1024];

// Quantity units: the words and their one-letter forms.
enum Unit { YEAR, MONTH, DAY, HOUR, MINUTE, SECOND, QUARTER };
// Plurals are listed as words of their own; parseQuantity lowers the text before comparing, so
// "Months" matches.
const struct {
    const char* word;
    Unit unit;
} unitWords[] = {
    {"year", YEAR},     {"years", YEAR},     {"month", MONTH},     {"months", MONTH},
    {"day", DAY},       {"days", DAY},       {"hour", HOUR},       {"hours", HOUR},
    {"minute", MINUTE}, {"minutes", MINUTE}, {"second", SECOND},   {"seconds", SECOND},
    {"quarter", QUARTER}, {"quarters", QUARTER},
};
// The length of "quarters"; it sizes the word buffer in parseQuantity.
constexpr size_t maxUnitLength = 8;

inline bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// "%d%s": a count, optional white space, a word (cut at white space).
bool parseQuantity(const char* text, int& count, Unit& unit)
{
    const char* p = text;
    while (isSpace(*p)) p++;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (*p < '0' || *p > '9') return false;
    long long n = 0;
    for (; *p >= '0' && *p <= '9'; p++) {
        n = n * 10 + (*p - '0');
        // Checked after each digit, so n is at most INT32_MAX before the next multiplication and
        // cannot overflow.
        if (n > INT32_MAX) return false;
    }
    // Negative counts are refused, though "-0" passes as zero.
    if (negative && n > 0) return false;
    while (isSpace(*p)) p++;
    size_t len = 0;
    while (p[len] != '\0' && !isSpace(p[len])) len++;
    if (len == 0 || len > maxUnitLength) return false;
    count = int(n);
    // One-letter units keep their case because M is month and m is minute.
    if (len == 1) {
        switch (*p) {
        case 'Y': unit = YEAR; return true;
        case 'M': unit = MONTH; return true;
        case 'D': unit = DAY; return true;
        case 'h': unit = HOUR; return true;
        case 'm': unit = MINUTE; return true;
        case 's': unit = SECOND; return true;
        case 'Q': unit = QUARTER; return true;
        default: return false;
        }
    }
    char word[maxUnitLength + 1];
    for (size_t i = 0; i < len; i++) word[i] = p[i] >= 'A' && p[i] <= 'Z' ? char(p[i] - 'A' + 'a') : p[i];
    word[len] = '\0';
    for (const auto& w : unitWords) {
        if (std::strcmp(w.word, word) == 0) {
            unit = w.unit;
            return true;
        }
    }
    return false;
}

}  // namespace

DvDateTimeType::~DvDateTimeType() {}

// Copies bytes instead of casting the pointer, so the cell's address need not be aligned for a
// long long.
long long DvDateTimeType::get(const void* cell)
{
    long long v;
    std::memcpy(&v, cell, 8);
    return v;
}

void DvDateTimeType::put(void* cell, long long value) { std::memcpy(cell, &value, 8); }

void DvDateTimeType::copyValue(const void* source, void* target) const { put(target, get(source)); }
// Zero is a real date, the start of 1753, and not the null.
void DvDateTimeType::zeroValue(void* cell) const { put(cell, 0); }
// A null counts as non-zero.
Boolean DvDateTimeType::isntZero(const void* cell) const { return get(cell) != 0; }
Boolean DvDateTimeType::isNull(const void* cell) const { return get(cell) == INT64_MIN; }
void DvDateTimeType::setNull(void* cell) const { put(cell, INT64_MIN); }
const void* DvDateTimeType::nullp() const { return &null_dateTimeVal; }
long long DvDateTimeType::longLongIntValue(const void* cell) const { return get(cell); }

// The text sits in the shared buffer until the next formatted call, so a caller that needs two
// texts at once must copy the first. Null is handled first, before its count could reach the
// calendar code.
const char* DvDateTimeType::stringValue(const void* cell, StringValueFlag, const char* format) const
{
    if (isNull(cell)) return "?";
    // Callers that ask for a plain text form pass no format; they get the
    // text that the plain setFromString reads back.
    if (format == nullptr) format = "%V1";
    return DvDateTimeFormat::write(get(cell), format, buf, sizeof buf);
}

dvError DvDateTimeType::setFromString(void* cell, const char* text, char backslashFlag) const
{
    return setFromString(cell, text, "%V1", backslashFlag);
}

// The unnamed flag is ignored, so backslashes get no special treatment here.
dvError DvDateTimeType::setFromString(void* cell, const char* text, const char* format, char) const
{
    long long seconds = 0;
    bool nullText = false;
    if (format == nullptr) format = "%V1";  // as stringValue writes without one
    dvError err = DvDateTimeFormat::read(text, format, seconds, nullText);
    if (err != DVE_NO_ERROR) return err;
    put(cell, nullText ? INT64_MIN : seconds);
    return DVE_NO_ERROR;
}

dvError DvDateTimeType::setFromLongLongInt(void* cell, long long value) const
{
    // This also keeps out INT64_MIN, so a null cannot be stored by this route; setNull does that.
    if (value < 0) return DVE_TIME_OUT_OF_RANGE;
    put(cell, value);
    return DVE_NO_ERROR;
}

long long DvDateTimeType::yearValue(const void* cell) const
{
    dtm d;
    readableDateTime(get(cell), d);
    // The record holds years since DV_EPOCH_YEAR.
    return d.dtm_year + DV_EPOCH_YEAR;
}

int DvDateTimeType::monthValue(const void* cell) const
{
    dtm d;
    readableDateTime(get(cell), d);
    return d.dtm_mon + 1;
}

// August: (8 - 1) / 3 + 1 = 3.
int DvDateTimeType::quarterValue(const void* cell) const { return (monthValue(cell) - 1) / 3 + 1; }

int DvDateTimeType::dateValue(const void* cell) const
{
    dtm d;
    readableDateTime(get(cell), d);
    return d.dtm_mday;
}

// Both operands are read before the result is stored, so result may be the same cell as a or b.
void DvDateTimeType::addTimeValues(const void* a, const void* b, void* result) const
{
    long long x = get(a), y = get(b), r;
    if (x == INT64_MIN || y == INT64_MIN || __builtin_add_overflow(x, y, &r)) r = INT64_MIN;
    put(result, r);
}

// The result is a span in seconds: dates one day apart give 86400, negative when a is the earlier.
void DvDateTimeType::subtractTimeValues(const void* a, const void* b, void* result) const
{
    long long x = get(a), y = get(b), r;
    if (x == INT64_MIN || y == INT64_MIN || __builtin_sub_overflow(x, y, &r)) r = INT64_MIN;
    put(result, r);
}

int DvDateTimeType::compareTimeValues(const void* a, const void* b)
{
    long long x = get(a), y = get(b);
    // The returned value is a marker and not an ordering, so callers must test for it before using
    // the sign.
    if (x == INT64_MIN || y == INT64_MIN) return DvIntType::nullValue();
    // Compared rather than subtracted, since a difference of two counts may not fit an int.
    return x > y ? 1 : (x < y ? -1 : 0);
}

// Gives a complete order for sorting: two nulls are equal and a null comes before every other
// count.
int DvDateTimeType::compareTimeValuesNullsLT(const void* a, const void* b)
{
    long long x = get(a), y = get(b);
    if (x == INT64_MIN) return y == INT64_MIN ? 0 : -1;
    if (y == INT64_MIN) return 1;
    return x > y ? 1 : (x < y ? -1 : 0);
}

DvDataType::binFunc DvDateTimeType::addFunc() const
{
    // The cast makes a member pointer of the base class, which may be called only on an object
    // that really is a DvDateTimeType.
    return static_cast<binFunc>(&DvDateTimeType::addTimeValues);
}

DvDataType::binFunc DvDateTimeType::subtractFunc() const
{
    return static_cast<binFunc>(&DvDateTimeType::subtractTimeValues);
}

dvCompareFunc DvDateTimeType::compareFunc(dvCompareType, dvCompareNullsType nulls) const
{
    // The comparison type is ignored because one numeric order serves both equality and sorting.
    return nulls == DV_NULLS_NULL ? compareTimeValues : compareTimeValuesNullsLT;
}

dvError DvDateTimeType::addQuantityToTime(const void* cell, const char* quantity, void* result) const
{
    // A null cell gives null before the quantity is parsed, so a malformed quantity goes
    // unreported here.
    if (isNull(cell)) {
        setNull(result);
        return DVE_NO_ERROR;
    }
    int n;
    Unit unit;
    if (!parseQuantity(quantity, n, unit)) return DVE_BAD_DATA_FORMAT;
    long long seconds = get(cell);
    if (seconds < 0) return DVE_TIME_OUT_OF_RANGE;
    dtm d;
    readableDateTime(seconds, d);
    // Time units carry exactly as seconds do; adding them to the count keeps
    // every field of the record within an int.
    long long step = 0;
    switch (unit) {
    case YEAR: d.dtm_year += n; break;
    case MONTH:
    case QUARTER: {
        // November has index 10; one quarter more makes 13, which carries one year and leaves
        // index 1, February. The day is not adjusted, so 31 January plus one month reaches
        // mkDateTime as 31 February.
        long long months = d.dtm_mon + (unit == QUARTER ? 3LL * n : n);
        d.dtm_year += months / 12;
        d.dtm_mon = int(months % 12);
        break;
    }
    case DAY: step = 86400; break;
    case HOUR: step = 3600; break;
    case MINUTE: step = 60; break;
    case SECOND: step = 1; break;
    }
    // A step of 0 means a calendar unit, already applied to the record. Otherwise "2 days" adds 2
    // * 86400 = 172800 seconds.
    if (step != 0) {
        long long r;
        if (__builtin_mul_overflow(step, (long long)n, &r) || __builtin_add_overflow(seconds, r, &r))
            return DVE_TIME_OUT_OF_RANGE;
        put(result, r);
        return DVE_NO_ERROR;
    }
    long long r;
    dvError err = mkDateTime(d, r);
    if (err != DVE_NO_ERROR) return err;
    // Stored last, so result keeps its old value on each error return.
    put(result, r);
    return DVE_NO_ERROR;
}
