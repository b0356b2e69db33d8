// Choosing the naming column (the data column whose texts name the map
// objects) and the data level (the level those objects belong to): each
// string column's distinct names are matched against every level, through
// the level's outline tables or, for a level without, the hierarchy column.
#include <cstring>
#include <string>
#include <vector>

#include "lib/dv/types/DvStringType.h"
#include "terrov/geo/CfGeoHierarchyBuild.h"
#include "terrov/geo/GeoTables.h"
#include "terrov/ui/WarningPoster.h"

namespace {

// What the walk of one data column found.
struct ColumnScan {
    GeoRef<DvTable> sorted;   // the data sorted by the column; null when not examined
    unsigned distinct = 0;    // distinct non-null names
    unsigned repeats = 0;     // rows repeating the name before them
    unsigned bestCount = 0;   // matches at the best level
    unsigned bestLevel = 0;   // first level with the most matches
};

}  // namespace

void CfGeoHierarchy::determineDataGfxObjects(Build& build, unsigned* dataGfxColumnIndex,
                                             unsigned* dataGfxListIndex)
{
    *dataGfxColumnIndex = DV_SEARCH_NO_MATCH;
    *dataGfxListIndex = DV_SEARCH_NO_MATCH;
    DvTable* data = build.data.get();
    const unsigned nColumns = data->nColumns();
    const unsigned nRows = data->nRows();
    const unsigned nLevels = build.gfxLists->getLength();

    // A level without outlines is searched in its hierarchy column; one
    // with outlines through the keyword index of its list (existence only:
    // no outline table's last hit moves).
    auto matches = [&](unsigned level, const void* cell) {
        if (!build.gfxLists->getTableList(level)) {
            FATAL_ASSERT(build.hierarchy);
            FATAL_ASSERT(level < build.sorted.size() && build.sorted[level]);
            return geo::findRow(build.sorted[level].get(), level, cell, 1) != DV_SEARCH_NO_MATCH;
        }
        return build.keywordIndex(level, _gfxKeywordsColumnIndex).holds(geo::cellText(cell));
    };

    std::vector<ColumnScan> scans(nColumns);
    bool anyExamined = false;
    for (unsigned i = 0; i < nColumns; i++) {
        if (!data->column(i)->type()->isSubClass(DvStringType::getClassTypeId())) continue;
        anyExamined = true;
        ColumnScan& scan = scans[i];
        scan.sorted.reset(geo::sortTable(data, i, "data"));
        std::vector<unsigned> counts(nLevels, 0);
        DvColumn* column = scan.sorted->column(i);
        const DvDataType* type = column->type();
        const char* remembered = "";
        for (unsigned r = 0; r < nRows; r++) {
            const void* cell = column->datap(r);
            if (type->isNull(cell)) continue;
            const char* text = geo::cellText(cell);
            if (std::strcmp(text, remembered) == 0) {
                scan.repeats++;
                continue;
            }
            scan.distinct++;
            remembered = text;
            for (unsigned level = 0; level < nLevels; level++)
                if (matches(level, cell)) counts[level]++;
        }
        for (unsigned level = 0; level < nLevels; level++) {
            if (counts[level] > scan.bestCount) {
                scan.bestCount = counts[level];
                scan.bestLevel = level;
            }
        }
        // A column that names every row and matches a level completely.
        if (scan.bestCount == nRows) break;
    }

    unsigned most = 0;
    for (const ColumnScan& scan : scans)
        if (scan.sorted && scan.distinct > most) most = scan.distinct;
    for (ColumnScan& scan : scans)
        if (scan.distinct != most) scan.distinct = 0;

    unsigned chosen = DV_SEARCH_NO_MATCH;
    for (unsigned i = 0; i < nColumns; i++) {
        const ColumnScan& scan = scans[i];
        if (!scan.sorted || !(nRows == 1 || scan.distinct > 1)) continue;
        if (chosen == DV_SEARCH_NO_MATCH || scans[chosen].bestCount == 0 ||
            scan.bestCount > scans[chosen].bestCount)
            chosen = i;
    }
    if (!anyExamined) geo::report("Data file must have string column to represent graphical objects!");
    if (chosen == DV_SEARCH_NO_MATCH)
        geo::report("No data file column appears to be appropriate to represent graphical objects!");

    *dataGfxColumnIndex = chosen;
    *dataGfxListIndex = scans[chosen].bestLevel;
    build.data = scans[chosen].sorted;
    const unsigned repeats = scans[chosen].repeats;
    scans.clear();
    if (repeats > 0) {
        std::string warning = std::string("Data file column '") +
                              build.data->column(chosen)->name().getString() + "' contains " +
                              std::to_string(repeats) +
                              " duplicate\ngraphical object names and will not display correctly.\n"
                              "This typically means proper aggregation has not been done.";
        WarningPoster::current().postWarning(warning.c_str());
    }
}
