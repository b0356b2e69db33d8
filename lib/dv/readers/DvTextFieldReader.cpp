#include "lib/dv/readers/DvTextFieldReader.h"

#include <charconv>
#include <cstring>
#include <typeinfo>

#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/misc/DvError.h"
#include "lib/dv/types/DvBooleanType.h"
#include "lib/dv/types/DvDoubleType.h"
#include "lib/dv/types/DvFloatType.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvKeyIndexType.h"
#include "lib/dv/types/DvStringType.h"

namespace {

// The classes whose text forms the conversions here reproduce: exactly
// these, not subclasses, which may parse differently (a subclass need not
// declare its own class record, so the C++ type is asked).
template <typename T>
bool isExactly(const DvDataType& type)
{
    return typeid(type) == typeid(T);
}

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

inline bool endsField(char c, char separator) { return c == separator || c == '\0'; }

}  // namespace

DvTextFieldReader::DvTextFieldReader(DvDataColumnStorage* storage, char separator, char backslashes)
    : _storage(storage), _type(storage->type()), _kind(GENERIC), _separator(separator),
      _backslashes(backslashes)
{
    const DvDataType& type = *_type;
    // A separator that a number may contain would be taken into the number.
    bool numbers = std::strchr("+-.0123456789eE?", separator) == nullptr;
    bool integer = isExactly<DvIntType>(type) || isExactly<DvKeyIndexType>(type) ||
                   isExactly<DvBooleanType>(type);
    if (numbers && integer) _kind = INT;
    else if (numbers && isExactly<DvDoubleType>(type)) _kind = DOUBLE;
    else if (numbers && isExactly<DvFloatType>(type)) _kind = FLOAT;
    else if (isExactly<DvStringType>(type)) _kind = TEXT;
}

dvError DvTextFieldReader::read(char*& cursor, const char* lineEnd)
{
    void* cell = _storage->append();
    dvError err = DVE_NO_ERROR;
    switch (_kind) {
    case INT:
        if (readInt(cell, cursor)) return DVE_NO_ERROR;
        break;
    case FLOAT:
    case DOUBLE:
        if (readFloating(cell, cursor, lineEnd)) return finite(cell);
        break;
    case TEXT:
        if (readText(cell, cursor, lineEnd, err)) return err;
        break;
    case GENERIC:
        break;
    }
    // The appended cell is all zero: a failed parse leaves nothing to free.
    err = _type->readFromString(cell, cursor, _separator, _backslashes);
    return err == DVE_NO_ERROR ? finite(cell) : err;
}

// "nan", "inf" or a number out of the type's range is refused here, where
// the line and column are known, rather than by the first sum over it.
dvError DvTextFieldReader::finite(const void* cell) const
{
    return _type->isOverflow(cell) ? DVE_FLOAT_OVERFLOW : DVE_NO_ERROR;
}

// Optional sign and digits (clamped as the type clamps), or "?", ending
// right at the separator.
bool DvTextFieldReader::readInt(void* cell, char*& cursor) const
{
    const char* p = cursor;
    if (p[0] == '?' && endsField(p[1], _separator)) {
        int32_t null = DvIntType::nullValue();
        std::memcpy(cell, &null, 4);
        cursor++;
        return true;
    }
    if (!isDigit(*p) && *p != '-' && *p != '+') return false;
    int32_t v;
    if (!DvIntType::parseInt(p, v) || !endsField(*p, _separator)) return false;
    std::memcpy(cell, &v, 4);
    cursor = const_cast<char*>(p);
    return true;
}

// A plain decimal number, or "?", ending right at the separator: the
// double type's own parse takes the same path for it.
bool DvTextFieldReader::readFloating(void* cell, char*& cursor, const char* lineEnd) const
{
    const char* s = cursor;
    double v;
    if (s[0] == '?' && endsField(s[1], _separator)) {
        _type->setNull(cell);
        cursor++;
        return true;
    }
    bool negative = false;
    if (*s == '+' || *s == '-') negative = *s++ == '-';
    if (!isDigit(*s) && *s != '.') return false;
    auto res = std::from_chars(s, lineEnd, v, std::chars_format::general);
    if (res.ec != std::errc() || !endsField(*res.ptr, _separator)) return false;
    if (negative) v = -v;
    if (_kind == DOUBLE) std::memcpy(cell, &v, sizeof v);
    else static_cast<const DvFloatType*>(_type)->DvFloatingType<float>::setFromDouble(cell, v);
    cursor = const_cast<char*>(res.ptr);
    return true;
}

// Text without escapes to decode, copied into the column's arena.
bool DvTextFieldReader::readText(void* cell, char*& cursor, const char* lineEnd, dvError& err)
{
    char* end = static_cast<char*>(std::memchr(cursor, _separator, size_t(lineEnd - cursor)));
    if (end == nullptr) end = const_cast<char*>(lineEnd);
    size_t n = size_t(end - cursor);
    if (_backslashes && std::memchr(cursor, '\\', n) != nullptr) return false;
    char* text = _arena.copyText(cursor, n);
    if (text == nullptr) {
        err = DVE_OUT_OF_MEMORY;
        return true;
    }
    DvStringType::setText(cell, text);
    cursor = end;
    return true;
}
