// Keyed search of a table: a scan that resumes at the last hit, or a binary
// search on rows sorted by the key columns.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvIntType.h"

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

// Binary search of rows 0..n-1 steered by compare(row) (value minus cell).
// Both rows the next step may probe are prefetched while this one is
// compared, which hides most of the cache misses of a large column.
template <typename Compare>
unsigned binarySearch(unsigned n, bool descending, const char* cells, size_t cellSize,
                      Compare compare)
{
    int64_t lo = 0, hi = int64_t(n) - 1;
    while (lo <= hi) {
        int64_t mid = (lo + hi) / 2;
        __builtin_prefetch(cells + size_t((lo + mid - 1) / 2) * cellSize);
        __builtin_prefetch(cells + size_t((mid + 1 + hi) / 2) * cellSize);
        int r = compare(unsigned(mid));
        if (r == 0) return unsigned(mid);
        if ((r < 0) != descending) hi = mid - 1;
        else lo = mid + 1;
    }
    return DV_SEARCH_NO_MATCH;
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
    if (nKeys == 1 && keys[0].cells != nullptr) {
        // The common case, kept tight: one key over one plain array; integer
        // keys compare inline (the same order as compareIntsNullsLT).
        const KeyColumn& key = keys[0];
        const bool descending = order == DV_DESCENDING;
        unsigned row;
        if (key.compare == &DvIntType::compareIntsNullsLT) {
            int32_t v;
            std::memcpy(&v, key.value, 4);
            const char* cells = key.cells;
            row = binarySearch(n, descending, cells, 4, [v, cells](unsigned r) {
                int32_t c;
                std::memcpy(&c, cells + size_t(r) * 4, 4);
                // The null is the smallest int32, so plain order puts it lowest.
                return (v > c) - (v < c);
            });
        } else {
            row = binarySearch(n, descending, key.cells, key.cellSize, [&key](unsigned r) {
                return key.compare(key.value, key.cells + size_t(r) * key.cellSize);
            });
        }
        if (row != DV_SEARCH_NO_MATCH) _lastHit = row;
        return row;
    }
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
