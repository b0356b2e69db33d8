/*
 * Turns a path into an evaluation context by walking its entries from first to last and noting the
 * tables, rows and hierarchies among them. Order in the path matters: a hierarchy must come before
 * its hierarchy tables, and a table before a row.
 */
#include "lib/dv/exps/DvEvalState.h"

#include "lib/dv/hierarchy/DvHierarchy.h"
#include "lib/dv/hierarchy/DvHierarchyTable.h"
#include "lib/dv/hierarchy/DvSummaryTable.h"
#include "lib/dv/misc/DvPath.h"
#include "lib/dv/tables/DvTableRowPathEntry.h"

void DvEvalState::set(DvPath* path)
{
    _table = nullptr;
    _rowIndex = DV_COUNT_NONE;
    _hierarchy = nullptr;
    _hierarchyTable = nullptr;
    _isSummary = false;
    // The last table and row named win; a summary table, once met, marks
    // the state for good.
    for (unsigned i = 0; i < path->getLength(); i++) {
        DvPathEntry* entry = path->getEntry(i);
        if (entry->isSubClass(DvTable::getClassTypeId())) {
            // Hierarchy and summary tables are told apart inside the table branch because they are
            // tables too, and _table is set to them as well.
            if (entry->isSubClass(DvHierarchyTable::getClassTypeId())) {
                FATAL_ASSERT(_hierarchy);
                _hierarchyTable = static_cast<DvHierarchyTable*>(entry);
            } else if (entry->isSubClass(DvSummaryTable::getClassTypeId())) {
                _isSummary = true;
            }
            _table = static_cast<DvTable*>(entry);
        } else if (entry->isSubClass(DvTableRowPathEntry::getClassTypeId())) {
            FATAL_ASSERT(_table);
            _rowIndex = static_cast<DvTableRowPathEntry*>(entry)->getRow();
        } else if (entry->isSubClass(DvHierarchy::getClassTypeId())) {
            _hierarchy = static_cast<DvHierarchy*>(entry);
        }
    }
}
