/*
 * Replaces the table in a slot, which needs zero fill so that an unused slot reads as null.
 */
#include "lib/dv/tables/DvTableList.h"

DV_BASE_SOURCE(DvTableList, DvBase, "TableList")

DvTableList::~DvTableList() {}

void DvTableList::replaceTable(DvTable* table, unsigned index)
{
    const char _zeroFill = _tables.zeroFill();
    FATAL_ASSERT(_zeroFill);
    _tables.replace(table, index, "!_zeroFill || !_tables[index]");
}
