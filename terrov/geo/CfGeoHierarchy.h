// The map viewer's geographic hierarchy: levels of regions (level 0 the
// finest, the first column of the hierarchy file), the outline tables of
// each level, the hierarchy table saying which region lies in which, and
// the data table aggregated from the level its objects belong to (the data
// level) up to the coarsest.
//
// The grammar makes it and calls the setters; for each reading of the data
// the parser driver builds a copy of the one shown (copyState, the data
// table, createGeoHierarchy, then applyExpression), which replaces it only
// once the map over it is built too. Each viewer window holds its own
// copy: it asks it for the tables of the level it shows, moves up and down
// the levels and filters on it.
//
// The hierarchy file and its outline files are read once per object and
// kept as read; each build completes and compresses copies of its own, so
// a monitored re-read whose data name other regions builds as well as the
// first reading did. A build that fails (the error handler throws) changes
// nothing that an earlier build left.
//
// Errors go through the data library's error reporting (dvReportError);
// the handler is expected not to return (it throws to the parser's
// recovery point or ends the program).
#ifndef TERROV_GEO_CFGEOHIERARCHY_H
#define TERROV_GEO_CFGEOHIERARCHY_H

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lib/dv/misc/DvBase.h"
#include "terrov/geo/GeoRef.h"

class GfxKeywordIndex;

class CfInputSpec;
class CfVar;
class DvColumn;
class DvExp;
class DvExpOp;
class DvTable;
class DvTableList;
class DvTableListList;

//! Geographic hierarchy.
class CfGeoHierarchy : public DvBase {
    DV_BASE_HEADER(CfGeoHierarchy)

public:
    //! No file, no data, no levels; count 0.
    CfGeoHierarchy();
    ~CfGeoHierarchy() override;

    // --- Configuration (grammar and driver, before a build) ---

    //! The hierarchy file's name as configured (copied; not null).
    void setFile(const char* fileName);
    //! Directories searched for the hierarchy file, in order, and after its
    //! own directory for its outline files (copied; none when dirs is null
    //! or n is 0).
    void setFilePath(const char* const* dirs, int n);
    //! The directory of the configuration that names the file (null: none),
    //! tried for it and its outline files after the search directories and
    //! the working directory.
    void setConfigDir(const char* dir);
    //! The data table (held; may be null). New data drops the per-level
    //! and filtered tables; the next build makes them again.
    void setDataTable(DvTable* table);
    //! The level variable: its name names the level to start at (held;
    //! may be null).
    void setGeoLevelVar(CfVar* var);
    //! The outlines hierarchy, in whose extent this hierarchy's outline
    //! files are read (not held; may be null). It must be built first.
    void setGeoOutlinesHierarchy(CfGeoHierarchy* outlines);
    //! Installs the filter (held), or removes it with null. Another
    //! expression than the one held drops the filtered tables.
    void setFilterExp(DvExp* exp);

    //! A new hierarchy (count 0) over the same files, build and tables,
    //! shared since none is changed in place, with its own current level,
    //! drill tables and, with keepFilter, filter (else none). A window
    //! copy gets one so that moving or filtering in one window leaves the
    //! other as it is; a rebuild, a move or a filter works on one and
    //! replaces the hierarchy shown only when it succeeded.
    CfGeoHierarchy* copyState(bool keepFilter) const;

    // --- Building ---

    //! Reads the files (first build only), chooses the naming column and
    //! the data level, completes the outlines and the hierarchy with the
    //! data objects they lack (writing the missing-objects report),
    //! compresses the hierarchy to the data's objects, checks single
    //! parents, aggregates up the levels and sets the current table.
    void createGeoHierarchy();
    //! Replaces each level's table by op's result on it (the computed
    //! columns of a coarser level come from its aggregated values).
    void applyExpression(DvExpOp* op);

    // --- The viewer's tables ---
    // Tables returned are not referenced for the caller: they stay valid
    // until the hierarchy replaces them (the next getCurrentTables with a
    // filter, a move, applyExpression, setDataTable or a build).

    //! The current level's table, the table to show (its regions with
    //! passing rows while a filter is set), the level's outline list (null
    //! when it has none) and the level. Returns 0.
    int getCurrentTables(DvTable** table, DvTable** shownTable, DvTableList** gfxTableList,
                         unsigned* level);
    //! Moves one level up (direction 0) or down (any other), down to the
    //! children of object (a cell holding a region's name as the naming
    //! column stores it) or of every region when object is null; moving up
    //! with an object returns to the table left when drilling down. Returns
    //! 1 when the move is impossible (nothing changes, nothing is written),
    //! else 0 with the results of getCurrentTables.
    int getDrillDownUpTables(const void* object, char direction, DvTable** table,
                             DvTable** shownTable, DvTableList** gfxTableList, unsigned* level);

    // --- Read accessors ---

    //! The level variable (after a build: named after the start level).
    CfVar* getGeoLevelVar() const { return _geoLevelVar.get(); }
    //! Index of the naming column of the data table; all bits set until chosen.
    unsigned getDataGfxColumnIndex() const { return _dataGfxColumnIndex; }
    //! One table per level: null below the data level, then the data table
    //! and its aggregates.
    DvTableList* getDataTableList() const { return _dataTableList.get(); }
    //! One outline list per level (null for a level without outlines).
    DvTableListList* getGfxTableListList() const { return _gfxTableListList.get(); }

