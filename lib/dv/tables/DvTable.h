// The in-memory table: a named, ordered set of columns of equal length.
// Tables are path entries; named tables join a program-wide registry that
// holds no reference and finds the newest table of a name first.
#ifndef LIB_DV_TABLES_DVTABLE_H
#define LIB_DV_TABLES_DVTABLE_H

#include "lib/dv/columns/DvColumnListBase.h"
#include "lib/dv/misc/DvName.h"
#include "lib/dv/misc/DvPathEntry.h"
#include "lib/dv/tables/DvKeyList.h"

class DvExp;
struct DvEvalState;

//! Called with the path of each match of a search.
typedef void (*DvPathCallback)(DvPath* path, void* data);

//! A table of columns.
class DvTable : public DvPathEntry {
    DV_BASE_HEADER(DvTable)

public:
    //! An empty table; a named one joins the registry at the front.
    DvTable(DvName name, unsigned nColumns);
    ~DvTable() override;

    //! A new table (count 0).
    static DvTable* create(DvName name, unsigned nColumns);
    //! The newest table named name (not null), or null.
    static DvTable* findTable(DvName name);

    //! The first column's cell count; 0 without columns.
    unsigned nRows() const;
    //! Number of columns.
    unsigned nColumns() const { return _columns.nColumns(); }
    //! Column i (below the count).
    DvColumn* column(unsigned i) const { return _columns.column(i); }
    //! Appends and references column; returns its index.
    unsigned addColumn(DvColumn* column) { return _columns.addColumn(column); }
    //! The first (forward) or last column of that name, or null.
    DvColumn* findColumn(DvName name, char forward) const { return _columns.findColumn(name, forward); }
    //! Its index, or DV_SEARCH_NO_MATCH.
    unsigned findColumnIndex(DvName name, char forward) const { return _columns.findColumnIndex(name, forward); }
    //! Index of that very column object, or DV_SEARCH_NO_MATCH.
    unsigned findColumnIndex(const DvColumn* column) const { return _columns.findColumnIndex(column); }
    //! The column list.
    const DvColumnListBase& columns() const { return _columns; }

    //! The table's name (null for an unnamed table).
    DvName name() const { return _name; }
    //! The direction code passes to findColumn: true finds the first.
    char getColumnLookupDirection() const { return _lookupForward; }
    //! Sets that direction.
    void setColumnLookupDirection(char forward) { _lookupForward = forward; }

    //! A new table (count 0) sharing these columns, with room for extra more.
    virtual DvTable* copy(unsigned extraColumns, DvName name);
    //! Adds each of these columns to dest.
    virtual void copyColumns(DvTable* dest);
    //! Converts every column to an array storage.
    void arrayAllColumns();
    //! Converts every column whose storage is not one plain array.
    void makeEfficient();

    //! Sets a new key list of those key columns and key table.
    void setKeys(const unsigned* indices, unsigned n, DvTable* keyTable);
    //! Replaces the key list (may be null).
    void setKeys(DvKeyList* keys);
    //! The key list, or null.
    DvKeyList* getKeys() const { return _keys; }

    //! Row of the last successful keyed search.
    unsigned getLastHit() const { return _lastHit; }
    //! Sets it, for an index that answers a keyed search in the table's stead.
    void setLastHit(unsigned row) { _lastHit = row; }
    //! The row whose key columns hold values, or DV_SEARCH_NO_MATCH.
    unsigned search(const unsigned* columnIndices, const void* const* values, unsigned nKeys,
                    char sorted, dvCompareType compareType, dvSortOrder order);

    //! The first row at or after state's row where exp holds (advancing
    //! the state past it), or DV_SEARCH_NO_MATCH.
    unsigned search(DvExp* exp, DvEvalState* state);
    //! The same from row start.
    unsigned search(DvExp* exp, unsigned start);
    //! Calls callback with path + this table + the row, for each match.
    void search(DvExp* exp, DvPathCallback callback, DvPath* path, void* data);

    //! A named table describes itself by a copy of its name.
    void getStringDescription(DvPath* path, unsigned index, char*& string,
                              char**& strings, unsigned& nStrings) override;
    //! Resolves a saved entry (saved path text).
    static Boolean convertDvSafePathEntry(DvSafePath* safePath, DvPath* path, DvPathEntry* first);
    //! Resolves a saved entry at index (saved path text).
    static Boolean convertDvSafePathEntry(DvSafePath* safePath, DvPath* path, unsigned index);

    //! Type id of the summary table class, set by its module: such tables
    //! take no key list.
    static DvTypeId _summaryTableTypeId;

private:
    DvColumnListBase _columns;  //!< the columns
    DvName _name;               //!< null for an unnamed table
    unsigned _lastHit;          //!< row of the last keyed hit
    DvKeyList* _keys;           //!< referenced, or null
    char _lookupForward;        //!< column lookup direction
    DvTable* _next;             //!< registry ring (older neighbour)
    DvTable* _prev;             //!< registry ring (newer neighbour)
};

#endif
