/*
 * Supplies the fallback behaviour of cell types: byte-wise copies, no null, no conversions and no
 * operations. A derived type overrides a question such as supportsIntValue together with the
 * method it guards, because the guarded defaults end in a fatal assertion; a getter reports a
 * missing operation as a null pointer instead. releaseValues and replaceValue build on
 * ownsCellData, freeData and copyValue, so a type with owned data must override those
 * consistently.
 */
#include "lib/dv/types/DvDataType.h"

#include <cstring>
#include <memory>

#include "lib/dv/misc/DvError.h"

DV_BASE_SOURCE(DvDataType, DvBase, "type")

namespace {
// Aligned for any cell type that fits, pointer cells included.
alignas(8) const unsigned char zeroCell[DvDataType::MAX_SIZE] = {};
}  // namespace

DvDataType::~DvDataType() {}

dvSize DvDataType::alignTo() const { return 4; }

void* DvDataType::index(void* cells, dvCount i) const
{
    return static_cast<char*>(cells) + size_t(i) * size();
}

void DvDataType::copyValue(const void* source, void* target) const
{
    // memmove lets the two cells overlap. A byte copy takes no reference, so it suits only cells
    // that own nothing.
    std::memmove(target, source, size());
}

void DvDataType::copyValues(const void* source, void* target, dvCount n) const
{
    std::memmove(target, source, size_t(n) * size());
}

void DvDataType::zeroValue(void* cell) const { std::memset(cell, 0, size()); }
void DvDataType::safeZeroValue(void* cell) const { zeroValue(cell); }

const void* DvDataType::zerop() const
{
    // The shared cell has MAX_SIZE bytes; a type with larger cells must override zerop, or readers
    // would run past its end.
    FATAL_ASSERT(size() <= MAX_SIZE);
    return zeroCell;
}

const void* DvDataType::safeZerop() const { return zerop(); }

// A type without a null never holds one, whatever cell it is asked about.
Boolean DvDataType::hasNull() const { return false; }
Boolean DvDataType::isNull(const void*) const { return false; }

// Operations that callers reach only after asking the matching question.
void DvDataType::setNull(void*) const { FATAL_ASSERT_TEXT("FALSE"); }
const void* DvDataType::nullp() const { FATAL_ASSERT_TEXT("FALSE"); }
int DvDataType::intValue(const void*) const { FATAL_ASSERT_TEXT("FALSE"); }
double DvDataType::doubleValue(const void*) const { FATAL_ASSERT_TEXT("FALSE"); }
const char* DvDataType::stringValue(const void*, StringValueFlag, const char*) const
{
    FATAL_ASSERT_TEXT("FALSE");
}
dvError DvDataType::setFromInt(void*, int) const { FATAL_ASSERT_TEXT("FALSE"); }
dvError DvDataType::setFromDouble(void*, double) const { FATAL_ASSERT_TEXT("FALSE"); }
dvError DvDataType::setFromString(void*, const char*, char) const { FATAL_ASSERT_TEXT("FALSE"); }

Boolean DvDataType::isOverflow(const void*) const { return false; }
Boolean DvDataType::supportsIntValue() const { return false; }
Boolean DvDataType::prefersIntValue() const { return false; }
Boolean DvDataType::supportsDoubleValue() const { return false; }
Boolean DvDataType::prefersDoubleValue() const { return false; }
Boolean DvDataType::supportsStringValue() const { return false; }
Boolean DvDataType::prefersStringValue() const { return false; }
Boolean DvDataType::supportsSetFromInt() const { return false; }
Boolean DvDataType::supportsSetFromDouble() const { return false; }
Boolean DvDataType::supportsSetFromString() const { return false; }

