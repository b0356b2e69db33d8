/*
 * Accepts a row entry only if a table precedes it and the base class check then passes too.
 */
#include "lib/dv/tables/DvTableRowPathEntry.h"

#include "lib/dv/tables/DvTable.h"

DV_BASE_SOURCE(DvTableRowPathEntry, DvPathEntry, "TableRow")

DvTableRowPathEntry::~DvTableRowPathEntry() {}

Boolean DvTableRowPathEntry::checkInPath(DvPath* path, unsigned index)
{
    return checkParentInPath(path, index, DvTable::getClassTypeId()) &&
           DvPathEntry::checkInPath(path, index);
}
