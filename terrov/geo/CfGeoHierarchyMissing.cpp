// Completing the outlines and the hierarchy with the data objects they
// lack: each missing object gets a small square beside the map (drawn at
// every level from the data level up, with the "#UNKNOWN#" region) and a
// hierarchy row that puts it in "#UNKNOWN#" above the fine levels; the
// missing names are reported in a file.
#include <vector>

#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/readers/DvGeoGfxTableReader.h"
#include "lib/dv/types/DvUniqueStringType.h"
#include "terrov/geo/CfGeoHierarchyBuild.h"
#include "terrov/geo/GeoTables.h"
#include "terrov/geo/MissingObjectsReport.h"

namespace {

constexpr const char* UNKNOWN_REGION = "#UNKNOWN#";

// A new growable copy of table (count 0) with room for extra more rows;
// each column keeps its cell type, so interned texts stay comparable.
DvTable* growableCopy(DvTable* table, unsigned extra)
{
    const unsigned nColumns = table->nColumns();
    const unsigned nRows = table->nRows();
    DvTable* copy = DvTable::create(DvName(), nColumns);
    for (unsigned c = 0; c < nColumns; c++) {
        DvColumn* column = table->column(c);
        DvDataType* type = column->type();
        DvDataColumnStorage* storage = new DvDataColumnStorage(type, nRows + extra);
        copy->addColumn(new DvColumn(column->name(), storage));
        for (unsigned r = 0; r < nRows; r++) type->copyValue(column->datap(r), storage->datap(r));
    }
    return copy;
}

}  // namespace

void CfGeoHierarchy::guaranteeDataGfxInGfxHierarchy(Build& build) const
{
    FATAL_ASSERT(build.dataColumn != DV_SEARCH_NO_MATCH);
    DvColumn* names = build.data->column(build.dataColumn);
    const DvDataType* type = names->type();
    const unsigned dataLevel = build.dataLevel;
    DvTableList* dataList = build.gfxLists->getTableList(dataLevel);

    // Which outline rows the data draws, per table of the data level.
    std::vector<std::vector<unsigned>> used;
    std::vector<unsigned*> masks;
    if (dataList) {
        for (unsigned i = 0; i < dataList->getLength(); i++)
            used.emplace_back(dataList->getTable(i)->nRows(), 0u);
        for (std::vector<unsigned>& flags : used) masks.push_back(flags.data());
    }
    // With outlines, every named row is looked up in the data level's
    // keyword index at once, in row order (as the walk below takes them).
    std::vector<GfxKeywordIndex::Found> lookups;
    if (dataList) {
        std::vector<const char*> texts;
        const geo::Cells cells(names);
        for (unsigned r = 0; r < names->nItems(); r++) {
            const void* cell = cells[r];
            if (!type->isNull(cell)) texts.push_back(geo::cellText(cell));
        }
        if (!texts.empty()) {
            FATAL_ASSERT(_gfxKeywordsColumnIndex != DV_SEARCH_NO_MATCH);
            lookups.resize(texts.size());
            GfxKeywordIndex& index = build.keywordIndex(dataLevel, _gfxKeywordsColumnIndex);
            if (build.placedIndex.get() == &index)
                index.findAllPlaced(texts.data(), texts.size(), build.placedTexts.data(), build.places.data(),
                                    build.places.size(), lookups.data());
            else
                index.findAll(texts.data(), texts.size(), lookups.data());
        }
    }

    GeoRef<DvTable> missing;
    DvColumn* missingNames = nullptr;
    unsigned nMissing = 0, named = 0, found = 0;
    const geo::Cells nameCells(names);
    for (unsigned r = 0; r < names->nItems(); r++) {
        const void* cell = nameCells[r];
        if (type->isNull(cell)) continue;
        named++;
        bool isFound;
        if (!dataList) {
            isFound = build.hierarchy &&
                      geo::findRow(build.sorted[dataLevel].get(), dataLevel, cell, 1) != DV_SEARCH_NO_MATCH;
        } else {
            const GfxKeywordIndex::Found& lookup = lookups[named - 1];
            isFound = lookup.found;
            if (isFound) used[lookup.listIndex][lookup.row] = 1;
        }
        if (isFound) {
            found++;
            continue;
        }
        if (!missing) {
            missing.reset(DvTable::create(DvName(), 8));
            DvUniqueStringType* keywordType = new DvUniqueStringType;
            missingNames = new DvColumn(DvName("geoGfxKeywordNames"), new DvDataColumnStorage(keywordType, 100));
            missing->addColumn(missingNames);
        }
        missingNames->type()->setFromString(missingNames->datap(nMissing++), geo::cellText(cell), 0);
    }

    if (missing) {
        std::vector<const char*> report;
        for (unsigned m = 0; m < nMissing; m++) report.push_back(geo::cellText(missingNames->datap(m)));
        MissingObjectsReport::write(report);

        if (build.gfxLists->getLength() == 0 || found == 0) {
            // The missing objects are then the only outlines, at level 0.
            DvGeoGfxTableReader::addGfxTableObjs(nullptr, nullptr, missing.get());
            GeoRef<DvTableList> list(new DvTableList(0, 0, 10));
            list->addTable(missing.get());
            build.gfxLists.reset(new DvTableListList(0, 0, 10));
            build.gfxLists->addTableList(list.get());
            build.startLevel = 0;
        } else {
            bool laidOut = false;
            for (unsigned level = dataLevel; level < build.gfxLists->getLength(); level++) {
                DvTableList* list = build.gfxLists->getTableList(level);
                if (!list) continue;
                if (!laidOut) {
                    DvGeoGfxTableReader::addGfxTableObjs(list, dataList ? masks.data() : nullptr, missing.get());
                    laidOut = true;
                }
                list->addTable(missing.get());
            }
        }
        if (found == 0 && build.hierarchy) {
            // The build goes on without a hierarchy; the next starts again
            // from the file's.
            build.hierarchy.reset();
            build.sorted.clear();
        } else if (build.hierarchyHasRows()) {
            appendMissingHierarchyRows(build, missingNames, nMissing);
        }
    }
    if (named == 0) geo::report("Data file contains all null gfx objects");
}

void CfGeoHierarchy::appendMissingHierarchyRows(Build& build, DvColumn* missingNames,
                                                unsigned nMissing) const
{
    if (!build.ownHierarchy) {
        // The rows as read stay as they are for the next build.
        build.hierarchy.reset(growableCopy(build.hierarchy.get(), nMissing));
        build.ownHierarchy = true;
    }
    DvTable* hierarchy = build.hierarchy.get();
    unsigned firstOutlined = DV_SEARCH_NO_MATCH;
    for (unsigned level = 0; level < build.gfxLists->getLength() && firstOutlined == DV_SEARCH_NO_MATCH; level++)
        if (build.gfxLists->getTableList(level)) firstOutlined = level;

    const unsigned nRows = hierarchy->nRows();
    for (unsigned m = 0; m < nMissing; m++) {
        const char* name = geo::cellText(missingNames->datap(m));
        for (unsigned c = 0; c < hierarchy->nColumns(); c++) {
            DvColumn* column = hierarchy->column(c);
            const bool own = firstOutlined == DV_SEARCH_NO_MATCH || c <= firstOutlined;
            column->type()->setFromString(column->datap(nRows + m), own ? name : UNKNOWN_REGION, 0);
        }
    }
    buildSortedHierarchyTables(build);
}
