// Table helpers shared by the hierarchy's build steps: byte-wise searches
// and sorts on one column, row views, and the report that ends a step.
// Every comparison here is the data model's compare type 1 (texts compare
// byte by byte) in ascending order.
#ifndef TERROV_GEO_GEOTABLES_H
#define TERROV_GEO_GEOTABLES_H

#include <cstddef>

#include "lib/dv/types/DvDataType.h"

class DvColumn;
class DvIndexList;
class DvTable;

namespace geo {

//! The text a string cell holds ("" for an all-zero cell).
const char* cellText(const void* cell);
//! True when two string cells hold equal texts.
bool sameText(const void* a, const void* b);

//! Reports through the data library's handler; ends the program should
//! the handler return (the step cannot go on).
[[noreturn]] void report(const char* format, ...) __attribute__((format(printf, 1, 2)));

//! Row of table whose column holds the value of the cell value, by binary
//! search on rows sorted by that column (sorted set) or a scan that starts
//! at the last hit; DV_SEARCH_NO_MATCH when none.
unsigned findRow(DvTable* table, unsigned column, const void* value, char sorted);
//! The first and last row (inclusive) of the run of rows of table, sorted
//! by column, that hold value; first is DV_SEARCH_NO_MATCH (and last
//! untouched) when none does.
void findTableRowRange(DvTable* table, unsigned column, const void* value, unsigned* first,
                       unsigned* last);

//! The cells of one column, reached without a call per cell where its
//! storage is one plain array, or a row view over one. The column must
//! not change while it is walked.
class Cells {
public:
    explicit Cells(DvColumn* column);
    //! The cell of row r (r below the column's item count).
    const void* operator[](unsigned r) const
    {
        if (_cells) return _cells + size_t(_rows ? _rows[r] : r) * _size;
        return slow(r);
    }

private:
    const void* slow(unsigned r) const;
    DvColumn* _column;          // the column walked
    DvColumn* _shown;           // under a row view, the column it shows
    const unsigned* _rows;      // a row view's row numbers, or null
    const char* _cells;         // the plain array, or null
    size_t _size;               // bytes per cell
};

//! findRow on a sorted table, many times over one column: answers and
//! moves the table's last hit exactly as findRow(table, column, value, 1)
//! would. Neither the table nor the column may change meanwhile.
class SortedRowFinder {
public:
    SortedRowFinder(DvTable* table, unsigned column);
    unsigned find(const void* value);
    //! findTableRowRange through find.
    void findRange(const void* value, unsigned* first, unsigned* last);
    //! findRange for a value (not null) whose text differs from that of
    //! the range the last findNextRange found: the rows of that range are
    //! known not to match and are not compared again (a walk of sorted
    //! distinct values compares about half as often).
    void findNextRange(const void* value, unsigned* first, unsigned* last);

private:
    unsigned findOutside(const void* value, unsigned skipFirst, unsigned skipLast);
    void rangeAround(unsigned row, unsigned skipFirst, unsigned skipLast, unsigned* first, unsigned* last) const;
    DvTable* _table;
    Cells _cells;
    dvCompareFunc _compare;  // null: nothing matches
    unsigned _n;
    unsigned _foundFirst = 1, _foundLast = 0;  // findNextRange's last range; empty at first
};

//! table sorted by column, a row view named name (count 0).
DvTable* sortTable(DvTable* table, unsigned column, const char* name);
//! A new unnamed table (count 0) with one column per column of table,
//! named like it, showing it through rows.
DvTable* viewTable(DvTable* table, DvIndexList* rows);

}  // namespace geo

#endif
