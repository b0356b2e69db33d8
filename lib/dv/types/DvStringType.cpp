#include "lib/dv/types/DvStringType.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "lib/dv/misc/DvError.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvNumberFormat.h"

DV_BASE_SOURCE(DvStringType, DvDataType, "string")

namespace {

const char* const nullText = "?";
const char* const blankText = "";
const char* const nullstr = nullText;   // shared null cell
const char* const blank = blankText;    // shared empty-text cell
std::string buf;                        // formatted texts

inline bool isNullText(const char* s)
{
    return s != nullptr && s[0] == '?' && s[1] == '\0';
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

DvStringType::~DvStringType() {}

const char* DvStringType::text(const void* cell)
{
    const char* s;
    std::memcpy(&s, cell, sizeof s);
    return s;
}

void DvStringType::setText(void* cell, const char* s)
{
    std::memcpy(cell, &s, sizeof s);
}

char* DvStringType::backslashString(const char* in)
{
    char* out = static_cast<char*>(std::malloc(std::strlen(in) + 1));
    if (out == nullptr) return nullptr;
    char* o = out;
    const char* p = in;
    while (*p) {
        if (*p != '\\') {
            *o++ = *p++;
            continue;
        }
        p++;
        if (*p == '\0') {  // a final lone backslash stays
            *o++ = '\\';
            break;
        }
        char c = *p++;
        switch (c) {
        case 'n': *o++ = '\n'; break;
        case 't': *o++ = '\t'; break;
        case 'r': *o++ = '\r'; break;
        case 'b': *o++ = '\b'; break;
        case 'v': *o++ = '\v'; break;
        case 'f': *o++ = '\f'; break;
        case 'x': {
            unsigned v = 0;
            for (int i = 0; i < 2 && hexDigit(*p) >= 0; i++) v = v * 16 + unsigned(hexDigit(*p++));
            *o++ = static_cast<char>(v & 0xFF);
            break;
        }
        default:
            if (c >= '0' && c <= '7') {
                unsigned v = unsigned(c - '0');
                for (int i = 0; i < 2 && *p >= '0' && *p <= '9'; i++) v = v * 8 + unsigned(*p++ - '0');
                *o++ = static_cast<char>(v & 0xFF);
            } else {
                *o++ = c;
            }
        }
    }
    *o = '\0';
    return out;
}

void DvStringType::safeZeroValue(void* cell) const { setFromString(cell, "", 0); }
const void* DvStringType::safeZerop() const { return &blank; }
Boolean DvStringType::isntZero(const void* cell) const { return text(cell) != nullptr; }
Boolean DvStringType::isNull(const void* cell) const { return isNullText(text(cell)); }
void DvStringType::setNull(void* cell) const { setFromString(cell, "?", 0); }
const void* DvStringType::nullp() const { return &nullstr; }

const char* DvStringType::formatText(const char* s, const char* format)
{
    DvNumberFormat(format).printText(buf, s);
    return buf.c_str();
}

const char* DvStringType::stringValue(const void* cell, StringValueFlag, const char* format) const
{
    const char* s = text(cell);
    if (s == nullptr) s = "";  // a zeroed cell reads as the empty text
    if (format == nullptr || std::strcmp(format, "%s") == 0) return s;
    return formatText(s, format);
}

dvError DvStringType::setFromString(void* cell, const char* s, char backslashFlag) const
{
    // One pass finds both the length and whether there are escapes.
    size_t n = backslashFlag ? std::strcspn(s, "\\") : std::strlen(s);
    char* copy;
    if (s[n] != '\0') {
        copy = backslashString(s);
    } else {
        copy = static_cast<char*>(std::malloc(n + 1));
        if (copy) std::memcpy(copy, s, n + 1);
    }
    if (copy == nullptr) return DVE_OUT_OF_MEMORY;
    setText(cell, copy);
    return DVE_NO_ERROR;
}

void DvStringType::freeData(void* cell) const
{
    char* s = const_cast<char*>(text(cell));
    if (s != nullptr) {
        std::free(s);
        setText(cell, nullptr);  // a second free finds nothing
    }
}

int DvStringType::compareStrings(const void* a, const void* b)
{
    const char* x = text(a);
    const char* y = text(b);
    if (isNullText(x) || isNullText(y)) return DvIntType::nullValue();
    return std::strcoll(x, y);
}

int DvStringType::compareStringsNullsLT(const void* a, const void* b)
{
    const char* x = text(a);
    const char* y = text(b);
    bool nx = isNullText(x), ny = isNullText(y);
    if (nx || ny) return nx == ny ? 0 : (nx ? -1 : 1);
    return std::strcoll(x, y);
}

int DvStringType::equalCompareStrings(const void* a, const void* b)
{
    const char* x = text(a);
    const char* y = text(b);
    if (isNullText(x) || isNullText(y)) return DvIntType::nullValue();
    return std::strcmp(x, y);
}

int DvStringType::equalCompareStringsNullsLT(const void* a, const void* b)
{
    const char* x = text(a);
    const char* y = text(b);
    bool nx = isNullText(x), ny = isNullText(y);
    if (nx || ny) return nx == ny ? 0 : (nx ? -1 : 1);
    return std::strcmp(x, y);
}

dvCompareFunc DvStringType::compareFunc(dvCompareType type, dvCompareNullsType nulls) const
{
    bool nullsLow = nulls == DV_NULLS_LOWEST || nulls == DV_NULLS_ZERO;
    if (type == DV_COMPARE_ORDER) return nullsLow ? compareStringsNullsLT : compareStrings;
    return nullsLow ? equalCompareStringsNullsLT : equalCompareStrings;
}

DvDataType::convFunc DvStringType::convertFunc(const DvDataType* sourceType, char losslessOnly) const
{
    if (sourceType->isSubClass(DvStringType::getClassTypeId()) ||
        (!losslessOnly && sourceType->supportsStringValue()))
        return static_cast<convFunc>(&DvStringType::convertToString);
    return nullptr;
}

void DvStringType::convertToString(const void* source, void* result,
                                   const DvDataType* sourceType) const
{
    FATAL_ASSERT(sourceType->supportsStringValue());
    setFromString(result, sourceType->stringValue(source, DV_STRING_PRECISE, nullptr), 0);
}
