/*
 * Stores texts in cells as pointers to counted character blocks, with the count in a header just
 * before the characters. setFromString makes a text with one reference, copyValue adds one and
 * freeData drops one; the last drop frees the block or hands it back to its arena. Reading returns
 * the stored characters directly unless a format asks for printing into a shared buffer. The
 * comparisons come in pairs, which differ in how they treat the null text "?".
 */
#include "lib/dv/types/DvStringType.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lib/dv/misc/DvError.h"
#include "lib/dv/types/DvCountedText.h"
#include "lib/dv/types/DvIntType.h"
#include "lib/dv/types/DvNumberFormat.h"
#include "lib/dv/types/DvTextArena.h"

DV_BASE_SOURCE(DvStringType, DvDataType, "string")

namespace {

// The shared texts carry a count that never changes, so that copying the
// shared null or empty cell into a storage needs no special case.
struct StaticText {
    dvtext::Header header;
    char text[2];
};
// The characters must directly follow the header, as in allocated texts, because the count is
// found from the text pointer alone.
StaticText nullText = {{dvtext::IMMORTAL, 0}, "?"};
StaticText blankText = {{dvtext::IMMORTAL, 0}, ""};
const char* const nullstr = nullText.text;   // shared null cell
const char* const blank = blankText.text;    // shared empty-text cell
std::string buf;                             // formatted texts

inline bool isNullText(const char* s)
{
    // A null pointer is a zeroed cell, not the null: just the one-character text "?" counts, so
    // "?x" is ordinary text.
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

size_t dvtext::live = 0;

char* DvStringType::allocText(size_t length)
{
    // Guards the sum below: a huge length would wrap around and give a block smaller than the
    // text.
    if (length > SIZE_MAX - sizeof(dvtext::Header) - 1) return nullptr;
    void* block = std::malloc(sizeof(dvtext::Header) + length + 1);
    if (block == nullptr) return nullptr;
    *static_cast<dvtext::Header*>(block) = {1, 0};
    dvtext::live++;
    // Cells hold the address after the header, so this pointer must never be passed to free;
    // unrefText steps back to the header first.
    char* s = static_cast<char*>(block) + sizeof(dvtext::Header);
    s[length] = '\0';
    return s;
}

void DvStringType::refText(const char* s)
{
    if (s == nullptr) return;
    dvtext::Header* h = dvtext::header(s);
    // A count that reaches the top stays there: the text is kept for good.
    if (h->count != dvtext::IMMORTAL) h->count++;
}

void DvStringType::unrefText(const char* s)
{
    if (s == nullptr) return;
    dvtext::Header* h = dvtext::header(s);
    if (h->count == dvtext::IMMORTAL) return;
    FATAL_ASSERT(h->count > 0);
    if (--h->count == 0) {
        // Lowered here for both kinds of text, since releaseText leaves the total alone.
        dvtext::live--;
        // A block of 0 marks a text with its own malloc. A carved text stores its distance from
        // the block start, which is never 0 because the hold count comes first.
        if (h->block == 0) std::free(h);
        else DvTextArena::releaseText(h);
    }
}

size_t DvStringType::liveTexts() { return dvtext::live; }

size_t DvStringType::textRefs(const char* s)
{
    FATAL_ASSERT(s != nullptr);
    uint32_t count = dvtext::header(s)->count;
    return count == dvtext::IMMORTAL ? SIZE_MAX : count;
}

namespace {

// Decodes the escapes of in into out (room for strlen(in) + 1).
void decodeBackslashes(const char* in, char* out)
{
    // The output never outgrows the input: an escape uses at least two characters and writes one,
    // and a final lone backslash writes itself. A buffer sized for the undecoded text is therefore
    // enough.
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
            // At most two hex digits are taken: \x41 gives 4 * 16 + 1 = 65, the letter A, and in
            // \x412 the 2 stays as text.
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
}

}  // namespace

char* DvStringType::backslashString(const char* in)
{
    // The result is a plain malloc block without a count header, so the caller releases it with
    // free and must not store it in a string cell.
    char* out = static_cast<char*>(std::malloc(std::strlen(in) + 1));
    if (out == nullptr) return nullptr;
    decodeBackslashes(in, out);
    return out;
}

void DvStringType::copyValue(const void* source, void* target) const
{
    const char* s = text(source);
    // The reference is taken before the pointer is stored. The target's old text is not released,
    // so it must be freed beforehand.
    refText(s);
    setText(target, s);
}

void DvStringType::copyValues(const void* source, void* target, dvCount n) const
{
    const char* from = static_cast<const char*>(source);
    char* to = static_cast<char*>(target);
    for (dvCount i = 0; i < n; i++) copyValue(from + i * sizeof(char*), to + i * sizeof(char*));
}

void DvStringType::safeZeroValue(void* cell) const { setFromString(cell, "", 0); }
// The address of the static pointer is returned because callers expect a cell, and a cell is
// itself a pointer to text.
const void* DvStringType::safeZerop() const { return &blank; }
// Tests the pointer, not the characters: a cell set by safeZeroValue holds an allocated empty text
// and counts as nonzero.
Boolean DvStringType::isntZero(const void* cell) const { return text(cell) != nullptr; }
Boolean DvStringType::isNull(const void* cell) const { return isNullText(text(cell)); }
void DvStringType::setNull(void* cell) const { setFromString(cell, "?", 0); }
const void* DvStringType::nullp() const { return &nullstr; }

const char* DvStringType::formatText(const char* s, const char* format)
{
    // The result lives in the shared buffer and lasts until the next formatted text; a caller that
    // keeps it must copy it.
    DvNumberFormat(format).printText(buf, s);
    return buf.c_str();
}

const char* DvStringType::stringValue(const void* cell, StringValueFlag, const char* format) const
{
    const char* s = text(cell);
    if (s == nullptr) s = "";  // a zeroed cell reads as the empty text
    // Without real formatting the cell's own characters are returned uncopied, so they stay valid
    // only while a reference on the text remains.
    if (format == nullptr || std::strcmp(format, "%s") == 0) return s;
    return formatText(s, format);
}

dvError DvStringType::setFromString(void* cell, const char* s, char backslashFlag) const
{
    // One pass finds both the length and whether there are escapes.
    size_t n = backslashFlag ? std::strcspn(s, "\\") : std::strlen(s);
    // With the flag, n stops at the first backslash or at the end; without it, n is the full
    // length and this is false. For the four characters a\tb, n is 1, then grows by 3 to 4, and
    // three characters are decoded.
    bool escaped = s[n] != '\0';
    if (escaped) n += std::strlen(s + n);
    char* copy = allocText(n);
    // The cell has not been touched yet, so a failed allocation leaves its old content in place.
    if (copy == nullptr) return DVE_OUT_OF_MEMORY;
    if (escaped) decodeBackslashes(s, copy);
    else std::memcpy(copy, s, n);
    setText(cell, copy);
    return DVE_NO_ERROR;
}

void DvStringType::freeData(void* cell) const
{
    const char* s = text(cell);
    if (s != nullptr) {
        setText(cell, nullptr);  // a second free finds nothing
        unrefText(s);
    }
}

int DvStringType::compareStrings(const void* a, const void* b)
{
    const char* x = text(a);
    const char* y = text(b);
    // An order with a null operand is itself unknown, so the integer null is returned. Callers
    // must test for it before using the sign.
    if (isNullText(x) || isNullText(y)) return DvIntType::nullValue();
    return std::strcoll(x, y);
}

int DvStringType::compareStringsNullsLT(const void* a, const void* b)
{
    const char* x = text(a);
    const char* y = text(b);
    bool nx = isNullText(x), ny = isNullText(y);
    // Two nulls are equal, and a single null sorts first: "?" against "a" gives -1, the reverse
    // gives 1.
    if (nx || ny) return nx == ny ? 0 : (nx ? -1 : 1);
    return std::strcoll(x, y);
}

int DvStringType::equalCompareStrings(const void* a, const void* b)
{
    const char* x = text(a);
    const char* y = text(b);
    if (isNullText(x) || isNullText(y)) return DvIntType::nullValue();
    // Compares bytes rather than collating order, since strcoll may return 0 for texts that differ
    // in some locales.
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
    // Only ordering pays for the locale's collation; the other comparison types use the byte
    // comparison.
    if (type == DV_COMPARE_ORDER) return nullsLow ? compareStringsNullsLT : compareStrings;
    return nullsLow ? equalCompareStringsNullsLT : equalCompareStrings;
}

DvDataType::convFunc DvStringType::convertFunc(const DvDataType* sourceType, char losslessOnly) const
{
    // Another string type converts without loss. Other types qualify only when loss is allowed and
    // they can print themselves.
    if (sourceType->isSubClass(DvStringType::getClassTypeId()) ||
        (!losslessOnly && sourceType->supportsStringValue()))
        return static_cast<convFunc>(&DvStringType::convertToString);
    return nullptr;
}

void DvStringType::convertToString(const void* source, void* result,
                                   const DvDataType* sourceType) const
{
    FATAL_ASSERT(sourceType->supportsStringValue());
    // The source may return a shared buffer, which setFromString copies at once. The call is
    // virtual, so a unique-string target interns the text instead of allocating a counted one.
    setFromString(result, sourceType->stringValue(source, DV_STRING_PRECISE, nullptr), 0);
}
