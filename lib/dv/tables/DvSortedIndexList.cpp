/*
 * Builds a permutation of row numbers ordered by key columns and shares it between callers.
 * findSortedIndexList walks a ring of live lists and returns the first match; failing that, it
 * constructs a list, which sorts itself and links itself in. The destructor unlinks the list, so
 * lookups meet live lists only.
 */
#include "lib/dv/tables/DvSortedIndexList.h"

#include <vector>

#include "lib/dv/columns/DvColumnList.h"
#include "lib/dv/tables/DvRowSort.h"

DV_BASE_SOURCE(DvSortedIndexList, DvIndexList, "SortedIndexList")

DvSortedIndexList DvSortedIndexList::_list;
DvSortedIndexList* DvSortedIndexList::_listp = &DvSortedIndexList::_list;

DvSortedIndexList::DvSortedIndexList()
    : DvIndexList(1, 1), _keyColumns(nullptr), _compareType(DV_COMPARE_ORDER),
      _order(DV_ASCENDING), _next(this), _prev(this)
{
    _indices[0] = 0;
}

DvSortedIndexList::DvSortedIndexList(DvColumnList* keyColumns, dvCompareType compareType,
                                     dvSortOrder order)
    : DvIndexList(0, 0), _keyColumns(keyColumns), _compareType(compareType), _order(order),
      _next(this), _prev(this)
{
    unsigned nKeys = keyColumns->nColumns();
    FATAL_ASSERT(nKeys);
    unsigned n = keyColumns->column(0)->nItems();
    setIndices(n, true);
    _keyColumns->ref();

    std::vector<DvRowSort::Key> keys;
    bool sortable = true;
    for (unsigned k = 0; k < nKeys; k++) {
        DvColumn* column = keyColumns->column(k);
        DvDataType* type = column->type();
        dvCompareFunc compare = type->compareFunc(compareType, DV_NULLS_LOWEST);
        if (compare == nullptr) sortable = false;
        // Columns shorter than the first would be read past their end.
        if (column->nItems() < n) sortable = false;
        keys.push_back({compare, static_cast<const char*>(column->array()), type->size()});
    }
    // The sort permutes these numbers, so they must start as 0 to n-1: keys 5, 3, 5 ascending turn
    // 0, 1, 2 into 1, 0, 2.
    for (unsigned i = 0; i < n; i++) _indices[i] = i;
    // A key type without a compare function leaves the rows in table order.
    if (sortable) DvRowSort::sort(_indices, n, keys, order != DV_ASCENDING);

    // Link in right after the sentinel: the newest list is found first.
    _prev = _listp;
    _next = _listp->_next;
    // Must run before the next line, while _listp->_next still names the old first list; swapped,
    // this list would become its own _prev.
    _listp->_next->_prev = this;
    _listp->_next = this;
}

DvSortedIndexList::~DvSortedIndexList()
{
    if (_keyColumns) _keyColumns->unref();
    _prev->_next = _next;
    _next->_prev = _prev;
}

bool DvSortedIndexList::matches(const DvColumnList* keyColumns, dvCompareType ct,
                                dvSortOrder order) const
{
    if (_compareType != ct || _order != order) return false;
    unsigned nKeys = keyColumns->nColumns();
    if (_keyColumns->nColumns() != nKeys) return false;
    // Columns compare by object and position: a list sorted by A then B does not serve B then A.
    for (unsigned k = 0; k < nKeys; k++)
        if (_keyColumns->column(k) != keyColumns->column(k)) return false;
    // A table that grew since the list was made needs a new list.
    return _count == keyColumns->column(0)->nItems();
}

DvSortedIndexList* DvSortedIndexList::findSortedIndexList(DvColumnList* keyColumns,
                                                          dvCompareType compareType,
                                                          dvSortOrder order)
{
    // Holds a list passed with count 0 through the lookup; a new sorted list takes its own
    // reference before the unref below.
    keyColumns->ref();
    DvSortedIndexList* found = nullptr;
    // Starts past the sentinel, whose null key columns matches would dereference.
    for (DvSortedIndexList* l = _listp->_next; l != _listp; l = l->_next) {
        if (l->matches(keyColumns, compareType, order)) {
            found = l;
            break;
        }
    }
    if (found == nullptr) found = new DvSortedIndexList(keyColumns, compareType, order);
    keyColumns->unref();
    return found;
}
