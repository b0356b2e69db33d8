#include "lib/dv/types/DvFixedStringType.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "lib/dv/misc/DvError.h"
#include "lib/dv/types/DvStringType.h"

DV_BASE_SOURCE(DvFixedStringType, DvDataType, "FixedString")

namespace {

std::string buf;

// The compare functions get no width, and a null cell has no terminator.
// A null is recognised from its first bytes: "? " (every null of width 2 or
// more starts so), and its text is then taken as "?". Width-1 cells, whose
// only texts are "" and the null "?", have compare functions of their own
// that read one byte.
inline const char* textOf(const void* cell, bool& isNull)
{
    const char* s = static_cast<const char*>(cell);
    isNull = s[0] == '?' && s[1] == ' ';
    return isNull ? "?" : s;
}

inline const char* textOf1(const void* cell, bool& isNull)
{
    isNull = *static_cast<const char*>(cell) == '?';
    return isNull ? "?" : "";
}

int order(const char* x, bool nx, const char* y, bool ny, bool nullsLow, bool collate)
{
    if (nullsLow && (nx || ny)) return nx == ny ? 0 : (nx ? -1 : 1);
    return collate ? std::strcoll(x, y) : std::strcmp(x, y);
}

template <bool nullsLow, bool collate, bool narrow>
int compareCells(const void* a, const void* b)
{
    bool nx, ny;
    const char* x = narrow ? textOf1(a, nx) : textOf(a, nx);
    const char* y = narrow ? textOf1(b, ny) : textOf(b, ny);
    return order(x, nx, y, ny, nullsLow, collate);
}

}  // namespace

DvFixedStringType::DvFixedStringType(dvSize strsize) : _fixedsize(strsize), _zero(nullptr)
{
    FATAL_ASSERT(strsize>=1);
    _zero = static_cast<char*>(std::calloc(1, strsize));
    FATAL_ASSERT(_zero != nullptr);
}

DvFixedStringType::~DvFixedStringType()
{
    std::free(_zero);
}

Boolean DvFixedStringType::isNullFixedString(const void* cell, dvSize length)
{
    const char* s = static_cast<const char*>(cell);
    if (s[0] != '?') return false;
    for (dvSize i = 1; i < length; i++)
        if (s[i] != ' ') return false;
    return true;
}

Boolean DvFixedStringType::isntZero(const void* cell) const
{
    return *static_cast<const char*>(cell) != '\0';
}

Boolean DvFixedStringType::isNull(const void* cell) const
{
    return isNullFixedString(cell, _fixedsize);
}

void DvFixedStringType::setNull(void* cell) const
{
    char* s = static_cast<char*>(cell);
    std::memset(s, ' ', _fixedsize);
    s[0] = '?';
}

const char* DvFixedStringType::stringValue(const void* cell, StringValueFlag,
                                           const char* format) const
{
    const char* s = static_cast<const char*>(cell);
    bool null = isNull(cell);
    if (format != nullptr && std::strcmp(format, "%s") != 0) {
        if (null) {
            std::string padded(s, _fixedsize);
            return DvStringType::formatText(padded.c_str(), format);
        }
        return DvStringType::formatText(s, format);
    }
    if (!null) return s;
    buf.assign(s, _fixedsize);
    return buf.c_str();
}

dvError DvFixedStringType::setFromString(void* cell, const char* text, char backslashFlag) const
{
    if (backslashFlag && std::strchr(text, '\\')) {
        char* decoded = DvStringType::backslashString(text);
        if (decoded == nullptr) return DVE_OUT_OF_MEMORY;
        size_t n = std::strlen(decoded);
        dvError err = DVE_NO_ERROR;
        if (n < _fixedsize) std::memcpy(cell, decoded, n + 1);
        else err = DVE_TOO_MUCH_DATA;
        std::free(decoded);
        return err;
    }
    if (text[0] == '?' && text[1 + std::strspn(text + 1, " ")] == '\0') {
        setNull(cell);
        return DVE_NO_ERROR;
    }
    size_t n = std::strlen(text);
    if (n >= _fixedsize) return DVE_TOO_MUCH_DATA;  // left unchanged
    std::memcpy(cell, text, n + 1);
    return DVE_NO_ERROR;
}

int DvFixedStringType::compareFixedStrings(const void* a, const void* b)
{
    return compareCells<false, true, false>(a, b);
}

int DvFixedStringType::compareFixedStringsNullsLT(const void* a, const void* b)
{
    return compareCells<true, true, false>(a, b);
}

int DvFixedStringType::equalCompareFixedStrings(const void* a, const void* b)
{
    return compareCells<false, false, false>(a, b);
}

int DvFixedStringType::equalCompareFixedStringsNullsLT(const void* a, const void* b)
{
    return compareCells<true, false, false>(a, b);
}

dvCompareFunc DvFixedStringType::compareFunc(dvCompareType type, dvCompareNullsType nulls) const
{
    bool low = nulls != DV_NULLS_NULL;
    bool collate = type == DV_COMPARE_ORDER;
    if (_fixedsize == 1) {
        if (collate) return low ? compareCells<true, true, true> : compareCells<false, true, true>;
        return low ? compareCells<true, false, true> : compareCells<false, false, true>;
    }
    if (collate) return low ? compareFixedStringsNullsLT : compareFixedStrings;
    return low ? equalCompareFixedStringsNullsLT : equalCompareFixedStrings;
}
