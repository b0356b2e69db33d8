/*
 * Prints integer cells as the text found at that row of a one-column key table, falling back to a
 * message when the cell is null or out of range. The type holds a reference on the key table for
 * its whole life. A second table, with a null first row, is built on first request by a maker that
 * must have been installed beforehand.
 */
#include "lib/dv/types/DvKeyIndexType.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvNumberFormat.h"
#include "lib/dv/types/DvStringType.h"

DV_BASE_SOURCE(DvKeyIndexType, DvIntType, "key index type")

namespace {
// Holds the latest fallback text, so that pointer lasts until the next fallback.
std::string buf;
DvKeyIndexType::NullKeyTableMaker nullKeyTableMaker = nullptr;
}  // namespace

DvKeyIndexType::DvKeyIndexType(DvTable* key, const char* name)
    : _keyTable(key), _nullKeyTable(nullptr), _maxStringLength(-1), _name(name)
{
    FATAL_ASSERT(key->nColumns() == 1);
    DvDataType* t = key->column(0)->type();
    FATAL_ASSERT(t->supportsStringValue());
    _keyTable->ref();
    DvColumn* column = key->column(0);
    // Lengths are measured once, here; rows added to the key later don't update the maximum.
    for (unsigned row = 0; row < key->nRows(); row++) {
        int len = int(std::strlen(t->stringValue(column->datap(row), DV_STRING_PRECISE, nullptr)));
        if (len > _maxStringLength) _maxStringLength = len;
    }
}

DvKeyIndexType::~DvKeyIndexType()
{
    if (_nullKeyTable) _nullKeyTable->unref();
    _keyTable->unref();
}

Boolean DvKeyIndexType::prefersStringValue() const
{
    return _keyTable->column(0)->type()->prefersStringValue();
}

const char* DvKeyIndexType::stringValue(const void* cell, StringValueFlag flag,
                                        const char* format) const
{
    FATAL_ASSERT(_keyTable->nColumns() == 1);
    DvDataType* t = _keyTable->column(0)->type();
    FATAL_ASSERT(t->supportsStringValue());
    int k = intValue(cell);
    // Null is negative, so it fails this range test and reaches the fallback.
    if (k >= 0 && unsigned(k) < _keyTable->nRows())
        return t->stringValue(_keyTable->column(0)->datap(unsigned(k)), flag, format);
    std::string text;
    if (isNull(cell)) {
        text = "?";
    } else {
        // Only the number goes through the fixed buffer; the name is joined as a string and can be
        // any length.
        char message[64];
        const char* name = _name.isNull() ? "" : _name.getString();
        text = std::string("Unknown ") + name;
        std::snprintf(message, sizeof message, " value %d", k);
        text += message;
    }
    // The fallback text goes through a caller's format only when the format
    // prints a text; any other format would misread it.
    if (format != nullptr && DvNumberFormat(format).kind() == DvNumberFormat::TEXT)
        return DvStringType::formatText(text.c_str(), format);
    buf = text;
    return buf.c_str();
}

void DvKeyIndexType::setNullKeyTableMaker(NullKeyTableMaker maker)
{
    nullKeyTableMaker = maker;
}

DvTable* DvKeyIndexType::getNullKeyTable()
{
    if (_nullKeyTable == nullptr) {
        FATAL_ASSERT(nullKeyTableMaker != nullptr);
        _nullKeyTable = nullKeyTableMaker(_keyTable);
        // A null from the maker is not remembered, so the next call asks again.
        if (_nullKeyTable) _nullKeyTable->ref();
    }
    return _nullKeyTable;
}
