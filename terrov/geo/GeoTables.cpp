/*
 * Searches, sorts and views tables by one column, and ends the program with a formatted message
 * when a step cannot go on. findRow hands each search to the table, while SortedRowFinder fetches
 * the compare function, row count and cell layout once and then searches through Cells. It reads
 * and moves the table's last hit, so earlier searches can decide which of several equal rows is
 * hit first. The range functions widen such a hit to its neighbours of equal text, which needs
 * rows sorted by that column.
 */
#include "terrov/geo/GeoTables.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/columns/DvIndexColumnStorage.h"
#include "lib/dv/misc/DvError.h"
#include "lib/dv/ops/DvSortOp.h"
#include "lib/dv/tables/DvIndexList.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvStringType.h"
#include "terrov/geo/GeoRef.h"

namespace geo {

const char* cellText(const void* cell)
{
    const char* text = DvStringType::text(cell);
    return text ? text : "";
}

// A null text and an empty one count as equal, since cellText turns both into an empty string.
bool sameText(const void* a, const void* b)
{
    const char* x = cellText(a);
    const char* y = cellText(b);
    return x == y || std::strcmp(x, y) == 0;
}

void report(const char* format, ...)
{
    // Formatted here, without a size limit, then handed on as it is.
    va_list ap;
    va_start(ap, format);
    // Measuring the length uses up ap, so the second vsnprintf needs its own copy, taken before
    // the first one runs.
    va_list again;
    va_copy(again, ap);
    int n = std::vsnprintf(nullptr, 0, format, ap);
    va_end(ap);
    std::string message(n > 0 ? size_t(n) : 0, '\0');
    // The size passed counts the terminating null, which lands on the string's own terminator:
    // "abc" gives n = 3 and passes 4.
    if (n > 0) std::vsnprintf(&message[0], size_t(n) + 1, format, again);
    va_end(again);
    dvReportError(message.c_str(), nullptr);
    std::exit(1);
}

unsigned findRow(DvTable* table, unsigned column, const void* value, char sorted)
{
    const void* values[1] = {value};
    return table->search(&column, values, 1, sorted, DV_COMPARE_EQUAL, DV_ASCENDING);
}

// The search may hit any row of the run, so both ends are widened from there: with texts a, b, b,
// b, c and a hit at row 2, the range is 1..3. The cost grows with the length of the run.
void findTableRowRange(DvTable* table, unsigned column, const void* value, unsigned* first,
                       unsigned* last)
{
    unsigned row = findRow(table, column, value, 1);
    *first = row;
    if (row == DV_SEARCH_NO_MATCH) return;
    DvColumn* cells = table->column(column);
    const void* found = cells->datap(row);
    unsigned begin = row, end = row;
    while (begin > 0 && sameText(cells->datap(begin - 1), found)) begin--;
    const unsigned n = table->nRows();
    while (end + 1 < n && sameText(cells->datap(end + 1), found)) end++;
    *first = begin;
    *last = end;
}

Cells::Cells(DvColumn* column) : _column(column), _shown(column), _rows(nullptr), _cells(nullptr), _size(0)
{
    DvColumnStorage* storage = column->getColumnStorage();
    // One level of row view is unwrapped: from here on storage is that of the column shown, and
    // row r of the view is its row _rows[r]. If that storage offers no array, _cells stays null
    // and operator[] goes through slow.
    if (storage && storage->isSubClass(DvIndexColumnStorage::getClassTypeId())) {
        DvIndexColumnStorage* view = static_cast<DvIndexColumnStorage*>(storage);
        _rows = view->getIndexList()->indices();
        _shown = view->getColumn();
        storage = _shown->getColumnStorage();
    }
    if (storage && storage->isEfficient()) {
        _cells = static_cast<const char*>(storage->array());
        _size = _shown->type()->size();
    } else if (storage && storage->getTypeId() == DvDataColumnStorage::getClassTypeId() && storage->nItems() > 0) {
        // A reader's growable storage keeps its cells in one array too.
        _cells = static_cast<const char*>(storage->datap(0));
        _size = _shown->type()->size();
    }
}

const void* Cells::slow(unsigned r) const
{
    return _rows ? _shown->datap(_rows[r]) : _column->datap(r);
}

SortedRowFinder::SortedRowFinder(DvTable* table, unsigned column)
    : _table(table),
      _cells(table->column(column)),
      _compare(table->column(column)->type()->compareFunc(DV_COMPARE_EQUAL, DV_NULLS_LOWEST)),
      _n(table->nRows())
{
}

unsigned SortedRowFinder::find(const void* value)
{
    // 1..0 is an empty range, so no row is skipped.
    return findOutside(value, 1, 0);
}

unsigned SortedRowFinder::findOutside(const void* value, unsigned skipFirst, unsigned skipLast)
{
    // The steps of the table's own sorted search: the last hit and the row
    // after it (but for rows skipFirst..skipLast, which do not match), then
    // a binary search probing the same rows.
    if (!_compare || _n == 0) return DV_SEARCH_NO_MATCH;
    const unsigned lastHit = _table->getLastHit();
    const unsigned start = lastHit < _n ? lastHit : 0;
    // Clamped to the last row: with 5 rows and last hit 4, only row 4 is tried here.
    const unsigned stop = start + 1 < _n ? start + 1 : _n - 1;
    for (unsigned row = start; row <= stop; row++) {
        if (row >= skipFirst && row <= skipLast) continue;
        if (_compare(value, _cells[row]) == 0) {
            _table->setLastHit(row);
            return row;
        }
    }
    // Signed, because hi becomes -1 when value sorts below row 0; an unsigned hi would wrap round
    // and the loop would go on.
    int64_t lo = 0, hi = int64_t(_n) - 1;
    while (lo <= hi) {
        const int64_t mid = (lo + hi) / 2;
        const int r = _compare(value, _cells[unsigned(mid)]);
        if (r == 0) {
            _table->setLastHit(unsigned(mid));
            return unsigned(mid);
        }
        if (r < 0) hi = mid - 1;
        else lo = mid + 1;
    }
    return DV_SEARCH_NO_MATCH;
}

void SortedRowFinder::findRange(const void* value, unsigned* first, unsigned* last)
{
    const unsigned row = find(value);
    *first = row;
    if (row != DV_SEARCH_NO_MATCH) rangeAround(row, 1, 0, first, last);
}

void SortedRowFinder::findNextRange(const void* value, unsigned* first, unsigned* last)
{
    const unsigned row = findOutside(value, _foundFirst, _foundLast);
    *first = row;
    if (row == DV_SEARCH_NO_MATCH) {
        // A miss forgets the remembered range, since the next value may be the one found before
        // it. With "b" on rows 3..5 still remembered, a new search for "b" hitting row 4 would be
        // cut to 4..4 by rangeAround.
        _foundFirst = 1;
        _foundLast = 0;
        return;
    }
    rangeAround(row, _foundFirst, _foundLast, first, last);
    _foundFirst = *first;
    _foundLast = *last;
}

void SortedRowFinder::rangeAround(unsigned row, unsigned skipFirst, unsigned skipLast, unsigned* first,
                                  unsigned* last) const
{
    // Rows skipFirst..skipLast hold another text: the run stops there.
    const void* found = _cells[row];
    auto outside = [&](unsigned r) { return r < skipFirst || r > skipLast; };
    unsigned begin = row, end = row;
    while (begin > 0 && outside(begin - 1) && sameText(_cells[begin - 1], found)) begin--;
    while (end + 1 < _n && outside(end + 1) && sameText(_cells[end + 1], found)) end++;
    *first = begin;
    *last = end;
}

DvTable* sortTable(DvTable* table, unsigned column, const char* name)
{
    GeoRef<DvSortOp> sort(new DvSortOp(column, DV_COMPARE_EQUAL, DV_ASCENDING));
    return sort->operate(table, name);
}

DvTable* viewTable(DvTable* table, DvIndexList* rows)
{
    GeoRef<DvIndexList> held(rows);
    const unsigned nColumns = table->nColumns();
    DvTable* view = DvTable::create(DvName(), nColumns);
    for (unsigned c = 0; c < nColumns; c++) {
        DvColumn* column = table->column(c);
        // The new columns share one row list and refer to the source columns; this is the pairing
        // that the Cells constructor takes apart again.
        view->addColumn(new DvColumn(column->name(), new DvIndexColumnStorage(rows, column)));
    }
    return view;
}

}  // namespace geo
