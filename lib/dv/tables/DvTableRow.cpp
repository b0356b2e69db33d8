#include "lib/dv/tables/DvTableRow.h"

DvTableRow::~DvTableRow()
{
    if (_table) _table->unref();
}

void DvTableRow::setInfo(DvTable* table, unsigned row)
{
    FATAL_ASSERT(!table || row <= table->nRows());
    if (table != _table) {
        // Take the new reference first: the old table may hold the new one.
        if (table) table->ref();
        if (_table) _table->unref();
        _table = table;
    }
    _row = row;
}

void DvTableRow::setRow(unsigned row)
{
    FATAL_ASSERT(_table);
    FATAL_ASSERT(row <= _table->nRows());
    _row = row;
}
