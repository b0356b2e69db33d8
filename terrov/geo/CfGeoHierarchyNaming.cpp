// Choosing the naming column (the data column whose texts name the map
// objects) and the data level (the level those objects belong to): each
// string column's distinct names are matched against every level, through
// the level's outline tables or, for a level without, the hierarchy column.
#include <cstring>
#include <memory>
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
    std::vector<const char*> texts;  // the distinct names in order
    // per level with outlines, where its keyword index places texts
    std::vector<std::vector<GfxKeywordIndex::Place>> places;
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
    // no outline table's last hit moves). Each level's searches run over
    // all names in turn, so a level's table sees them in name order.
    auto countMatches = [&](unsigned level, const std::vector<const void*>& cells,
                            const std::vector<const char*>& texts, std::vector<GfxKeywordIndex::Key>& keys,
                            std::vector<GfxKeywordIndex::Place>& places) {
        unsigned count = 0;
        if (!build.gfxLists->getTableList(level)) {
            FATAL_ASSERT(build.hierarchy);
            FATAL_ASSERT(level < build.sorted.size() && build.sorted[level]);
            geo::SortedRowFinder finder(build.sorted[level].get(), level);
            for (const void* cell : cells)
                if (finder.find(cell) != DV_SEARCH_NO_MATCH) count++;
            return count;
        }
        if (keys.empty()) {
            keys.reserve(texts.size());
            for (const char* text : texts) keys.push_back(GfxKeywordIndex::keyOf(text));
        }
        places.resize(texts.size());
        build.keywordIndex(level, _gfxKeywordsColumnIndex).placeAll(texts.data(), keys.data(), texts.size(), places.data());
        for (const GfxKeywordIndex::Place& place : places) count += place.table != GfxKeywordIndex::kNowhere;
        return count;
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
        // The distinct names in order, each with its first cell.
        std::vector<const void*> cells;
        std::vector<const char*>& texts = scan.texts;
        cells.reserve(nRows);
        texts.reserve(nRows);
        const char* remembered = "";
        const geo::Cells columnCells(column);
        for (unsigned r = 0; r < nRows; r++) {
            const void* cell = columnCells[r];
            if (type->isNull(cell)) continue;
            const char* text = geo::cellText(cell);
            if (std::strcmp(text, remembered) == 0) {
                scan.repeats++;
                continue;
            }
            scan.distinct++;
            remembered = text;
            cells.push_back(cell);
            texts.push_back(text);
        }
        std::vector<GfxKeywordIndex::Key> keys;  // of texts, made for the first level with outlines
        scan.places.resize(nLevels);
        if (!texts.empty())
            for (unsigned level = 0; level < nLevels; level++)
                counts[level] = countMatches(level, cells, texts, keys, scan.places[level]);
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
    // The data level's lookups of the names come next: they start from here.
    ColumnScan& named = scans[chosen];
    if (*dataGfxListIndex < named.places.size() && !named.places[*dataGfxListIndex].empty()) {
        build.placedTexts = std::move(named.texts);
        build.places = std::move(named.places[*dataGfxListIndex]);
        build.placedIndex = build.keywords[*dataGfxListIndex];
    }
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