    const char* getFile() const { return _file ? _file->c_str() : nullptr; }  //!< name or null
    int getNumFilePathDirs() const { return int(_filePathDirs.size()); }  //!< directories
    //! Search directory i (below the count).
    const char* getFilePathDir(int i) const { return _filePathDirs[size_t(i)].c_str(); }
    //! Outline search directories: the hierarchy file's own, then the others.
    const std::vector<std::string>& getGfxFilePathDirs() const { return _gfxFilePathDirs; }
    CfGeoHierarchy* getGeoOutlinesHierarchy() const { return _geoOutlinesHierarchy; }  //!< or null
    DvTable* getDataTable() const { return _dataTable.get(); }  //!< sorted by names after a build
    DvExp* getFilterExp() const { return _filterExp.get(); }    //!< the filter, or null
    unsigned getDataGfxListIndex() const { return _dataGfxListIndex; }  //!< the data level
    unsigned getStartLevel() const { return _startLevel; }              //!< the start level
    //! The level shown; all bits set before the first build.
    unsigned getCurrentLevel() const { return _currentLevel; }
    //! The build's hierarchy table (completed and compressed), or null.
    DvTable* getGeoHierarchyTable() const { return _geoHierarchyTable.get(); }
    //! The variable named after the naming column, or null.
    CfVar* getDataGfxVar() const { return _dataGfxVar.get(); }
    //! The per-level filtered tables, or null until a filter is used.
    DvTableList* getFilteredTableList() const { return _filteredTableList.get(); }
    //! The table saved at level when drilling down from it, or null.
    DvTable* getDrillTable(unsigned level) const;
    //! The hierarchy rows' description: one variable per level.
    CfInputSpec* getInputSpec() const { return _inputSpec.get(); }

private:
    struct Build;
    typedef std::vector<GeoRef<DvTable>> Tables;

    // Files (CfGeoHierarchyFile.cpp).
    void readGeoHierarchyFile();
    //! Reads the outline file of each level into lists.
    GeoRef<DvTableListList> readGfxFiles(const std::vector<std::string>& fields,
                                         unsigned nLevels, bool* large);

    // Build steps (CfGeoHierarchyBuild.cpp, ...Naming, ...Missing, ...Compress).
    void buildSortedHierarchyTables(Build& build) const;
    void determineDataGfxObjects(Build& build, unsigned* dataGfxColumnIndex,
                                 unsigned* dataGfxListIndex);
    void settleLevelVariable(Build& build) const;
    void guaranteeDataGfxInGfxHierarchy(Build& build) const;
    void appendMissingHierarchyRows(Build& build, DvColumn* missingNames, unsigned nMissing) const;
    void compressHierarchyTable(Build& build) const;
    void checkSingleParents(const Build& build) const;
    void chooseCurrentTable(Build& build) const;
    void commit(Build& build);

    // Tables of the levels (CfGeoHierarchyAggregate.cpp, ...Tables, ...Drill).
    //! The table of level + 1 aggregated from table of level (table itself
    //! when it has no rows), sorted by the naming column (count 0). With
    //! knownRows, a row's entry other than DV_SEARCH_NO_MATCH is the only
    //! row of sorted[level] holding its name.
    DvTable* aggregateDataTable(DvTable* table, unsigned level, unsigned namingColumn,
                                const Tables& sorted, const unsigned* knownRows = nullptr) const;
    DvTable* filterTable(DvTable* table, DvTable* filteredTable) const;
    GeoRef<DvTableList> makeFilteredTableList() const;
    void dropFilteredTables();
    void fillCurrentTables(DvTable** table, DvTable** shownTable, DvTableList** gfxTableList,
                           unsigned* level);
    DvTable* drillDownTable(const void* object, DvTable* childTable) const;

    CfGeoHierarchy* _geoOutlinesHierarchy;      //!< not held; may be null
    std::shared_ptr<CfInputSpec> _inputSpec;    //!< one variable per level
    std::optional<std::string> _file;           //!< hierarchy file as configured
    std::vector<std::string> _filePathDirs;     //!< hierarchy file search directories
    std::vector<std::string> _gfxFilePathDirs;  //!< outline file search directories
    std::string _configDir;                     //!< tried last for both, or empty
    GeoRef<DvTable> _dataTable;                 //!< the data (sorted by names after a build)
    GeoRef<DvTableList> _dataTableList;         //!< one table per level
    GeoRef<DvTableList> _filteredTableList;     //!< the same for the filtered rows
    unsigned _dataGfxColumnIndex;               //!< naming column, all bits until chosen
    unsigned _dataGfxListIndex;                 //!< the data level
    GeoRef<DvTable> _geoHierarchyTable;         //!< the build's hierarchy table
    Tables _sortedHierarchyTable;               //!< per column, sorted by that column
    GeoRef<DvTableListList> _gfxTableListList;  //!< the build's outline lists
    GeoRef<CfVar> _geoLevelVar;                 //!< names the start level
    GeoRef<CfVar> _dataGfxVar;                  //!< named after the naming column
    unsigned _gfxKeywordsColumnIndex;           //!< keyword column of outline tables
    GeoRef<DvTable> _currentTable;              //!< the current level's table
    GeoRef<DvTable> _currentFilteredTable;      //!< its shown part under a filter
    unsigned _startLevel;                       //!< level chosen by the build
    unsigned _currentLevel;                     //!< level shown; all bits before a build
    Tables _drillTables;                        //!< per level, left when drilling down
    GeoRef<DvExp> _filterExp;                   //!< the filter, or null

    // The files as read, kept for every build.
    bool _fileRead;                                 //!< the files were read
    GeoRef<DvTable> _fileHierarchyTable;            //!< hierarchy rows, or null
    GeoRef<DvTableListList> _fileGfxTableListList;  //!< outline lists per level
    //! The last build's keyword index per level (null where none was
    //! made): the outline tables as read serve every build, and so do
    //! their indexes while they index the same tables.
    std::vector<std::shared_ptr<GfxKeywordIndex>> _keywordIndexes;
};

#endif
