/*
 * Keeps each distinct text once in a table owned by the type and stores the table's pointer in
 * cells. Setting a cell looks the text up or adds it; copying moves bare pointers and freeing does
 * nothing, so texts do not depend on the cells. Identity comparisons can then work on addresses,
 * which is meaningful only between cells of the same type object.
 */
#include "lib/dv/types/DvUniqueStringType.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "lib/dv/misc/DvError.h"
#include "lib/dv/types/DvIntType.h"

DV_BASE_SOURCE(DvUniqueStringType, DvStringType, "unique string")

DvUniqueStringType::~DvUniqueStringType() {}

void DvUniqueStringType::safeZeroValue(void* cell) const { setFromString(cell, "", 0); }

const void* DvUniqueStringType::safeZerop() const
{
    // Interned on first use and then kept. The member doubles as the returned cell, so its address
    // stays valid as long as the type object.
    if (_safeZero == nullptr) _safeZero = _table.add("");
    return &_safeZero;
}

void DvUniqueStringType::setNull(void* cell) const { setFromString(cell, "?", 0); }

const void* DvUniqueStringType::nullp() const
{
    if (_null == nullptr) _null = _table.add("?");
    return &_null;
}

dvError DvUniqueStringType::setFromString(void* cell, const char* s, char backslashFlag) const
{
    const char* unique;
    // Text without a backslash skips the temporary copy and goes to the table directly.
    if (backslashFlag && std::strchr(s, '\\')) {
        char* decoded = backslashString(s);
        if (decoded == nullptr) return DVE_OUT_OF_MEMORY;
        // The table may report through a handler that throws: free first.
        struct Holder {
            char* p;
            ~Holder() { std::free(p); }
        } holder{decoded};
        unique = _table.add(decoded);
    } else {
        unique = _table.add(s);
    }
    if (unique == nullptr) return DVE_OUT_OF_MEMORY;
    // The cell takes the table's pointer, never the decoded buffer, which is already freed here.
    setText(cell, unique);
    return DVE_NO_ERROR;
}

// The table owns the text and other cells may share it, so the inherited release of a reference
// must not run.
void DvUniqueStringType::freeData(void*) const {}

void DvUniqueStringType::copyValue(const void* source, void* target) const
{
    std::memmove(target, source, sizeof(char*));
}

void DvUniqueStringType::copyValues(const void* source, void* target, dvCount n) const
{
    // memmove allows overlapping ranges, unlike the counted copy of the base type.
    std::memmove(target, source, size_t(n) * sizeof(char*));
}

int DvUniqueStringType::identicalCompareUniqueStrings(const void* a, const void* b)
{
    const char* x = text(a);
    const char* y = text(b);
    if ((x[0] == '?' && x[1] == '\0') || (y[0] == '?' && y[1] == '\0'))
        return DvIntType::nullValue();
    uintptr_t px = reinterpret_cast<uintptr_t>(x), py = reinterpret_cast<uintptr_t>(y);
    // Compares instead of subtracting, because an address difference may not fit an int. The sign
    // follows addresses, not the alphabet.
    return (px > py) - (px < py);
}

int DvUniqueStringType::identicalCompareUniqueStringsNullsLT(const void* a, const void* b)
{
    // The null needs no test to equal itself: "?" is a single table entry, so two nulls give 0.
    uintptr_t px = reinterpret_cast<uintptr_t>(text(a));
    uintptr_t py = reinterpret_cast<uintptr_t>(text(b));
    return (px > py) - (px < py);
}

dvCompareFunc DvUniqueStringType::compareFunc(dvCompareType type, dvCompareNullsType nulls) const
{
    if (type == DV_COMPARE_IDENTICAL)
        return nulls == DV_NULLS_NULL ? identicalCompareUniqueStrings
                                      : identicalCompareUniqueStringsNullsLT;
    // Ordering and equality still read the characters, through the base type's functions.
    return DvStringType::compareFunc(type, nulls);
}
