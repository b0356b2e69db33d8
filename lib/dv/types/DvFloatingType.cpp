/*
 * Implements float and double cells once, as a template instantiated for both at the end. The null
 * is itself a NaN pattern, so operations test for it by bits before they use the value, and
 * results that should be null are written as that pattern. Values from an int, a text or another
 * cell type go through setFromDouble, which handles the range of the narrower cell. The getters
 * hand out these methods as member pointers for callers that work through DvDataType. Text other
 * than the null's is built in one static buffer per cell type, so it lasts only until the next
 * such call.
 */
#include "lib/dv/types/DvFloatingType.h"

#include <cfloat>

#include "lib/dv/misc/DvCLocale.h"
#include "lib/dv/misc/DvError.h"
#include "lib/dv/types/DvFloatType.h"
#include "lib/dv/types/DvFloatingImpl.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvNumberFormat.h"

using namespace dvfloating;

namespace {
// One text buffer and one shared null cell per cell type.
template <typename T>
char textBuffer[DvNumberType::BUF_SIZE];
// Aligned for the wider type, so the shared null can be read in place as a T.
template <typename T>
alignas(8) unsigned char nullCell[sizeof(T)];
// Digits of the precise text form.
template <typename T>
constexpr int preciseDigits = sizeof(T) == 4 ? 6 : 15;
}  // namespace

template <typename T>
DvFloatingType<T>::~DvFloatingType() {}

template <typename T>
void DvFloatingType<T>::copyValue(const void* source, void* target) const
{
    // Copied as bits, so the null pattern arrives unchanged.
    std::memcpy(target, source, sizeof(T));
}

template <typename T>
void DvFloatingType<T>::zeroValue(void* cell) const { put<T>(cell, 0); }
// The null and other NaNs are unequal to 0 and so count as nonzero; -0.0 counts as zero.
template <typename T>
Boolean DvFloatingType<T>::isntZero(const void* cell) const { return !(get<T>(cell) == 0); }
template <typename T>
Boolean DvFloatingType<T>::isNull(const void* cell) const { return isNullCell<T>(cell); }
template <typename T>
void DvFloatingType<T>::setNull(void* cell) const { setNullCell<T>(cell); }

template <typename T>
const void* DvFloatingType<T>::nullp() const
{
    // Written on each call, so the cell needs no set-up at program start.
    setNullCell<T>(nullCell<T>);
    return nullCell<T>;
}

template <typename T>
Boolean DvFloatingType<T>::isOverflow(const void* cell) const
{
    // Infinity and ordinary NaN count as overflow. The null is not finite either and has to be
    // excluded by its bits.
    return !std::isfinite(get<T>(cell)) && !isNull(cell);
}

template <typename T>
int DvFloatingType<T>::intValue(const void* cell) const
{
    // The null maps to the int null; other values are truncated and clamped, so -3.9 gives -3.
    return isNull(cell) ? DvIntType::nullValue() : truncateToInt(get<T>(cell));
}

template <typename T>
double DvFloatingType<T>::doubleValue(const void* cell) const
{
    // Widening a float null would not give the double null: its 32 set bits become a NaN whose low
    // bits are zero.
    return isNull(cell) ? dvfloating::nullValue<double>() : double(get<T>(cell));
}

template <typename T>
const char* DvFloatingType<T>::stringValue(const void* cell, StringValueFlag flag,
                                           const char* format) const
{
    if (isNull(cell)) return "?";
    char* buf = textBuffer<T>;
    const size_t size = sizeof textBuffer<T>;
    double v = get<T>(cell);
    if (format != nullptr) {
        DvNumberFormat parsed(format);
        // An integer format gets the truncated and clamped value, so 7.9 is passed on as 7.
        if (parsed.kind() == DvNumberFormat::INTEGER) parsed.printInt(buf, size, intValue(cell));
        else parsed.printDouble(buf, size, v, ".eE");
        return buf;
    }
    switch (flag) {
    case DV_STRING_PRECISE:
        // 6 digits hide the noise of a widened float: 0.1f prints as 0.1, where 15 digits would
        // show 0.100000001490116.
        DvCLocale::format(buf, size, "%.*g", preciseDigits<T>, v);
        break;
    case DV_STRING_READABLE: {
        // Half the size of buf, which leaves room for the text to grow when commafy writes it
        // there.
        char work[DvNumberType::BUF_SIZE / 2];
        readableText(v, work, sizeof work);
        commafy(work, buf, ".eE");
        break;
    }
    case DV_STRING_COMPACT:
        // Calls itself once with a chosen format; the format branch above returns before the flag
        // is looked at.
        return stringValue(cell, DV_STRING_FORMAT, compactFormat(v));
    case DV_STRING_PLAIN:
        DvCLocale::format(buf, size, "%g", v);
        break;
    default:
        // DV_STRING_FORMAT without a format ends here as well, since it has no case of its own.
        FATAL_ASSERT_TEXT("FALSE");
    }
    return buf;
}