DvDataType::uniFunc DvDataType::negateFunc() const { return nullptr; }
DvDataType::binFunc DvDataType::addFunc() const { return nullptr; }
DvDataType::binFunc DvDataType::subtractFunc() const { return nullptr; }
DvDataType::binFunc DvDataType::multiplyFunc() const { return nullptr; }
DvDataType::binFunc DvDataType::divideFunc() const { return nullptr; }
DvDataType::div0Func DvDataType::divide0Func() const { return nullptr; }
DvDataType::binFunc DvDataType::divideByIntFunc() const { return nullptr; }
DvDataType::binFunc DvDataType::modulusFunc() const { return nullptr; }
DvDataType::div0Func DvDataType::modulus0Func() const { return nullptr; }
DvDataType::uniFunc DvDataType::bitNotFunc() const { return nullptr; }
DvDataType::binFunc DvDataType::bitAndFunc() const { return nullptr; }
DvDataType::binFunc DvDataType::bitOrFunc() const { return nullptr; }
DvDataType::binFunc DvDataType::bitXorFunc() const { return nullptr; }
dvCompareFunc DvDataType::compareFunc(dvCompareType, dvCompareNullsType) const { return nullptr; }
DvDataType::convFunc DvDataType::convertFunc(const DvDataType*, char) const { return nullptr; }
void DvDataType::freeData(void*) const {}
Boolean DvDataType::ownsCellData() const { return false; }

void DvDataType::releaseValues(void* cells, dvCount n) const
{
    if (!ownsCellData()) return;
    for (dvCount i = 0; i < n; i++) freeData(index(cells, i));
}

void DvDataType::replaceValue(const void* source, void* target) const
{
    if (source == target) return;
    if (!ownsCellData()) {
        copyValue(source, target);
        return;
    }
    alignas(16) unsigned char local[32];
    std::unique_ptr<unsigned char[]> heap;
    dvSize n = size();
    unsigned char* old = local;
    if (n > sizeof local) {
        heap.reset(new unsigned char[n]);
        old = heap.get();
    }
    std::memcpy(old, target, n);  // moved aside: source may live inside it
    // From here target counts as raw memory: copyValue overwrites it without releasing anything,
    // and the bytes saved in old are the only hold on the previous value.
    copyValue(source, target);
    freeData(old);
}
DvDataType::_lookupFunc DvDataType::lookupFunc() const { return nullptr; }
DvDataType::_linearInterpFunc DvDataType::linearInterpFunc() const { return nullptr; }

Boolean DvDataType::validBackslashes(const char* start, const char* end)
{
    FATAL_ASSERT(start != nullptr && end != nullptr && end > start && end[-1] == '\\');
    // A backslash run at the very end of the text has no character after it to escape.
    if (*end == '\0') return false;
    int run = 0;
    for (const char* p = end - 1; p >= start && *p == '\\'; p--) {
        run++;
        // Leaves before p could step below start, which pointer arithmetic does not allow.
        if (p == start) break;
    }
    // Backslashes pair up: in a\, the run is 1 and the comma is escaped; in a\\, the run is 2 and
    // the comma is a real separator.
    return (run & 1) != 0;
}

dvError DvDataType::readFromString(void* cell, char*& cursor, char separator,
                                   char backslashFlag) const
{
    FATAL_ASSERT(cursor != nullptr && separator != '\0');
    char* start = cursor;
    char* sep = std::strchr(start, separator);
    if (backslashFlag) {
        // Passes over escaped separators: in a\,b,c the first comma is skipped and the second ends
        // the field a\,b. Testing sep > start keeps sep[-1] inside the text.
        while (sep != nullptr && sep > start && sep[-1] == '\\' && validBackslashes(start, sep))
            sep = std::strchr(sep + 1, separator);
    }
    // The field is terminated in place for setFromString, so the text must be writable; the
    // separator is put back even when parsing fails.
    if (sep != nullptr) *sep = '\0';
    dvError err = setFromString(cell, start, backslashFlag);
    if (sep != nullptr) {
        *sep = separator;
        // The cursor rests on the separator, not past it; the caller must step over it before
        // reading the next field.
        cursor = sep;
    } else {
        cursor = start + std::strlen(start);
    }
    return err;
}
