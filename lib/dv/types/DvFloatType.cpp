#include "lib/dv/types/DvFloatType.h"

#include <cfloat>

#include "lib/dv/misc/DvCLocale.h"
#include "lib/dv/misc/DvError.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvFloatingImpl.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvNumberFormat.h"

DV_BASE_SOURCE(DvFloatType, DvNumberType, "float")

using Cell = float;
using namespace dvfloating;

namespace {
alignas(4) unsigned char null_floatVal[4];
char buf[DvNumberType::BUF_SIZE];
constexpr int preciseDigits = 6;
}  // namespace

DvFloatType::~DvFloatType() {}

float DvFloatType::nullValue() { return dvfloating::nullValue<Cell>(); }
Boolean DvFloatType::isNullFloat(const void* cell) { return isNullCell<Cell>(cell); }

void DvFloatType::copyValue(const void* source, void* target) const
{
    std::memcpy(target, source, sizeof(Cell));
}

void DvFloatType::zeroValue(void* cell) const { put<Cell>(cell, 0); }
Boolean DvFloatType::isntZero(const void* cell) const { return !(get<Cell>(cell) == 0); }
Boolean DvFloatType::isNull(const void* cell) const { return isNullCell<Cell>(cell); }
void DvFloatType::setNull(void* cell) const { setNullCell<Cell>(cell); }

const void* DvFloatType::nullp() const
{
    setNullCell<Cell>(null_floatVal);
    return null_floatVal;
}

Boolean DvFloatType::isOverflow(const void* cell) const
{
    return !std::isfinite(get<Cell>(cell)) && !isNull(cell);
}

int DvFloatType::intValue(const void* cell) const
{
    return isNull(cell) ? DvIntType::nullValue() : truncateToInt(get<Cell>(cell));
}

double DvFloatType::doubleValue(const void* cell) const
{
    return isNull(cell) ? DvDoubleType::nullValue() : double(get<Cell>(cell));
}

const char* DvFloatType::stringValue(const void* cell, StringValueFlag flag,
                                      const char* format) const
{
    if (isNull(cell)) return "?";
    double v = get<Cell>(cell);
    if (format != nullptr) {
        DvNumberFormat parsed(format);
        if (parsed.kind() == DvNumberFormat::INTEGER) parsed.printInt(buf, sizeof buf, intValue(cell));
        else parsed.printDouble(buf, sizeof buf, v, ".eE");
        return buf;
    }
    switch (flag) {
    case DV_STRING_PRECISE:
        DvCLocale::format(buf, sizeof buf, "%.*g", preciseDigits, v);
        break;
    case DV_STRING_READABLE: {
        char work[DvNumberType::BUF_SIZE / 2];
        readableText(v, work, sizeof work);
        commafy(work, buf, ".eE");
        break;
    }
    case DV_STRING_COMPACT:
        return stringValue(cell, DV_STRING_FORMAT, compactFormat(v));
    case DV_STRING_PLAIN:
        DvCLocale::format(buf, sizeof buf, "%g", v);
        break;
    default:
        FATAL_ASSERT_TEXT("FALSE");
    }
    return buf;
}

dvError DvFloatType::setFromInt(void* cell, int v) const
{
    if (v == DvIntType::nullValue()) {
        setNull(cell);
        return DVE_NO_ERROR;
    }
    return setFromDouble(cell, v);
}

dvError DvFloatType::setFromDouble(void* cell, double v) const
{
    if (isNullCell<double>(&v)) setNull(cell);
    else if (v > FLT_MAX) put<Cell>(cell, HUGE_VALF);  // overflow shows through isOverflow
    else if (v < -FLT_MAX) put<Cell>(cell, -HUGE_VALF);
    else put<Cell>(cell, static_cast<Cell>(v));
    return DVE_NO_ERROR;
}

dvError DvFloatType::setFromString(void* cell, const char* text, char) const
{
    double v;
    bool nullText;
    dvError err = parseField(text, v, nullText);
    if (err != DVE_NO_ERROR) return err;
    if (nullText) {
        setNull(cell);
        return DVE_NO_ERROR;
    }
    return setFromDouble(cell, v);
}

void DvFloatType::negateFloat(const void* a, void* r) const
{
    if (isNull(a)) setNull(r);
    else put<Cell>(r, -get<Cell>(a));
}

#define DV_FLOATING_BINARY(name, op)                                      \
    void DvFloatType::name(const void* a, const void* b, void* r) const  \
    {                                                                     \
        if (isNull(a) || isNull(b)) setNull(r);                           \
        else put<Cell>(r, Cell(get<Cell>(a) op get<Cell>(b)));            \
    }

