// Compressing the hierarchy table to the rows of the objects the data
// names, and the check that no region lies in two parents.
#include <vector>

#include "lib/dv/tables/DvIndexList.h"
#include "terrov/geo/CfGeoHierarchyBuild.h"
#include "terrov/geo/GeoTables.h"

void CfGeoHierarchy::compressHierarchyTable(Build& build) const
{
    const unsigned level = build.dataLevel;
    FATAL_ASSERT(!build.sorted.empty());
    FATAL_ASSERT(level < build.sorted.size() && build.sorted[level]);
    DvTable* sorted = build.sorted[level].get();
    GeoRef<DvIndexList> rows(new DvIndexList(0, sorted->nRows()));

    DvColumn* names = build.data->column(build.dataColumn);
    const DvDataType* type = names->type();
    // Rows of one object are adjacent in the data; the first name is taken
    // even when it is the empty text (its rows are needed to aggregate it).
    const void* previous = nullptr;
    const geo::Cells nameCells(names);
    geo::SortedRowFinder finder(sorted, level);
    std::vector<unsigned>& dataRows = build.dataRows;
    dataRows.assign(names->nItems(), DV_SEARCH_NO_MATCH);
    unsigned first = DV_SEARCH_NO_MATCH, last = DV_SEARCH_NO_MATCH;
    for (unsigned r = 0; r < names->nItems(); r++) {
        const void* cell = nameCells[r];
        if (type->isNull(cell)) continue;
        if (previous && geo::sameText(cell, previous)) {
            if (first == last) dataRows[r] = first;
            continue;
        }
        previous = cell;
        finder.findNextRange(cell, &first, &last);
        if (first == DV_SEARCH_NO_MATCH)
            geo::report("Data Table uses graphics object '%s' which\n"
                        "cannot be found in column %d of Hierarchy Table",
                        geo::cellText(cell), int(level));
        if (first == last) dataRows[r] = first;
        const unsigned count = rows->count();
        rows->setIndices(count + (last - first + 1), 0);
        for (unsigned h = first; h <= last; h++) rows->indices()[count + h - first] = h;
    }
    if (rows->count() == build.hierarchy->nRows()) return;
    // The rows found are those of a table about to be replaced.
    dataRows.clear();
    rows->setIndices(rows->count(), 1);
    build.hierarchy.reset(geo::viewTable(sorted, rows.get()));
    build.ownHierarchy = false;
    buildSortedHierarchyTables(build);
}

void CfGeoHierarchy::checkSingleParents(const Build& build) const
{
    for (unsigned c = build.dataLevel; c + 1 < build.nLevels(); c++) {
        DvTable* sorted = build.sorted[c].get();
        const geo::Cells children(sorted->column(c));
        const geo::Cells parents(sorted->column(c + 1));
        for (unsigned r = 1; r < sorted->nRows(); r++) {
            const void* child = children[r];
            if (!geo::sameText(child, children[r - 1])) continue;
            const void* parent = parents[r];
            const void* previousParent = parents[r - 1];
            if (!geo::sameText(parent, previousParent))
                geo::report("'%s' appears more than once in the Hierarchy Table,\n"
                            "as a subset of both '%s' and '%s'",
                            geo::cellText(child), geo::cellText(previousParent), geo::cellText(parent));
        }
    }
}
