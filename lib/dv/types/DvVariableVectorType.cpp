/*
 * Implements a vector cell whose length can differ from cell to cell: the cell is a small
 * count-and-pointer record, and the elements live in a heap array. setFromString splits a text and
 * builds a new array, copyValue makes an independent duplicate, and releaseElements gives an array
 * back through the element type. Both writers treat the target's old bytes as raw, so a filled
 * cell must be released before it is written again.
 */
#include "lib/dv/types/DvVariableVectorType.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "lib/dv/misc/DvError.h"

DV_BASE_SOURCE(DvVariableVectorType, DvVectorType, "variable vector")

namespace {

const DvVariableVectorType::Cell zeroCell = {0, nullptr};

DvVariableVectorType::Cell get(const void* cell)
{
    // The bytes are copied out, so the cell's address needs no particular alignment.
    DvVariableVectorType::Cell c;
    std::memcpy(&c, cell, sizeof c);
    return c;
}

// The next unescaped separator at or after p, or null.
char* nextSeparator(char* start, char* p, char separator, char backslashFlag)
{
    char* sep = std::strchr(p, separator);
    if (backslashFlag) {
        // The test against start comes first, so a separator at the very beginning never causes a
        // read before the text.
        while (sep != nullptr && sep > start && sep[-1] == '\\' &&
               DvDataType::validBackslashes(start, sep))
            sep = std::strchr(sep + 1, separator);
    }
    return sep;
}

}  // namespace

DvVariableVectorType::DvVariableVectorType(DvDataType* subType) : DvVectorType(subType) {}

DvVariableVectorType::~DvVariableVectorType() {}

const void* DvVariableVectorType::zerop() const { return &zeroCell; }

Boolean DvVariableVectorType::supportsSetFromString() const { return _subType->supportsSetFromString(); }

dvCount DvVariableVectorType::nElements(const void* cell) const { return get(cell).nElements; }
void* DvVariableVectorType::data(const void* cell) const { return get(cell).elements; }

dvError DvVariableVectorType::setFromString(void* cell, const char* text, char backslashFlag) const
{
    char separator = _inputSeparator ? _inputSeparator : '\t';
    std::string copy = text ? text : "";
    char* start = &copy[0];
    uint32_t count = 0;
    if (*start != '\0') {
        count = 1;
        // The count must be known before the array is allocated. A separator at the very end adds
        // no element: with a comma as separator, "a,b," gives 2, while "a,,b" gives 3 with an
        // empty middle element.
        for (char* sep = nextSeparator(start, start, separator, backslashFlag); sep != nullptr;
             sep = nextSeparator(start, sep + 1, separator, backslashFlag))
            if (sep[1] != '\0') count++;
    }
    Cell c = {count, nullptr};
    if (count > 0) {
        c.elements = std::calloc(count, _subType->size());
        if (c.elements == nullptr) return DVE_OUT_OF_MEMORY;
    }
    // The cell takes the zeroed array before any element is parsed, so after a parse error it
    // still owns an array that freeData can release. When the allocation fails, the cell is left
    // untouched.
    std::memcpy(cell, &c, sizeof c);
    dvError result = DVE_NO_ERROR;
    char* p = start;
    for (uint32_t i = 0; i < count; i++) {
        char* sep = nextSeparator(start, p, separator, backslashFlag);
        if (sep != nullptr) *sep = '\0';
        dvError err = _subType->setFromString(_subType->index(c.elements, i), p, backslashFlag);
        // The first error is the one reported, but the remaining elements are still parsed.
        if (result == DVE_NO_ERROR) result = err;
        if (sep == nullptr) break;
        *sep = separator;
        p = sep + 1;
    }
    return result;
}

void DvVariableVectorType::copyValue(const void* source, void* target) const
{
    Cell c = get(source);
    if (c.nElements > 0 && c.elements != nullptr) {
        // The count is widened to size_t before the multiplication.
        void* copy = std::malloc(size_t(c.nElements) * _subType->size());
        FATAL_ASSERT(copy != nullptr);
        _subType->copyValues(c.elements, copy, c.nElements);
        c.elements = copy;
    } else {
        c = zeroCell;
    }
    std::memcpy(target, &c, sizeof c);
}

void DvVariableVectorType::copyValues(const void* source, void* target, dvCount n) const
{
    for (dvCount i = 0; i < n; i++)
        copyValue(static_cast<const char*>(source) + i * sizeof(Cell),
                  static_cast<char*>(target) + i * sizeof(Cell));
}

void DvVariableVectorType::freeData(void* cell) const { releaseElements(cell); }

void DvVariableVectorType::releaseElements(void* cell) const
{
    Cell c = get(cell);
    // Elements go first, since their own data can only be reached through the array. The zero cell
    // written last makes a second release harmless.
    for (uint32_t i = 0; i < c.nElements; i++) _subType->freeData(_subType->index(c.elements, i));
    std::free(c.elements);
    std::memcpy(cell, &zeroCell, sizeof zeroCell);
}
