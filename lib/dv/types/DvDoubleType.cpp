#include "lib/dv/types/DvDoubleType.h"

#include "lib/dv/misc/DvCLocale.h"
#include "lib/dv/misc/DvError.h"
#include "lib/dv/types/DvFloatType.h"
#include "lib/dv/types/DvFloatingImpl.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvNumberFormat.h"

DV_BASE_SOURCE(DvDoubleType, DvNumberType, "double")

using Cell = double;
using namespace dvfloating;

namespace {
alignas(8) unsigned char null_doubleVal[8];
char buf[DvNumberType::BUF_SIZE];
constexpr int preciseDigits = 15;
}  // namespace

DvDoubleType::~DvDoubleType() {}

double DvDoubleType::nullValue() { return dvfloating::nullValue<Cell>(); }
Boolean DvDoubleType::isNullDouble(const void* cell) { return isNullCell<Cell>(cell); }

void DvDoubleType::copyValue(const void* source, void* target) const
{
    std::memcpy(target, source, sizeof(Cell));
}

void DvDoubleType::zeroValue(void* cell) const { put<Cell>(cell, 0); }
Boolean DvDoubleType::isntZero(const void* cell) const { return !(get<Cell>(cell) == 0); }
Boolean DvDoubleType::isNull(const void* cell) const { return isNullCell<Cell>(cell); }
void DvDoubleType::setNull(void* cell) const { setNullCell<Cell>(cell); }

const void* DvDoubleType::nullp() const
{
    setNullCell<Cell>(null_doubleVal);
    return null_doubleVal;
}

Boolean DvDoubleType::isOverflow(const void* cell) const
{
    return !std::isfinite(get<Cell>(cell)) && !isNull(cell);
}

int DvDoubleType::intValue(const void* cell) const
{
    return isNull(cell) ? DvIntType::nullValue() : truncateToInt(get<Cell>(cell));
}

double DvDoubleType::doubleValue(const void* cell) const
{
    return isNull(cell) ? DvDoubleType::nullValue() : double(get<Cell>(cell));
}

const char* DvDoubleType::stringValue(const void* cell, StringValueFlag flag,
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

dvError DvDoubleType::setFromInt(void* cell, int v) const
{
    if (v == DvIntType::nullValue()) {
        setNull(cell);
        return DVE_NO_ERROR;
    }
    return setFromDouble(cell, v);
}

dvError DvDoubleType::setFromDouble(void* cell, double v) const
{
    if (isNullCell<double>(&v)) setNull(cell);
    else put<Cell>(cell, static_cast<Cell>(v));
    return DVE_NO_ERROR;
}

dvError DvDoubleType::setFromString(void* cell, const char* text, char) const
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

void DvDoubleType::negateDouble(const void* a, void* r) const
{
    if (isNull(a)) setNull(r);
    else put<Cell>(r, -get<Cell>(a));
}

#define DV_FLOATING_BINARY(name, op)                                      \
    void DvDoubleType::name(const void* a, const void* b, void* r) const  \
    {                                                                     \
        if (isNull(a) || isNull(b)) setNull(r);                           \
        else put<Cell>(r, Cell(get<Cell>(a) op get<Cell>(b)));            \
    }

DV_FLOATING_BINARY(addDoubles, +)
DV_FLOATING_BINARY(subtractDoubles, -)
DV_FLOATING_BINARY(multiplyDoubles, *)

#undef DV_FLOATING_BINARY

void DvDoubleType::divideDoubles(const void* a, const void* b, void* r) const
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

void DvDoubleType::divideDoubles0(const void* a, const void* b, void* r, const void* z) const
{
    if (isNull(a) || isNull(b)) setNull(r);
    else if (get<Cell>(b) == 0) copyValue(z, r);
    else put<Cell>(r, Cell(get<Cell>(a) / get<Cell>(b)));
}

void DvDoubleType::divideDoubleByInt(const void* a, const void* p2, void* r) const
{
    FATAL_ASSERT(*(int *)p2 != 0);
    int divisor;
    std::memcpy(&divisor, p2, sizeof divisor);
    if (isNull(a) || divisor == DvIntType::nullValue()) setNull(r);
    else put<Cell>(r, Cell(get<Cell>(a) / Cell(divisor)));
}

void DvDoubleType::convertToDouble(const void* source, void* result,
                                   const DvDataType* sourceType) const
{
    FATAL_ASSERT(sourceType->supportsDoubleValue());
    if (sourceType->isNull(source)) setNull(result);
    else setFromDouble(result, sourceType->doubleValue(source));
}

dvCount DvDoubleType::lookup(const void* value, const void* const* points, dvCount n,
                             double* fraction) const
{
    return dvfloating::lookup<Cell>(value, points, n, fraction);
}

void DvDoubleType::linearInterp(const void** values, dvCount listLen, dvCount index,
                                double fraction, void* result, char holdLow,
                                char holdHigh) const
{
    dvfloating::linearInterp<Cell>(values, listLen, index, fraction, result, holdLow, holdHigh);
}

int DvDoubleType::compareDoubles(const void* a, const void* b) { return compare<Cell>(a, b); }
int DvDoubleType::compareDoublesNullsLT(const void* a, const void* b) { return compareNullsLT<Cell>(a, b); }
int DvDoubleType::compareDoublesNullsZero(const void* a, const void* b) { return compareNullsZero<Cell>(a, b); }

DvDataType::uniFunc DvDoubleType::negateFunc() const { return static_cast<uniFunc>(&DvDoubleType::negateDouble); }
DvDataType::binFunc DvDoubleType::addFunc() const { return static_cast<binFunc>(&DvDoubleType::addDoubles); }
DvDataType::binFunc DvDoubleType::subtractFunc() const { return static_cast<binFunc>(&DvDoubleType::subtractDoubles); }
DvDataType::binFunc DvDoubleType::multiplyFunc() const { return static_cast<binFunc>(&DvDoubleType::multiplyDoubles); }
DvDataType::binFunc DvDoubleType::divideFunc() const { return static_cast<binFunc>(&DvDoubleType::divideDoubles); }
DvDataType::div0Func DvDoubleType::divide0Func() const { return static_cast<div0Func>(&DvDoubleType::divideDoubles0); }
DvDataType::binFunc DvDoubleType::divideByIntFunc() const { return static_cast<binFunc>(&DvDoubleType::divideDoubleByInt); }

dvCompareFunc DvDoubleType::compareFunc(dvCompareType, dvCompareNullsType nulls) const
{
    if (nulls == DV_NULLS_LOWEST) return compareDoublesNullsLT;
    if (nulls == DV_NULLS_ZERO) return compareDoublesNullsZero;
    return compareDoubles;
}

DvDataType::convFunc DvDoubleType::convertFunc(const DvDataType* sourceType, char losslessOnly) const
{
    if (!sourceType->supportsDoubleValue()) return nullptr;
    if (losslessOnly && !sourceType->isSubClass(DvIntType::getClassTypeId()) &&
        sourceType->getTypeId() != DvFloatType::getClassTypeId())
        return nullptr;
    return static_cast<convFunc>(&DvDoubleType::convertToDouble);
}

DvDataType::_lookupFunc DvDoubleType::lookupFunc() const
{
    return static_cast<_lookupFunc>(&DvDoubleType::lookup);
}

DvDataType::_linearInterpFunc DvDoubleType::linearInterpFunc() const
{
    return static_cast<_linearInterpFunc>(&DvDoubleType::linearInterp);
}