template <typename T>
dvError DvFloatingType<T>::setFromInt(void* cell, int v) const
{
    // Tested before the conversion, which would turn the int null into an ordinary number.
    if (v == DvIntType::nullValue()) {
        setNull(cell);
        return DVE_NO_ERROR;
    }
    return setFromDouble(cell, v);
}

template <typename T>
dvError DvFloatingType<T>::setFromDouble(void* cell, double v) const
{
    // Only the exact null pattern becomes the null. Narrowing a double beyond the float range is
    // undefined, so such values are set to infinity explicitly: 1e39 in a float cell becomes
    // +infinity, which isOverflow reports, and no error is returned. Double cells skip both range
    // tests.
    if (isNullCell<double>(&v)) setNull(cell);
    else if (sizeof(T) == 4 && v > FLT_MAX) put<T>(cell, T(HUGE_VALF));
    else if (sizeof(T) == 4 && v < -FLT_MAX) put<T>(cell, T(-HUGE_VALF));
    else put<T>(cell, static_cast<T>(v));
    return DVE_NO_ERROR;
}

template <typename T>
dvError DvFloatingType<T>::setFromString(void* cell, const char* text, char) const
{
    double v;
    bool nullText;
    dvError err = parseField(text, v, nullText);
    // A bad text leaves the cell as it was.
    if (err != DVE_NO_ERROR) return err;
    if (nullText) {
        setNull(cell);
        return DVE_NO_ERROR;
    }
    return setFromDouble(cell, v);
}

template <typename T>
void DvFloatingType<T>::negate(const void* a, void* r) const
{
    // Negating the null's bits would clear the sign bit and leave an ordinary NaN that no longer
    // tests as null.
    if (isNull(a)) setNull(r);
    else put<T>(r, -get<T>(a));
}

// A null on either side gives the null. The test comes first because the operator would treat the
// null as just another NaN.
#define DV_FLOATING_BINARY(name, op)                                          \
    template <typename T>                                                     \
    void DvFloatingType<T>::name(const void* a, const void* b, void* r) const \
    {                                                                         \
        if (isNull(a) || isNull(b)) setNull(r);                               \
        else put<T>(r, T(get<T>(a) op get<T>(b)));                            \
    }

DV_FLOATING_BINARY(add, +)
DV_FLOATING_BINARY(subtract, -)
DV_FLOATING_BINARY(multiply, *)

#undef DV_FLOATING_BINARY

template <typename T>
void DvFloatingType<T>::divide(const void* a, const void* b, void* r) const
{
    // Zero is tested before the nulls, so null / 0 is reported too. A null divisor is a NaN, never
    // equal to 0, and falls through to the next branch.
    if (get<T>(b) == 0) {
        dvReportError(dvErrorString(DVE_DIVIDE_BY_ZERO), nullptr);
        setNull(r);
    } else if (isNull(a) || isNull(b)) {
        setNull(r);
    } else {
        put<T>(r, T(get<T>(a) / get<T>(b)));
    }
}

template <typename T>
void DvFloatingType<T>::divide0(const void* a, const void* b, void* r, const void* z) const
{
    // Here the nulls come first: null / 0 gives the null, while 5 / 0 gives the value at z and
    // reports nothing. z is copied as a cell and may itself be null.
    if (isNull(a) || isNull(b)) setNull(r);
    else if (get<T>(b) == 0) copyValue(z, r);
    else put<T>(r, T(get<T>(a) / get<T>(b)));
}

template <typename T>
void DvFloatingType<T>::divideByInt(const void* a, const void* p2, void* r) const
{
    // p2 points to an int, not to a cell of this type, and must not be zero; the int null as
    // divisor gives the null.
    FATAL_ASSERT(*(int *)p2 != 0);
    int divisor;
    std::memcpy(&divisor, p2, sizeof divisor);
    if (isNull(a) || divisor == DvIntType::nullValue()) setNull(r);
    else put<T>(r, T(get<T>(a) / T(divisor)));
}

