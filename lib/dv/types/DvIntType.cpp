/*
 * Implements integer cells held as four raw bytes, with INT32_MIN reserved as null. Cell access
 * goes through get and put, and the null tests compare against that one value, so a result that
 * happens to equal it reads back as null. Text enters through setFromString, which relies on
 * parseInt, and leaves through stringValue, which shares one static buffer. Callers obtain
 * arithmetic, compare, convert and interpolation routines from the selectors near the end and then
 * apply them to cells. The index and fraction produced by lookup are the inputs that linearInterp
 * expects.
 */
#include "lib/dv/types/DvIntType.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "lib/dv/misc/DvError.h"
#include "lib/dv/types/DvNumberFormat.h"

DV_BASE_SOURCE(DvIntType, DvNumberType, "integer")

namespace {

// Needs static storage because nullp hands out its address.
const int32_t null_intVal = INT32_MIN;
// Shared by the stringValue calls of this type, so a returned number text lasts only until the
// next such call. Copy it before formatting a second cell.
char buf[DvNumberType::BUF_SIZE];

inline bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Two's-complement wrapping without signed overflow.
inline int32_t wrap(uint32_t v)
{
    // Copying the bits turns 0xFFFFFFFF into -1 and 0x80000000 into INT32_MIN, which a cell then
    // reads as null.
    int32_t r;
    std::memcpy(&r, &v, 4);
    return r;
}

}  // namespace

DvIntType::~DvIntType() {}

int32_t DvIntType::get(const void* cell)
{
    // Going through memcpy means the cell need not be aligned for an int.
    int32_t v;
    std::memcpy(&v, cell, 4);
    return v;
}

void DvIntType::put(void* cell, int32_t v)
{
    std::memcpy(cell, &v, 4);
}

Boolean DvIntType::isNullInt(const void* cell) { return get(cell) == INT32_MIN; }

void DvIntType::copyValue(const void* source, void* target) const { put(target, get(source)); }
void DvIntType::zeroValue(void* cell) const { put(cell, 0); }
Boolean DvIntType::isntZero(const void* cell) const { return get(cell) != 0; }
Boolean DvIntType::isNull(const void* cell) const { return isNullInt(cell); }
void DvIntType::setNull(void* cell) const { put(cell, INT32_MIN); }
const void* DvIntType::nullp() const { return &null_intVal; }
int DvIntType::intValue(const void* cell) const { return get(cell); }

double DvIntType::doubleValue(const void* cell) const
{
    if (isNull(cell)) {
        // A plain conversion would turn null into the ordinary number -2147483648.0. The all-ones
        // pattern is a NaN and is also the null of the floating cell types, so null survives the
        // change of type.
        uint64_t bits = ~uint64_t(0);
        double d;
        std::memcpy(&d, &bits, 8);
        return d;
    }
    return get(cell);
}

const char* DvIntType::stringValue(const void* cell, StringValueFlag flag,
                                   const char* format) const
{
    // Null is handled before the format is looked at, so a numeric format never prints the value
    // -2147483648.
    if (isNull(cell)) return "?";
    int32_t v = get(cell);
    if (format != nullptr) {
        DvNumberFormat(format).printInt(buf, sizeof buf, v);
        return buf;
    }
    if (flag == DV_STRING_READABLE || flag == DV_STRING_COMPACT) {
        // The digits need a buffer of their own because commafy reads one text and writes another.
        // The longest value, -2147483647, takes 11 characters. One byte is held back since
        // to_chars writes no terminator.
        char plain[16];
        auto res = std::to_chars(plain, plain + sizeof plain - 1, v);
        *res.ptr = '\0';
        commafy(plain, buf, "");
    } else {
        auto res = std::to_chars(buf, buf + sizeof buf - 1, v);
        *res.ptr = '\0';
    }
    return buf;
}

dvError DvIntType::setFromInt(void* cell, int v) const
{
    // Storing INT32_MIN makes the cell null.
    put(cell, v);
    return DVE_NO_ERROR;
}

dvError DvIntType::setFromDouble(void* cell, double v) const
{
    // Out of range is not fixed for callers; clamp rather than overflow.
    if (std::isnan(v)) v = 0;
    if (v >= 2147483647.0) v = 2147483647.0;
    // The lower clamp lands on the null value, so -3e9 stores a null, while 3e9 stores 2147483647.
    // The cast then drops the fraction: -2.9 becomes -2.
    if (v <= -2147483648.0) v = -2147483648.0;
    put(cell, static_cast<int32_t>(v));
    return DVE_NO_ERROR;
}

