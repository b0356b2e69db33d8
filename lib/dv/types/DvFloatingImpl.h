// Helpers of the float and double cell types (private to them and to the
// typed loops of the aggregates). Nulls are the all-ones bit pattern, so they are tested and copied by bits, never by
// a floating compare.
#ifndef LIB_DV_TYPES_DVFLOATINGIMPL_H
#define LIB_DV_TYPES_DVFLOATINGIMPL_H

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "lib/dv/misc/DvTypes.h"
#include "lib/dv/types/DvDataType.h"

namespace dvfloating {

template <typename T>
using BitsOf = typename std::conditional<sizeof(T) == 4, uint32_t, uint64_t>::type;

template <typename T>
inline T get(const void* cell)
{
    T v;
    std::memcpy(&v, cell, sizeof(T));
    return v;
}

template <typename T>
inline void put(void* cell, T v)
{
    std::memcpy(cell, &v, sizeof(T));
}

template <typename T>
inline bool isNullCell(const void* cell)
{
    BitsOf<T> bits;
    std::memcpy(&bits, cell, sizeof bits);
    return bits == static_cast<BitsOf<T>>(~BitsOf<T>(0));
}

template <typename T>
inline T nullValue()
{
    BitsOf<T> bits = static_cast<BitsOf<T>>(~BitsOf<T>(0));
    T v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

template <typename T>
inline void setNullCell(void* cell)
{
    std::memset(cell, 0xFF, sizeof(T));
}

//! Integer value of a double, truncated and clamped to the 32-bit range.
int truncateToInt(double v);

//! Parses a number as strtod would in the C locale; false without one.
bool parseDouble(const char*& p, double& value);

//! Common parse rule: a number or "?" with blanks around; -9 otherwise.
//! Sets isNull for "?".
dvError parseField(const char* text, double& value, bool& isNull);

//! The readable text form of a value into buf (BUF_SIZE bytes).
void readableText(double v, char* buf, size_t size);

//! The compact format for a value.
const char* compactFormat(double v);

//! The order of two non-null values: NaN after every number and equal to
//! itself, so that the order stays total.
template <typename T>
inline int order(T x, T y)
{
    bool nx = std::isnan(x), ny = std::isnan(y);
    if (nx || ny) return int(nx) - int(ny);
    return (x > y) - (x < y);
}

template <typename T>
int compare(const void* a, const void* b)
{
    bool na = isNullCell<T>(a), nb = isNullCell<T>(b);
    if (na || nb) return INT32_MIN;
    return order(get<T>(a), get<T>(b));
}

template <typename T>
int compareNullsLT(const void* a, const void* b)
{
    bool na = isNullCell<T>(a), nb = isNullCell<T>(b);
    if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
    return order(get<T>(a), get<T>(b));
}

template <typename T>
int compareNullsZero(const void* a, const void* b)
{
    bool na = isNullCell<T>(a), nb = isNullCell<T>(b);
    return order(na ? T(0) : get<T>(a), nb ? T(0) : get<T>(b));
}

template <typename T>
dvCount lookup(const void* value, const void* const* points, dvCount n, double* fraction)
{
    double f = 0;
    dvCount result;
    if (isNullCell<T>(value)) {
        result = DV_COUNT_NONE;
    } else {
        T v = get<T>(value);
        if (v < get<T>(points[0])) {
            result = DV_COUNT_NONE;
            T p0 = get<T>(points[0]);
            if (n >= 2 && get<T>(points[1]) != p0)
                f = double(T(v - p0)) / double(T(get<T>(points[1]) - p0));
        } else {
            result = n;
            for (dvCount i = 1; i < n; i++) {
                if (v < get<T>(points[i])) {
                    T lo = get<T>(points[i - 1]), hi = get<T>(points[i]);
                    result = i - 1;
                    f = hi != lo ? double(T(v - lo)) / double(T(hi - lo)) : 0;
                    break;
                }
            }
            if (result == n && n >= 2) {
                T last = get<T>(points[n - 1]), before = get<T>(points[n - 2]);
                if (last != before) f = double(T(v - last)) / double(T(last - before));
            }
        }
    }
    if (fraction) *fraction = f;
    return result;
}

template <typename T>
void linearInterp(const void** values, dvCount listLen, dvCount index, double fraction,
                  void* result, char holdLow, char holdHigh)
{
    FATAL_ASSERT(listLen > 0);
    FATAL_ASSERT(index == DV_COUNT_NONE || index <= listLen);
    double v;
    if (index == DV_COUNT_NONE) {
        if (!holdLow && listLen != 1)
            v = double(get<T>(values[0])) + double(T(get<T>(values[1]) - get<T>(values[0]))) * fraction;
        else
            v = get<T>(values[0]);
    } else if (index == listLen) {
        dvCount n = listLen;
        if (!holdHigh && listLen != 1)
            v = double(get<T>(values[n - 1])) +
                double(T(get<T>(values[n - 1]) - get<T>(values[n - 2]))) * fraction;
        else
            v = get<T>(values[n - 1]);
    } else {
        FATAL_ASSERT(index + 1 < listLen);
        v = double(get<T>(values[index])) +
            double(T(get<T>(values[index + 1]) - get<T>(values[index]))) * fraction;
    }
    put<T>(result, static_cast<T>(v));
}

}  // namespace dvfloating

#endif
