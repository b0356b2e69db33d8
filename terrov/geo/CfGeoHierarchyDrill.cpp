// Moving the shown level up and down. Drilling down opens the children of
// one picked region (or of every region of the level), grouped by parent;
// moving up with a picked region returns to the table left when drilling
// down.
#include <vector>

#include "lib/dv/tables/DvIndexList.h"
#include "terrov/geo/CfGeoHierarchyBuild.h"
#include "terrov/geo/GeoTables.h"

int CfGeoHierarchy::getDrillDownUpTables(const void* object, char direction, DvTable** table,
                                         DvTable** shownTable, DvTableList** gfxTableList,
                                         unsigned* level)
{
    if (_currentLevel == DV_SEARCH_NO_MATCH) return 1;
    // The moves take the whole levels, filter or not: the filter only
    // chooses what getCurrentTables shows of them. A table of the filtered
    // list (sums of the passing rows) would stay current once the filter
    // is removed.
    DvTableList* levels = _dataTableList.get();
    if (direction == 0) {
        const unsigned up = _currentLevel + 1;
        if (up >= _gfxTableListList->getLength()) return 1;
        DvTable* next = levels ? levels->getTable(up) : nullptr;
        if (object && getDrillTable(up)) next = getDrillTable(up);
        // A level the data has no table for cannot be shown.
        if (!next) return 1;
        _currentLevel = up;
        _currentTable.reset(next);
    } else {
        if (_currentLevel == 0) return 1;
        const unsigned down = _currentLevel - 1;
        if (!_gfxTableListList->getTableList(down)) return 1;
        DvTable* child = levels ? levels->getTable(down) : nullptr;
        // Drilling needs the hierarchy's rows (the build made the slots).
        if (!child || !_currentTable || _currentLevel >= _drillTables.size()) return 1;
        GeoRef<DvTable> opened(drillDownTable(object, child));
        _drillTables[_currentLevel] = _currentTable;
        _currentLevel = down;
        _currentTable = opened;
    }
    fillCurrentTables(table, shownTable, gfxTableList, level);
    return 0;
}

DvTable* CfGeoHierarchy::drillDownTable(const void* object, DvTable* childTable) const
{
    const unsigned naming = _dataGfxColumnIndex;
    const unsigned level = _currentLevel;
    DvTable* current = _currentTable.get();
    DvColumn* names = current->column(naming);
    unsigned begin = 0, end = current->nRows();
    if (object) {
        unsigned row = geo::findRow(current, naming, object, 0);
        if (row == DV_SEARCH_NO_MATCH) FATAL_ASSERT_TEXT("begDataRow != DV_SEARCH_NO_MATCH");
        begin = row;
        end = row + 1;
    }

    DvTable* hierarchy = _sortedHierarchyTable[level].get();
    DvColumn* children = hierarchy->column(level - 1);
    std::vector<bool> taken(childTable->nRows(), false);
    GeoRef<DvIndexList> rows(new DvIndexList(0, childTable->nRows()));
    unsigned count = 0;
    for (unsigned r = begin; r < end; r++) {
        unsigned first, last;
        geo::findTableRowRange(hierarchy, level, names->datap(r), &first, &last);
        if (first == DV_SEARCH_NO_MATCH) continue;
        for (unsigned h = first; h <= last; h++) {
            unsigned c = geo::findRow(childTable, naming, children->datap(h), 1);
            if (c == DV_SEARCH_NO_MATCH || taken[c]) continue;
            taken[c] = true;
            rows->setIndices(count + 1, 0);
            rows->indices()[count++] = c;
        }
    }
    return geo::viewTable(childTable, rows.get());
}
