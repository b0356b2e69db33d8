// Keyed search of a table: a scan that resumes at the last hit, or a binary
// search on rows sorted by the key columns.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "lib/dv/tables/DvTable.h"

namespace {

// One key column: its compare function and where its cells are.
struct KeyColumn {
    dvCompareFunc compare;
    DvColumnStorage* storage;
    const char* cells;  // the cell array of an efficient storage, else null
    size_t cellSize;
    const void* value;

    const void* cell(unsigned row) const
    {
        return cells ? cells + row * cellSize : storage->datap(row);
    }
};

inline int compareRow(const KeyColumn* keys, unsigned nKeys, unsigned row)
{
    int r = keys[0].compare(keys[0].value, keys[0].cell(row));
    for (unsigned k = 1; r == 0 && k < nKeys; k++) r = keys[k].compare(keys[k].value, keys[k].cell(row));
    return r;
}

}  // namespace

unsigned DvTable::search(const unsigned* columnIndices, const void* const* values, unsigned nKeys,
                         char sorted, dvCompareType compareType, dvSortOrder order)
{
    FATAL_ASSERT(nKeys >= 1);
    if (!sorted && compareType == DV_COMPARE_ORDER) compareType = DV_COMPARE_EQUAL;
    KeyColumn local[5];
    std::vector<KeyColumn> more;
    KeyColumn* keys = local;
    if (nKeys > 5) {
        more.resize(nKeys);
        keys = more.data();
    }
    for (unsigned i = 0; i < nKeys; i++) {
        FATAL_ASSERT(columnIndices[i] < nColumns());
        DvColumn* col = column(columnIndices[i]);
        KeyColumn& key = keys[i];
        key.compare = col->type()->compareFunc(compareType, DV_NULLS_LOWEST);
        // A type without a compare function cannot match anything.
        if (key.compare == nullptr) return DV_SEARCH_NO_MATCH;
        key.storage = col->getColumnStorage();
        key.cells = key.storage->isEfficient() ? static_cast<const char*>(key.storage->array()) : nullptr;
        key.cellSize = col->type()->size();
        key.value = values[i];
    }
    unsigned n = nRows();
    if (n == 0) return DV_SEARCH_NO_MATCH;
    unsigned start = _lastHit < n ? _lastHit : 0;

    if (!sorted) {
        for (unsigned row = start; row < n; row++) {
            if (compareRow(keys, nKeys, row) == 0) return _lastHit = row;
        }
        for (unsigned row = 0; row < start; row++) {
            if (compareRow(keys, nKeys, row) == 0) return _lastHit = row;
        }
        return DV_SEARCH_NO_MATCH;
    }

    unsigned stop = start + 1 < n ? start + 1 : n - 1;
    for (unsigned row = start; row <= stop; row++) {
        if (compareRow(keys, nKeys, row) == 0) return _lastHit = row;
    }
    int64_t lo = 0, hi = int64_t(n) - 1;
    while (lo <= hi) {
        int64_t mid = (lo + hi) / 2;
        int r = compareRow(keys, nKeys, unsigned(mid));
        if (r == 0) return _lastHit = unsigned(mid);
        if (order == DV_DESCENDING) r = r < 0 ? 1 : (r > 0 ? -1 : 0);
        if (r < 0) hi = mid - 1;
        else lo = mid + 1;
    }
    return DV_SEARCH_NO_MATCH;
}
