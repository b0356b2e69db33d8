/*
 * Holds the configuration and built tables of a region hierarchy, and copies that state for
 * windows and rebuilds. The setters only store their input and drop the tables derived from it;
 * nothing is recomputed here. Copies share tables through references, so a table must be replaced,
 * not changed in place, or the other copies would change too.
 */
#include "terrov/geo/CfGeoHierarchy.h"

#include "lib/cf/CfInputSpec.h"
#include "lib/cf/CfVar.h"
#include "lib/dv/columns/DvColumnListBase.h"
#include "lib/dv/exps/DvExp.h"
#include "lib/dv/tables/DvTableList.h"
#include "lib/dv/tables/DvTableListList.h"

DV_BASE_SOURCE(CfGeoHierarchy, DvBase, "CfGeoHierarchy")

CfGeoHierarchy::CfGeoHierarchy()
    : _geoOutlinesHierarchy(nullptr),
      _inputSpec(new CfInputSpec),
      _dataGfxColumnIndex(DV_SEARCH_NO_MATCH),
      _dataGfxListIndex(0),
      _gfxTableListList(new DvTableListList(0, 0, 10)),
      _gfxKeywordsColumnIndex(DV_SEARCH_NO_MATCH),
      _startLevel(0),
      _currentLevel(DV_SEARCH_NO_MATCH),
      _fileRead(false),
      _fileGfxTableListList(new DvTableListList(0, 0, 10))
{
}

// The members let go of everything; the outlines hierarchy is not ours.
CfGeoHierarchy::~CfGeoHierarchy() {}

// An empty name stays distinct from none: getFile then returns an empty string, not null.
void CfGeoHierarchy::setFile(const char* fileName)
{
    FATAL_ASSERT(fileName);
    _file = fileName;
}

void CfGeoHierarchy::setFilePath(const char* const* dirs, int n)
{
    _filePathDirs.clear();
    // The outline directories were derived from the old search list, so they go with it, even when
    // the new list is empty.
    _gfxFilePathDirs.clear();
    if (!dirs || n <= 0) return;
    _filePathDirs.assign(dirs, dirs + n);
}

void CfGeoHierarchy::setConfigDir(const char* dir)
{
    _configDir = dir ? dir : "";
}

void CfGeoHierarchy::setDataTable(DvTable* table)
{
    // Setting the same table again keeps the per-level tables already made from it.
    if (table == _dataTable.get()) return;
    _dataTable.reset(table);
    _dataTableList.reset();
    // Filtered tables chosen from the old data would show its regions.
    dropFilteredTables();
}

void CfGeoHierarchy::setGeoLevelVar(CfVar* var)
{
    _geoLevelVar.reset(var);
}

void CfGeoHierarchy::setGeoOutlinesHierarchy(CfGeoHierarchy* outlines)
{
    _geoOutlinesHierarchy = outlines;
}

void CfGeoHierarchy::setFilterExp(DvExp* exp)
{
    // Compares pointers, not contents: an equal expression in another object still drops the
    // filtered tables.
    if (exp == _filterExp.get()) return;
    _filterExp.reset(exp);
    _filteredTableList.reset();
}

// Members are assigned one by one, so a new member must be added here too, or the copy keeps the
// constructor's value.
CfGeoHierarchy* CfGeoHierarchy::copyState(bool keepFilter) const
{
    CfGeoHierarchy* copy = new CfGeoHierarchy;
    copy->_geoOutlinesHierarchy = _geoOutlinesHierarchy;
    copy->_inputSpec = _inputSpec;
    copy->_file = _file;
    copy->_filePathDirs = _filePathDirs;
    copy->_gfxFilePathDirs = _gfxFilePathDirs;
    copy->_configDir = _configDir;
    copy->_dataTable = _dataTable;
    copy->_dataTableList = _dataTableList;
    copy->_dataGfxColumnIndex = _dataGfxColumnIndex;
    copy->_dataGfxListIndex = _dataGfxListIndex;
    copy->_geoHierarchyTable = _geoHierarchyTable;
    copy->_sortedHierarchyTable = _sortedHierarchyTable;
    copy->_gfxTableListList = _gfxTableListList;
    copy->_geoLevelVar = _geoLevelVar;
    copy->_dataGfxVar = _dataGfxVar;
    copy->_gfxKeywordsColumnIndex = _gfxKeywordsColumnIndex;
    copy->_currentTable = _currentTable;
    copy->_startLevel = _startLevel;
    copy->_currentLevel = _currentLevel;
    copy->_drillTables = _drillTables;
    // With the filter kept, the copy shows the same filtered table. Without it, three cases arise:
    // if no filter was set, the drill state copied above stands; if one was, that state is
    // replaced; and without per-level tables there is nothing to start over from, which also keeps
    // an unset _currentLevel away from getTable.
    if (keepFilter) {
        copy->_filterExp = _filterExp;
        copy->_filteredTableList = _filteredTableList;
        copy->_currentFilteredTable = _currentFilteredTable;
    } else if (_filterExp && _dataTableList) {
        // Moves made through the filter show its regions only: start over
        // at the level's whole table.
        copy->_currentTable.reset(_dataTableList->getTable(_currentLevel));
        // Keeps one entry per level but empties them. After drilling from level 2 to 1 under a
        // filter, the copy has all of level 1 and no saved table for level 2.
        copy->_drillTables.assign(_drillTables.size(), GeoRef<DvTable>());
    }
    copy->_fileRead = _fileRead;
    copy->_fileHierarchyTable = _fileHierarchyTable;
    copy->_fileGfxTableListList = _fileGfxTableListList;
    copy->_keywordIndexes = _keywordIndexes;  // unchanged once made: shared
    return copy;
}

void CfGeoHierarchy::dropFilteredTables()
{
    _filteredTableList.reset();
    _currentFilteredTable.reset();
}

// Any level is accepted: before a build the list is empty, so even level 0 gives null.
DvTable* CfGeoHierarchy::getDrillTable(unsigned level) const
{
    return level < _drillTables.size() ? _drillTables[level].get() : nullptr;
}