// Skips leading space, takes one optional sign and then decimal digits. On success p moves past
// the last digit; on failure p and value stay untouched, which lets setFromString try the same
// text again as a null.
bool DvIntType::parseInt(const char*& p, int32_t& value)
{
    const char* s = p;
    while (isSpace(*s)) s++;
    bool negative = false;
    if (*s == '+' || *s == '-') negative = *s++ == '-';
    if (*s < '0' || *s > '9') return false;
    int64_t v = 0;
    // Accumulation stops once v exceeds 2^31, which keeps the 64-bit value from overflowing, but
    // the loop still consumes the remaining digits. For "99999999999" v stops at 9999999999 and is
    // clamped to 2147483647 below.
    for (; *s >= '0' && *s <= '9'; s++)
        if (v <= 0x80000000LL) v = v * 10 + (*s - '0');
    if (negative) v = -v;
    if (v > INT32_MAX) v = INT32_MAX;
    if (v < INT32_MIN) v = INT32_MIN;
    value = static_cast<int32_t>(v);
    p = s;
    return true;
}

// Accepts one integer or one "?" with optional space around it. The cell is written only after the
// whole text has been checked, so "12x" returns an error and leaves the old value in place. The
// text "-2147483648" parses as a number but stores null.
dvError DvIntType::setFromString(void* cell, const char* text, char) const
{
    const char* p = text;
    int32_t v = 0;
    bool isNullText = false;
    if (!parseInt(p, v)) {
        while (isSpace(*p)) p++;
        if (*p != '?') return DVE_BAD_INTEGER_FORMAT;
        isNullText = true;
        p++;
    }
    while (isSpace(*p)) p++;
    if (*p != '\0') return DVE_BAD_INTEGER_FORMAT;
    if (isNullText) {
        setNull(cell);
        return DVE_NO_ERROR;
    }
    return setFromInt(cell, v);
}

// Arithmetic: a null operand gives a null result; overflow wraps.
void DvIntType::negateInt(const void* a, void* r) const
{
    int32_t x = get(a);
    put(r, x == INT32_MIN ? INT32_MIN : wrap(0u - uint32_t(x)));
}

void DvIntType::bitNotInt(const void* a, void* r) const
{
    int32_t x = get(a);
    put(r, x == INT32_MIN ? INT32_MIN : ~x);
}

// Both operands are read before the result is written, so r may be the same cell as a or b. The
// unsigned copies let expr wrap without signed overflow; the void casts quiet unused warnings for
// the bit operations, which use x and y.
#define DV_INT_BINARY(name, expr)                                        \
    void DvIntType::name(const void* a, const void* b, void* r) const    \
    {                                                                    \
        int32_t x = get(a), y = get(b);                                  \
        if (x == INT32_MIN || y == INT32_MIN) {                          \
            put(r, INT32_MIN);                                           \
            return;                                                      \
        }                                                                \
        uint32_t ux = uint32_t(x), uy = uint32_t(y);                     \
        (void)ux;                                                        \
        (void)uy;                                                        \
        put(r, expr);                                                    \
    }

// 2147483647 + 1 wraps to 0x80000000 and so becomes null, while 65536 * 65536 wraps to 0.
DV_INT_BINARY(addInts, wrap(ux + uy))
DV_INT_BINARY(subtractInts, wrap(ux - uy))
DV_INT_BINARY(multiplyInts, wrap(ux * uy))
DV_INT_BINARY(bitAndInts, x & y)
DV_INT_BINARY(bitOrInts, x | y)
DV_INT_BINARY(bitXorInts, x ^ y)

#undef DV_INT_BINARY

void DvIntType::divideInts(const void* a, const void* b, void* r) const
{
    int32_t x = get(a), y = get(b);
    // Zero is tested before null, so a null divided by zero is reported as an error too. The
    // result is null either way.
    if (y == 0) {
        dvReportError(dvErrorString(DVE_DIVIDE_BY_ZERO), nullptr);
        put(r, INT32_MIN);
        return;
    }
    if (x == INT32_MIN || y == INT32_MIN) put(r, INT32_MIN);
    else if (y == -1) put(r, wrap(0u - uint32_t(x)));
    else put(r, x / y);
}

void DvIntType::modulusInts(const void* a, const void* b, void* r) const
{
    int32_t x = get(a), y = get(b);
    if (y == 0) {
        dvReportError(dvErrorString(DVE_DIVIDE_BY_ZERO), nullptr);
        put(r, INT32_MIN);
        return;
    }
    // The remainder takes the sign of the dividend, as in C++: -7 % 2 gives -1.
    if (x == INT32_MIN || y == INT32_MIN) put(r, INT32_MIN);
    else if (y == -1) put(r, 0);
    else put(r, x % y);
}

