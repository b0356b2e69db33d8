/*
 * Stores strings in cells of a fixed width, ended by a zero byte when the width is 2 or more. A
 * null is a question mark followed by blanks, and texts of that shape are turned into it on input.
 * Comparison goes through one template whose flags choose null order, collation and the width-1
 * form, and compareFunc picks the instance that suits the type's width.
 */
#include "lib/dv/types/DvFixedStringType.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "lib/dv/misc/DvError.h"
#include "lib/dv/types/DvStringType.h"

DV_BASE_SOURCE(DvFixedStringType, DvDataType, "FixedString")

namespace {

// Keeps the padded null text alive after stringValue returns; the next unformatted null replaces
// it.
std::string buf;

// The compare functions get no width: they rely on the zero byte every
// cell of width 2 or more holds. Width-1 cells, whose only texts are "" and
// the null "?", have compare functions of their own that read one byte.
inline const char* textOf(const void* cell, bool& isNull)
{
    const char* s = static_cast<const char*>(cell);
    // Skips the blanks after the question mark and expects the terminator there, so "? x" is
    // ordinary text. Nulls of different padding then compare as the same "?".
    isNull = s[0] == '?' && s[1 + std::strspn(s + 1, " ")] == '\0';
    return isNull ? "?" : s;
}

inline const char* textOf1(const void* cell, bool& isNull)
{
    isNull = *static_cast<const char*>(cell) == '?';
    return isNull ? "?" : "";
}

int order(const char* x, bool nx, const char* y, bool ny, bool nullsLow, bool collate)
{
    // With nullsLow off, a null takes part as the text "?" and sorts wherever that falls.
    if (nullsLow && (nx || ny)) return nx == ny ? 0 : (nx ? -1 : 1);
    return collate ? std::strcoll(x, y) : std::strcmp(x, y);
}

// Template flags make each combination a plain function, which can be returned as a dvCompareFunc.
template <bool nullsLow, bool collate, bool narrow>
int compareCells(const void* a, const void* b)
{
    bool nx, ny;
    const char* x = narrow ? textOf1(a, nx) : textOf(a, nx);
    const char* y = narrow ? textOf1(b, ny) : textOf(b, ny);
    return order(x, nx, y, ny, nullsLow, collate);
}

}  // namespace

DvFixedStringType::DvFixedStringType(dvSize strsize)
    : _fixedsize(strsize), _zero(nullptr), _null(nullptr)
{
    FATAL_ASSERT(strsize>=1);
    _zero = static_cast<char*>(std::calloc(1, strsize));
    _null = static_cast<char*>(std::malloc(strsize));
    FATAL_ASSERT(_zero != nullptr && _null != nullptr);
    // Needs _fixedsize, which the initializer list has already set.
    setNull(_null);
}

DvFixedStringType::~DvFixedStringType()
{
    std::free(_zero);
    std::free(_null);
}

Boolean DvFixedStringType::isNullFixedString(const void* cell, dvSize length)
{
    const char* s = static_cast<const char*>(cell);
    if (s[0] != '?') return false;
    // Stops at the width or at a zero byte, so it also works on a field without a terminator.
    for (dvSize i = 1; i < length && s[i] != '\0'; i++)
        if (s[i] != ' ') return false;
    return true;
}

// Fills the full width and adds no terminator; setNullFixedString puts one over the last blank.
void DvFixedStringType::setFileNull(void* cell, dvSize width)
{
    char* s = static_cast<char*>(cell);
    std::memset(s, ' ', width);
    s[0] = '?';
}

// The first byte decides, since bytes behind a terminator may be left over from earlier text.
Boolean DvFixedStringType::isntZero(const void* cell) const
{
    return *static_cast<const char*>(cell) != '\0';
}

Boolean DvFixedStringType::isNull(const void* cell) const
{
    return isNullFixedString(cell, _fixedsize);
}

void DvFixedStringType::setNullFixedString(void* cell, dvSize width)
{
    setFileNull(cell, width);
    // Width 5 gives a question mark, three blanks and a zero byte. Width 1 has room for the mark
    // alone.
    if (width > 1) static_cast<char*>(cell)[width - 1] = '\0';
}

void DvFixedStringType::setNull(void* cell) const { setNullFixedString(cell, _fixedsize); }

const char* DvFixedStringType::stringValue(const void* cell, StringValueFlag,
                                           const char* format) const
{
    const char* s = static_cast<const char*>(cell);
    if (!isNull(cell)) {
        if (format != nullptr && std::strcmp(format, "%s") != 0)
            return DvStringType::formatText(s, format);
        // Points into the cell itself, so the text lasts as long as the cell is unchanged.
        return s;
    }
    // The null prints as "?" and blanks to the full width.
    std::string padded(_fixedsize, ' ');
    padded[0] = '?';
    if (format != nullptr && std::strcmp(format, "%s") != 0)
        return DvStringType::formatText(padded.c_str(), format);
    buf.swap(padded);
    return buf.c_str();
}

dvError DvFixedStringType::setFromString(void* cell, const char* text, char backslashFlag) const
{
    if (backslashFlag && std::strchr(text, '\\')) {
        char* decoded = DvStringType::backslashString(text);
        if (decoded == nullptr) return DVE_OUT_OF_MEMORY;
        size_t n = std::strlen(decoded);
        dvError err = DVE_NO_ERROR;
        // The strict test leaves room for the terminator: a cell of width 5 takes at most 4
        // characters.
        if (n < _fixedsize) std::memcpy(cell, decoded, n + 1);
        else err = DVE_TOO_MUCH_DATA;
        std::free(decoded);
        return err;
    }
    // Comes before the length test, so a null padded beyond the cell's width is accepted and a
    // width-1 cell can be set to null.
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
    // Locale collation is used for ordering; other comparison types need just a byte comparison.
    bool collate = type == DV_COMPARE_ORDER;
    // A width-1 cell holding "?" has no zero byte, so the general functions would read past it.
    if (_fixedsize == 1) {
        if (collate) return low ? compareCells<true, true, true> : compareCells<false, true, true>;
        return low ? compareCells<true, false, true> : compareCells<false, false, true>;
    }
    if (collate) return low ? compareFixedStringsNullsLT : compareFixedStrings;
    return low ? equalCompareFixedStringsNullsLT : equalCompareFixedStrings;
}
