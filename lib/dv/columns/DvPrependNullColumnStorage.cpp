/*
 * Shifts a column down by one so that item 0 is a null of the column's type and item i is the
 * column's item i - 1; a column of 3 cells shows 4 items.
 */
#include "lib/dv/columns/DvPrependNullColumnStorage.h"

DV_BASE_SOURCE(DvPrependNullColumnStorage, DvColumnStorage, "PrependNullColumnStorage")

DvPrependNullColumnStorage::DvPrependNullColumnStorage(DvColumn* column)
    : DvColumnStorage(column->type()), _column(column)
{
    _column->ref();
    // A copy of the type's missing value, held and released by the buffer.
    _null.holdCell(_type);
    _type->copyValue(_type->nullOrZerop(), _null.value());
}

DvPrependNullColumnStorage::~DvPrependNullColumnStorage()
{
    _column->unref();
}

unsigned DvPrependNullColumnStorage::nItems() const
{
    FATAL_ASSERT(_column);
    return _column->nItems() + 1;
}

void* DvPrependNullColumnStorage::datap(unsigned index)
{
    FATAL_ASSERT(_column);
    FATAL_ASSERT(index < nItems());
    // Index 0 has to be caught first, because index - 1 would wrap around for an unsigned 0.
    return index == 0 ? _null.value() : _column->datap(index - 1);
}

const void* DvPrependNullColumnStorage::min(dvCompareType ct)
{
    FATAL_ASSERT(_column);
    return _column->getColumnStorage()->min(ct);
}

const void* DvPrependNullColumnStorage::max(dvCompareType ct)
{
    FATAL_ASSERT(_column);
    return _column->getColumnStorage()->max(ct);
}