// Differs from divideInts in two ways: nothing is reported, and null is tested first. Thus 7 / 0
// yields the cell at z, but null / 0 yields null and z is not read.
void DvIntType::divideInts0(const void* a, const void* b, void* r, const void* z) const
{
    int32_t x = get(a), y = get(b);
    if (x == INT32_MIN || y == INT32_MIN) put(r, INT32_MIN);
    else if (y == 0) put(r, get(z));
    else if (y == -1) put(r, wrap(0u - uint32_t(x)));
    else put(r, x / y);
}

void DvIntType::modulusInts0(const void* a, const void* b, void* r, const void* z) const
{
    int32_t x = get(a), y = get(b);
    if (x == INT32_MIN || y == INT32_MIN) put(r, INT32_MIN);
    else if (y == 0) put(r, get(z));
    else if (y == -1) put(r, 0);
    else put(r, x % y);
}

// The null result is itself negative, so a caller that looks only at the sign would take it for
// "less". Test for INT32_MIN first where nulls can occur.
int DvIntType::compareInts(const void* a, const void* b)
{
    int32_t x = get(a), y = get(b);
    if (x == INT32_MIN || y == INT32_MIN) return INT32_MIN;
    return x > y ? 1 : (x < y ? -1 : 0);
}

// Two nulls compare equal, which keeps the order consistent for sorting.
int DvIntType::compareIntsNullsLT(const void* a, const void* b)
{
    int32_t x = get(a), y = get(b);
    if (x == INT32_MIN || y == INT32_MIN) return (x == INT32_MIN) == (y == INT32_MIN) ? 0 : (x == INT32_MIN ? -1 : 1);
    return x > y ? 1 : (x < y ? -1 : 0);
}

int DvIntType::compareIntsNullsZero(const void* a, const void* b)
{
    int32_t x = get(a), y = get(b);
    if (x == INT32_MIN && y == INT32_MIN) return 0;
    // Null against 5 gives -5 and against -5 gives 5, the signs of comparing 0 with y. Negation
    // cannot overflow because y is not INT32_MIN here.
    if (x == INT32_MIN) return y == INT32_MIN ? 0 : -y;  // only the sign matters
    if (y == INT32_MIN) return x;
    return x > y ? 1 : (x < y ? -1 : 0);
}

void DvIntType::convertToInt(const void* source, void* result, const DvDataType* sourceType) const
{
    FATAL_ASSERT(sourceType->supportsIntValue());
    // The source is asked about null in its own terms, since its null need not be INT32_MIN.
    if (sourceType->isNull(source)) setNull(result);
    else put(result, sourceType->intValue(source));
}

// Finds i with points[i] <= value < points[i + 1] by linear scan. For points 10, 20, 40 the value
// 25 gives index 1 and fraction 5 / 20 = 0.25. Below the first point the index is DV_COUNT_NONE;
// at or beyond the last it is n, so n - 1 is never returned. A value that isn't null needs at
// least one point.
dvCount DvIntType::lookup(const void* value, const void* const* points, dvCount n,
                          double* fraction) const
{
    double f = 0;
    dvCount result;
    // Held in 64 bits so that differences between distant points cannot overflow.
    int64_t v = get(value);
    if (v == INT32_MIN) {
        result = DV_COUNT_NONE;
    } else if (v < get(points[0])) {
        result = DV_COUNT_NONE;
        // The fraction is measured in the first interval and is negative: 5 against 10, 20 gives
        // -0.5. It stays 0 with a single point or two equal ones.
        if (n >= 2 && get(points[1]) != get(points[0]))
            f = double(v - get(points[0])) / double(int64_t(get(points[1])) - get(points[0]));
    } else {
        result = n;
        for (dvCount i = 1; i < n; i++) {
            if (v < get(points[i])) {
                int64_t lo = get(points[i - 1]), hi = get(points[i]);
                result = i - 1;
                f = hi != lo ? double(v - lo) / double(hi - lo) : 0;
                break;
            }
        }
        // Beyond the end the fraction continues the last interval, measured from the last point:
        // 50 against 20, 40 gives 0.5.
        if (result == n && n >= 2) {
            int64_t last = get(points[n - 1]), before = get(points[n - 2]);
            if (last != before) f = double(v - last) / double(last - before);
        }
    }
    if (fraction) *fraction = f;
    return result;
}