DV_FLOATING_BINARY(addFloats, +)
DV_FLOATING_BINARY(subtractFloats, -)
DV_FLOATING_BINARY(multiplyFloats, *)

#undef DV_FLOATING_BINARY

void DvFloatType::divideFloats(const void* a, const void* b, void* r) const
{
    if (get<Cell>(b) == 0) {
        dvReportError(dvErrorString(DVE_DIVIDE_BY_ZERO), nullptr);
        setNull(r);
    } else if (isNull(a) || isNull(b)) {
        setNull(r);
    } else {
        put<Cell>(r, Cell(get<Cell>(a) / get<Cell>(b)));
    }
}

void DvFloatType::divideFloats0(const void* a, const void* b, void* r, const void* z) const
{
    if (isNull(a) || isNull(b)) setNull(r);
    else if (get<Cell>(b) == 0) copyValue(z, r);
    else put<Cell>(r, Cell(get<Cell>(a) / get<Cell>(b)));
}

void DvFloatType::divideFloatByInt(const void* a, const void* p2, void* r) const
{
    FATAL_ASSERT(*(int *)p2 != 0);
    int divisor;
    std::memcpy(&divisor, p2, sizeof divisor);
    if (isNull(a) || divisor == DvIntType::nullValue()) setNull(r);
    else put<Cell>(r, Cell(get<Cell>(a) / Cell(divisor)));
}

void DvFloatType::convertToFloat(const void* source, void* result,
                                   const DvDataType* sourceType) const
{
    FATAL_ASSERT(sourceType->supportsDoubleValue());
    if (sourceType->isNull(source)) setNull(result);
    else setFromDouble(result, sourceType->doubleValue(source));
}

dvCount DvFloatType::lookup(const void* value, const void* const* points, dvCount n,
                             double* fraction) const
{
    return dvfloating::lookup<Cell>(value, points, n, fraction);
}

void DvFloatType::linearInterp(const void** values, dvCount listLen, dvCount index,
                                double fraction, void* result, char holdLow,
                                char holdHigh) const
{
    dvfloating::linearInterp<Cell>(values, listLen, index, fraction, result, holdLow, holdHigh);
}

int DvFloatType::compareFloats(const void* a, const void* b) { return compare<Cell>(a, b); }
int DvFloatType::compareFloatsNullsLT(const void* a, const void* b) { return compareNullsLT<Cell>(a, b); }
int DvFloatType::compareFloatsNullsZero(const void* a, const void* b) { return compareNullsZero<Cell>(a, b); }

DvDataType::uniFunc DvFloatType::negateFunc() const { return static_cast<uniFunc>(&DvFloatType::negateFloat); }
DvDataType::binFunc DvFloatType::addFunc() const { return static_cast<binFunc>(&DvFloatType::addFloats); }
DvDataType::binFunc DvFloatType::subtractFunc() const { return static_cast<binFunc>(&DvFloatType::subtractFloats); }
DvDataType::binFunc DvFloatType::multiplyFunc() const { return static_cast<binFunc>(&DvFloatType::multiplyFloats); }
DvDataType::binFunc DvFloatType::divideFunc() const { return static_cast<binFunc>(&DvFloatType::divideFloats); }
DvDataType::div0Func DvFloatType::divide0Func() const { return static_cast<div0Func>(&DvFloatType::divideFloats0); }
DvDataType::binFunc DvFloatType::divideByIntFunc() const { return static_cast<binFunc>(&DvFloatType::divideFloatByInt); }

dvCompareFunc DvFloatType::compareFunc(dvCompareType, dvCompareNullsType nulls) const
{
    if (nulls == DV_NULLS_LOWEST) return compareFloatsNullsLT;
    if (nulls == DV_NULLS_ZERO) return compareFloatsNullsZero;
    return compareFloats;
}

DvDataType::convFunc DvFloatType::convertFunc(const DvDataType* sourceType, char losslessOnly) const
{
    if (!sourceType->supportsDoubleValue()) return nullptr;
    if (losslessOnly && !sourceType->isSubClass(DvIntType::getClassTypeId())) return nullptr;
    return static_cast<convFunc>(&DvFloatType::convertToFloat);
}

DvDataType::_lookupFunc DvFloatType::lookupFunc() const
{
    return static_cast<_lookupFunc>(&DvFloatType::lookup);
}

DvDataType::_linearInterpFunc DvFloatType::linearInterpFunc() const
{
    return static_cast<_linearInterpFunc>(&DvFloatType::linearInterp);
}
