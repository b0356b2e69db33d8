/*
 * Replaces the table list in a slot, asserting zero fill first because the old occupant is
 * released.
 */
#include "lib/dv/tables/DvTableListList.h"

DV_BASE_SOURCE(DvTableListList, DvBase, "TableListList")

DvTableListList::~DvTableListList() {}

void DvTableListList::replaceTableList(DvTableList* list, unsigned index)
{
    const char _zeroFill = _tableLists.zeroFill();
    FATAL_ASSERT(_zeroFill);
    _tableLists.replace(list, index, "!_zeroFill || !_tableLists[index]");
}