// With values 100, 200, 400, index 1 and fraction 0.25 give 200 + 200 * 0.25 = 250. Index 3 and
// fraction 0.5 extend the last step to 400 + 200 * 0.5 = 500, unless holdHigh pins the result to
// 400. A one-element list gives its sole value outside the range.
void DvIntType::linearInterp(const void** values, dvCount listLen, dvCount index,
                             double fraction, void* result, char holdLow, char holdHigh) const
{
    FATAL_ASSERT(listLen > 0);
    FATAL_ASSERT(index == DV_COUNT_NONE || index <= listLen);
    double v;
    if (index == DV_COUNT_NONE) {
        if (!holdLow && listLen != 1)
            v = get(values[0]) + (double(get(values[1])) - get(values[0])) * fraction;
        else
            v = get(values[0]);
    } else if (index == listLen) {
        dvCount n = listLen;
        if (!holdHigh && listLen != 1)
            v = get(values[n - 1]) + (double(get(values[n - 1])) - get(values[n - 2])) * fraction;
        else
            v = get(values[n - 1]);
    } else {
        // An index of listLen - 1 has no right neighbour to interpolate towards; lookup reports
        // that position as listLen.
        FATAL_ASSERT(index + 1 < listLen);
        v = get(values[index]) + (double(get(values[index + 1])) - get(values[index])) * fraction;
    }
    // The qualified call bypasses any override in a subclass. The result is truncated toward zero,
    // not rounded.
    DvIntType::setFromDouble(result, v);
}

// The casts turn members of this class into pointers typed on the base, so the returned function
// must be called on a DvIntType object.
DvDataType::uniFunc DvIntType::negateFunc() const { return static_cast<uniFunc>(&DvIntType::negateInt); }
DvDataType::binFunc DvIntType::addFunc() const { return static_cast<binFunc>(&DvIntType::addInts); }
DvDataType::binFunc DvIntType::subtractFunc() const { return static_cast<binFunc>(&DvIntType::subtractInts); }
DvDataType::binFunc DvIntType::multiplyFunc() const { return static_cast<binFunc>(&DvIntType::multiplyInts); }
DvDataType::binFunc DvIntType::divideFunc() const { return static_cast<binFunc>(&DvIntType::divideInts); }
DvDataType::div0Func DvIntType::divide0Func() const { return static_cast<div0Func>(&DvIntType::divideInts0); }
DvDataType::binFunc DvIntType::divideByIntFunc() const { return static_cast<binFunc>(&DvIntType::divideInts); }
DvDataType::binFunc DvIntType::modulusFunc() const { return static_cast<binFunc>(&DvIntType::modulusInts); }
DvDataType::div0Func DvIntType::modulus0Func() const { return static_cast<div0Func>(&DvIntType::modulusInts0); }
DvDataType::uniFunc DvIntType::bitNotFunc() const { return static_cast<uniFunc>(&DvIntType::bitNotInt); }
DvDataType::binFunc DvIntType::bitAndFunc() const { return static_cast<binFunc>(&DvIntType::bitAndInts); }
DvDataType::binFunc DvIntType::bitOrFunc() const { return static_cast<binFunc>(&DvIntType::bitOrInts); }
DvDataType::binFunc DvIntType::bitXorFunc() const { return static_cast<binFunc>(&DvIntType::bitXorInts); }

dvCompareFunc DvIntType::compareFunc(dvCompareType, dvCompareNullsType nulls) const
{
    // The compare type is ignored; only the treatment of nulls picks the function.
    if (nulls == DV_NULLS_LOWEST) return compareIntsNullsLT;
    if (nulls == DV_NULLS_ZERO) return compareIntsNullsZero;
    return compareInts;
}

DvDataType::convFunc DvIntType::convertFunc(const DvDataType* sourceType, char losslessOnly) const
{
    if (!sourceType->supportsIntValue()) return nullptr;
    // A lossless conversion is offered only for sources that descend from this type, such as key
    // indexes. Others get nullptr, even if their values would fit.
    if (losslessOnly && !sourceType->isSubClass(getTypeId())) return nullptr;
    return static_cast<convFunc>(&DvIntType::convertToInt);
}

DvDataType::_lookupFunc DvIntType::lookupFunc() const
{
    return static_cast<_lookupFunc>(&DvIntType::lookup);
}

DvDataType::_linearInterpFunc DvIntType::linearInterpFunc() const
{
    return static_cast<_linearInterpFunc>(&DvIntType::linearInterp);
}
