// The order of a build and its last steps: the level variable, the start
// and current level, and handing the finished build to the hierarchy.
#include "terrov/geo/CfGeoHierarchyBuild.h"

#include <utility>

#include "lib/dv/types/DvUniqueStringType.h"
#include "terrov/geo/GeoTables.h"
#include "terrov/ui/BusyIndicator.h"

namespace {

// A new level variable named name, of interned texts.
CfVar* levelVariable(DvName name)
{
    return new CfVar(name, new DvUniqueStringType, 0);
}

}  // namespace

void CfGeoHierarchy::createGeoHierarchy()
{
    if (!_fileRead) readGeoHierarchyFile();
    BusyIndicator::Scope busy("building geo hierarchy");

    Build build;
    // The hierarchy and outline lists start again from the tables as read, so rows or lists
    // dropped for one data table are back for the next build. Data, level variable, start level
    // and keyword indexes carry on from the last commit.
    build.hierarchy = _fileHierarchyTable;
    build.gfxLists = _fileGfxTableListList;
    build.data = _dataTable;
    build.levelVar = _geoLevelVar;
    build.startLevel = _startLevel;
    build.keywords = _keywordIndexes;
    if (build.data) {
        if (build.hierarchy) buildSortedHierarchyTables(build);
        determineDataGfxObjects(build, &build.dataColumn, &build.dataLevel);
        settleLevelVariable(build);
    }

    // A table's place in this list is its level, so levels finer than the data are filled with
    // null: data at level 2 gives null, null, data.
    build.dataTables.reset(new DvTableList(0, 0, 10));
    for (unsigned level = 0; level < build.dataLevel; level++) build.dataTables->addTable(nullptr);
    build.dataTables->addTable(build.data.get());

    if (build.data) guaranteeDataGfxInGfxHierarchy(build);

    if (build.data && build.hierarchyHasRows()) {
        // Compressing comes first, so a region with two parents is reported only if the data needs
        // its rows. Both steps precede the sums, which follow one hierarchy row per name and would
        // credit a single parent with the whole value.
        compressHierarchyTable(build);
        checkSingleParents(build);
        // Each pass sums the table the previous pass appended. With four levels and data at level
        // 1, the passes for levels 1 and 2 append the tables of levels 2 and 3.
        for (unsigned level = build.dataLevel; level + 1 < build.nLevels(); level++) {
            DvTable* below = build.dataTables->getTable(level);
            // dataRows is indexed by the rows of the data table itself, so it fits no aggregated
            // table. It is also empty after compressing has replaced the sorted tables its row
            // numbers referred to.
            const bool known = below == build.data.get() && !build.dataRows.empty();
            build.dataTables->addTable(aggregateDataTable(below, level, build.dataColumn, build.sorted,
                                                          known ? build.dataRows.data() : nullptr));
        }
        // Drilling down stores the table it leaves in the slot of its level. The other branch
        // makes no slots, and drilling down is then refused.
        build.drillTables.assign(build.nLevels(), GeoRef<DvTable>());
        busy.end();
        chooseCurrentTable(build);
    } else {
        busy.end();
        // Here the table may be null, and a level the user moved to is not kept.
        build.currentTable = build.data;
        build.currentLevel = build.startLevel;
    }
    commit(build);
}

void CfGeoHierarchy::buildSortedHierarchyTables(Build& build) const
{
    FATAL_ASSERT(build.hierarchy);
    // Compressing calls this a second time, and sorted[c] must again be the table sorted by column
    // c.
    build.sorted.clear();
    const unsigned n = build.hierarchy->nColumns();
    FATAL_ASSERT(n > 0);
    for (unsigned c = 0; c < n; c++)
        build.sorted.emplace_back(geo::sortTable(build.hierarchy.get(), c, "hierarchy"));
}