template <typename T>
void DvFloatingType<T>::convert(const void* source, void* result,
                                const DvDataType* sourceType) const
{
    FATAL_ASSERT(sourceType->supportsDoubleValue());
    // The source type tests its own null, which need not share this type's bit pattern.
    if (sourceType->isNull(source)) setNull(result);
    else setFromDouble(result, sourceType->doubleValue(source));
}

// Needs at least one point in ascending order. With points 10, 20, 30, the value 15 gives index 0
// and fraction 0.5, 35 gives index 3 and 0.5, and 5 gives DV_COUNT_NONE and -0.5. A null value
// gives DV_COUNT_NONE and 0.
template <typename T>
dvCount DvFloatingType<T>::lookup(const void* value, const void* const* points, dvCount n,
                                  double* fraction) const
{
    return dvfloating::lookup<T>(value, points, n, fraction);
}

// Takes the index and fraction that lookup produces. For values 100, 200, 300, index 3 and
// fraction 0.5 extend the last step to 350, or stay at 300 with holdHigh.
template <typename T>
void DvFloatingType<T>::linearInterp(const void** values, dvCount listLen, dvCount index,
                                     double fraction, void* result, char holdLow,
                                     char holdHigh) const
{
    dvfloating::linearInterp<T>(values, listLen, index, fraction, result, holdLow, holdHigh);
}

// Returns INT32_MIN when either cell is null, even if both are; the two variants below give nulls
// a place in the order instead.
template <typename T>
int DvFloatingType<T>::compareValues(const void* a, const void* b) { return compare<T>(a, b); }
template <typename T>
int DvFloatingType<T>::compareValuesNullsLT(const void* a, const void* b) { return compareNullsLT<T>(a, b); }
template <typename T>
int DvFloatingType<T>::compareValuesNullsZero(const void* a, const void* b) { return compareNullsZero<T>(a, b); }

// The cast to a DvDataType member pointer is valid only if the pointer is called on an object of
// this cell type.
template <typename T>
DvDataType::uniFunc DvFloatingType<T>::negateFunc() const { return static_cast<uniFunc>(&DvFloatingType::negate); }
template <typename T>
DvDataType::binFunc DvFloatingType<T>::addFunc() const { return static_cast<binFunc>(&DvFloatingType::add); }
template <typename T>
DvDataType::binFunc DvFloatingType<T>::subtractFunc() const { return static_cast<binFunc>(&DvFloatingType::subtract); }
template <typename T>
DvDataType::binFunc DvFloatingType<T>::multiplyFunc() const { return static_cast<binFunc>(&DvFloatingType::multiply); }
template <typename T>
DvDataType::binFunc DvFloatingType<T>::divideFunc() const { return static_cast<binFunc>(&DvFloatingType::divide); }
template <typename T>
DvDataType::div0Func DvFloatingType<T>::divide0Func() const { return static_cast<div0Func>(&DvFloatingType::divide0); }
template <typename T>
DvDataType::binFunc DvFloatingType<T>::divideByIntFunc() const { return static_cast<binFunc>(&DvFloatingType::divideByInt); }

// The compare type is ignored, because the same functions serve ordering and equality.
template <typename T>
dvCompareFunc DvFloatingType<T>::compareFunc(dvCompareType, dvCompareNullsType nulls) const
{
    if (nulls == DV_NULLS_LOWEST) return compareValuesNullsLT;
    if (nulls == DV_NULLS_ZERO) return compareValuesNullsZero;
    return compareValues;
}

template <typename T>
DvDataType::convFunc DvFloatingType<T>::convertFunc(const DvDataType* sourceType, char losslessOnly) const
{
    if (!sourceType->supportsDoubleValue()) return nullptr;
    bool fromFloat = sizeof(T) == 8 && sourceType->getTypeId() == DvFloatType::getClassTypeId();
    // With losslessOnly set, int types and their subclasses pass, and a double cell also takes
    // float; double to float is refused.
    if (losslessOnly && !sourceType->isSubClass(DvIntType::getClassTypeId()) && !fromFloat)
        return nullptr;
    return static_cast<convFunc>(&DvFloatingType::convert);
}

template <typename T>
DvDataType::_lookupFunc DvFloatingType<T>::lookupFunc() const
{
    return static_cast<_lookupFunc>(&DvFloatingType::lookup);
}

template <typename T>
DvDataType::_linearInterpFunc DvFloatingType<T>::linearInterpFunc() const
{
    return static_cast<_linearInterpFunc>(&DvFloatingType::linearInterp);
}

// The method bodies are visible only here, so another cell type needs its own line; the digit and
// range choices by sizeof(T) are made for 4 and 8 bytes.
template class DvFloatingType<float>;
template class DvFloatingType<double>;
