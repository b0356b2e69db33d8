#include "lib/dv/tables/DvSortedIndexList.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "lib/dv/columns/DvColumnList.h"
#include "lib/dv/types/DvIntType.h"

DV_BASE_SOURCE(DvSortedIndexList, DvIndexList, "SortedIndexList")

DvSortedIndexList DvSortedIndexList::_list;
DvSortedIndexList* DvSortedIndexList::_listp = &DvSortedIndexList::_list;

namespace {
// One key column as the sort sees it: raw cells and a plain compare.
struct ColumnInfo {
    dvCompareFunc compare;
    const char* cells;
    size_t size;
};
// The integer compare with nulls lowest is plain signed order (the null is
// the most negative value), so such keys can be sorted by their bits.
bool comparesAsSignedInts(dvCompareFunc compare, dvCompareType compareType, size_t size)
{
    static DvIntType* intType = [] {
        DvIntType* t = new DvIntType;
        t->ref();  // kept for the life of the program
        return t;
    }();
    return size == 4 && compare == intType->compareFunc(compareType, DV_NULLS_LOWEST);
}

// Stable LSD radix sort of rows by 32-bit signed keys, the last key first,
// so that the result is ordered key by key as the comparison sort would be.
void radixSort(unsigned* rows, unsigned n, const std::vector<ColumnInfo>& keys, bool descending)
{
    std::vector<uint32_t> bits(n), bitsTmp(n);
    std::vector<unsigned> rowsTmp(n);
    for (size_t k = keys.size(); k-- > 0;) {
        const int32_t* cells = reinterpret_cast<const int32_t*>(keys[k].cells);
        for (unsigned i = 0; i < n; i++) {
            uint32_t u = uint32_t(cells[rows[i]]) ^ 0x80000000u;
            bits[i] = descending ? ~u : u;
        }
        for (unsigned shift = 0; shift < 32; shift += 11) {
            unsigned count[2049] = {0};
            for (unsigned i = 0; i < n; i++) count[((bits[i] >> shift) & 2047u) + 1]++;
            bool oneBucket = false;
            for (unsigned d = 1; d <= 2048; d++)
                if (count[d] == n) oneBucket = true;
            if (oneBucket) continue;  // every key shares this digit
            for (unsigned d = 1; d <= 2048; d++) count[d] += count[d - 1];
            for (unsigned i = 0; i < n; i++) {
                unsigned at = count[(bits[i] >> shift) & 2047u]++;
                bitsTmp[at] = bits[i];
                rowsTmp[at] = rows[i];
            }
            bits.swap(bitsTmp);
            std::copy(rowsTmp.begin(), rowsTmp.end(), rows);
        }
    }
}

}  // namespace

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

    std::vector<ColumnInfo> info;
    bool sortable = true;
    for (unsigned k = 0; k < nKeys; k++) {
        DvColumn* column = keyColumns->column(k);
        DvDataType* type = column->type();
        dvCompareFunc compare = type->compareFunc(compareType, DV_NULLS_LOWEST);
        if (compare == nullptr) sortable = false;
        // Columns shorter than the first would be read past their end.
        if (column->nItems() < n) sortable = false;
        info.push_back({compare, static_cast<const char*>(column->array()), type->size()});
    }
    for (unsigned i = 0; i < n; i++) _indices[i] = i;
    // A key type without a compare function leaves the rows in table order.
    bool allInts = true;
    for (const ColumnInfo& k : info)
        if (!comparesAsSignedInts(k.compare, compareType, k.size)) allInts = false;
    if (sortable && n > 1 && allInts) {
        radixSort(_indices, n, info, order != DV_ASCENDING);
    } else if (sortable && n > 1) {
        const ColumnInfo* keys = info.data();
        const bool descending = order != DV_ASCENDING;
        if (nKeys == 1) {
            const ColumnInfo k = keys[0];
            if (descending)
                std::sort(_indices, _indices + n, [k](unsigned a, unsigned b) {
                    return k.compare(k.cells + a * k.size, k.cells + b * k.size) > 0;
                });
            else
                std::sort(_indices, _indices + n, [k](unsigned a, unsigned b) {
                    return k.compare(k.cells + a * k.size, k.cells + b * k.size) < 0;
                });
        } else {
            auto compareRows = [keys, nKeys](unsigned a, unsigned b) {
                for (unsigned i = 0; i < nKeys; i++) {
                    const ColumnInfo& k = keys[i];
                    int r = k.compare(k.cells + a * k.size, k.cells + b * k.size);
                    if (r) return r;
                }
                return 0;
            };
            if (descending)
                std::sort(_indices, _indices + n,
                          [&compareRows](unsigned a, unsigned b) { return compareRows(a, b) > 0; });
            else
                std::sort(_indices, _indices + n,
                          [&compareRows](unsigned a, unsigned b) { return compareRows(a, b) < 0; });
        }
    }

    // Link in right after the sentinel: the newest list is found first.
    _prev = _listp;
    _next = _listp->_next;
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
    for (unsigned k = 0; k < nKeys; k++)
        if (_keyColumns->column(k) != keyColumns->column(k)) return false;
    // A table that grew since the list was made needs a new list.
    return _count == keyColumns->column(0)->nItems();
}

DvSortedIndexList* DvSortedIndexList::findSortedIndexList(DvColumnList* keyColumns,
                                                          dvCompareType compareType,
                                                          dvSortOrder order)
{
    keyColumns->ref();
    DvSortedIndexList* found = nullptr;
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