void CfGeoHierarchy::settleLevelVariable(Build& build) const
{
    FATAL_ASSERT(build.dataColumn != DV_SEARCH_NO_MATCH);
    FATAL_ASSERT(build.dataLevel != DV_SEARCH_NO_MATCH);
    DvName dataName = build.data->column(build.dataColumn)->name();
    build.dataGfxVar.reset(levelVariable(dataName));
    // The shared variable has the naming column's name, so the name check below cannot fail for
    // it.
    if (!build.levelVar) build.levelVar = build.dataGfxVar;

    DvTable* hierarchy = build.hierarchy.get();
    DvName levelName = build.levelVar->getName();
    unsigned levelColumn = DV_SEARCH_NO_MATCH;
    if (hierarchy) levelColumn = hierarchy->findColumnIndex(levelName, hierarchy->getColumnLookupDirection());
    // The naming column's own name is accepted even if no hierarchy column has it; the start level
    // is then the data level.
    if (levelName != dataName && levelColumn == DV_SEARCH_NO_MATCH)
        geo::report("'%s' is not a valid hierarchy column name.", levelName.getString());
    if (!hierarchy) return;

    build.startLevel = levelColumn != DV_SEARCH_NO_MATCH ? levelColumn : build.dataLevel;
    // Levels below the data level show nothing: the build's lists drop them
    // (the lists as read keep them for the next build).
    GeoRef<DvTableListList> lists(new DvTableListList(0, 0, 10));
    for (unsigned level = 0; level < build.gfxLists->getLength(); level++) {
        // A dropped level still gets a null entry, which keeps list positions equal to level
        // numbers.
        DvTableList* read = level < build.dataLevel ? nullptr : build.gfxLists->getTableList(level);
        GeoRef<DvTableList> own;
        if (read) {
            own.reset(new DvTableList(0, 0, 10));
            for (unsigned i = 0; i < read->getLength(); i++) own->addTable(read->getTable(i));
        }
        lists->addTableList(own.get());
    }
    build.gfxLists = lists;
}

void CfGeoHierarchy::chooseCurrentTable(Build& build) const
{
    // The first level at or above the start level that has outlines.
    unsigned level = build.startLevel;
    while (level < build.gfxLists->getLength()) {
        DvTableList* list = build.gfxLists->getTableList(level);
        if (list && list->getTable(0)) break;
        level++;
    }
    if (level >= build.gfxLists->getLength() || level >= build.dataTables->getLength()) {
        const char* startName = build.startLevel < build.nLevels()
                                    ? build.hierarchy->column(build.startLevel)->name().getString()
                                    : "";
        geo::report("Hierarchy file '%s' has no Gfx File for the level '%s'\n"
                    "or any level above it: the map has no outlines to show.",
                    _file ? _file->c_str() : "", startName);
    }
    if (level != build.startLevel) {
        // The variable must name the level really started at, because the next build looks up its
        // start level by this name.
        build.levelVar.reset(levelVariable(build.hierarchy->column(level)->name()));
        build.startLevel = level;
    }
    // The first build starts at the start level; later ones keep the level
    // the user moved to.
    // A kept level the new data gives no table (below its data level) is
    // left for the start level.
    build.currentLevel = _currentLevel == DV_SEARCH_NO_MATCH ? build.startLevel : _currentLevel;
    if (!build.dataTables->getTable(build.currentLevel)) build.currentLevel = build.startLevel;
    build.currentTable.reset(build.dataTables->getTable(build.currentLevel));
}

void CfGeoHierarchy::commit(Build& build)
{
    _dataTable = std::move(build.data);
    _dataGfxColumnIndex = build.dataColumn;
    _dataGfxListIndex = build.dataLevel;
    _geoHierarchyTable = std::move(build.hierarchy);
    _sortedHierarchyTable = std::move(build.sorted);
    _gfxTableListList = std::move(build.gfxLists);
    _geoLevelVar = std::move(build.levelVar);
    // A build without data makes no such variable, and the previous one stays.
    if (build.dataGfxVar) _dataGfxVar = std::move(build.dataGfxVar);
    _startLevel = build.startLevel;
    _dataTableList = std::move(build.dataTables);
    _drillTables = std::move(build.drillTables);
    _currentLevel = build.currentLevel;
    _currentTable = std::move(build.currentTable);
    _keywordIndexes = std::move(build.keywords);
    dropFilteredTables();
}
