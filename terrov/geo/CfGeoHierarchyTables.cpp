// The tables the viewer shows: computed columns on every level, and the
// current level's table with, under a filter, the regions that have rows
// passing it below them.
#include <vector>

#include "lib/dv/exps/DvExp.h"
#include "lib/dv/ops/DvExpOp.h"
#include "lib/dv/ops/DvSearchOp.h"
#include "lib/dv/tables/DvIndexList.h"
#include "terrov/geo/CfGeoHierarchyBuild.h"
#include "terrov/geo/GeoTables.h"

void CfGeoHierarchy::applyExpression(DvExpOp* op)
{
    if (!_dataTableList) return;
    // All levels or none: a report on one level leaves every table as it was.
    const unsigned n = _dataTableList->getLength();
    GeoRef<DvTableList> computed(new DvTableList(0, 0, 10));
    for (unsigned level = 0; level < n; level++) {
        DvTable* table = _dataTableList->getTable(level);
        computed->addTable(table ? op->operate(table, nullptr) : nullptr);
    }
    _dataTableList = computed;
    _currentTable.reset(_dataTableList->getTable(_currentLevel));
    // The filtered tables came from the tables without the computed columns.
    dropFilteredTables();
}

int CfGeoHierarchy::getCurrentTables(DvTable** table, DvTable** shownTable,
                                     DvTableList** gfxTableList, unsigned* level)
{
    fillCurrentTables(table, shownTable, gfxTableList, level);
    return 0;
}

void CfGeoHierarchy::fillCurrentTables(DvTable** table, DvTable** shownTable,
                                       DvTableList** gfxTableList, unsigned* level)
{
    DvTable* shown = _currentTable.get();
    if (_filterExp && _currentTable) {
        if (!_filteredTableList) _filteredTableList = makeFilteredTableList();
        DvTable* filtered = _filteredTableList->getTable(_currentLevel);
        _currentFilteredTable.reset();
        _currentFilteredTable.reset(filtered ? filterTable(_currentTable.get(), filtered) : nullptr);
        shown = _currentFilteredTable.get();
    }
    *table = _currentTable.get();
    *shownTable = shown;
    *gfxTableList = _gfxTableListList ? _gfxTableListList->getTableList(_currentLevel) : nullptr;
    *level = _currentLevel;
}

GeoRef<DvTableList> CfGeoHierarchy::makeFilteredTableList() const
{
    // The same shape as the data tables: nothing below the data level, the
    // passing rows at the data level, their aggregates above.
    GeoRef<DvTableList> list(new DvTableList(0, 0, 10));
    const unsigned dataLevel = _dataGfxListIndex;
    for (unsigned level = 0; level < dataLevel; level++) list->addTable(nullptr);
    DvTable* data = _dataTableList ? _dataTableList->getTable(dataLevel) : nullptr;
    if (!data) return list;
    GeoRef<DvSearchOp> search(new DvSearchOp(_filterExp.get()));
    list->addTable(search->operate(data, nullptr));
    const unsigned n = _dataTableList->getLength();
    for (unsigned level = dataLevel; level + 1 < n; level++)
        list->addTable(aggregateDataTable(list->getTable(level), level, _dataGfxColumnIndex,
                                          _sortedHierarchyTable));
    return list;
}

DvTable* CfGeoHierarchy::filterTable(DvTable* table, DvTable* filteredTable) const
{
    const unsigned column = _dataGfxColumnIndex;
    DvColumn* names = table->column(column);
    const unsigned n = table->nRows();
    GeoRef<DvIndexList> rows(new DvIndexList(0, n));
    unsigned count = 0;
    for (unsigned r = 0; r < n; r++) {
        if (geo::findRow(filteredTable, column, names->datap(r), 1) == DV_SEARCH_NO_MATCH) continue;
        rows->setIndices(count + 1, 0);
        rows->indices()[count++] = r;
    }
    return geo::viewTable(table, rows.get());
}
