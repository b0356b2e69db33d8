#include "lib/dv/ops/DvSortedUniqueOp.h"

#include <cstddef>
#include <vector>

#include "lib/dv/aggs/DvAgg.h"
#include "lib/dv/columns/DvColumnList.h"
#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/columns/DvIndexColumnStorage.h"
#include "lib/dv/tables/DvSortedIndexList.h"
#include "lib/dv/tables/DvTable.h"

DV_BASE_SOURCE(DvSortedUniqueOp, DvUniqueOp, "SortedUniqueOp")

DvSortedUniqueOp::DvSortedUniqueOp(unsigned keyColumn, dvCompareType compareType,
                                   dvSortOrder order)
    : DvUniqueOp(keyColumn), _order(order), _compareType(compareType)
{
}

DvSortedUniqueOp::DvSortedUniqueOp(const unsigned* keyColumns, unsigned n,
                                   dvCompareType compareType, dvSortOrder order)
    : DvUniqueOp(keyColumns, n), _order(order), _compareType(compareType)
{
}

DvSortedUniqueOp::~DvSortedUniqueOp() {}

namespace {
// One key column as the group walk sees it.
struct KeyInfo {
    dvCompareFunc compare;
    DvColumn* column;
    const char* cells;  // the column's cell array
    size_t size;        // bytes per cell
};
}  // namespace

DvTable* DvSortedUniqueOp::operate(DvTable* source, const char* name)
{
    unsigned nKeys = _key.count();
    unsigned nAggs = _aggColumns.nAggs();
    DvTable* result = beginOperate(source, name, nKeys + nAggs);
    FATAL_ASSERT(_keyGeneration != KEY_GENERATE && _keyGeneration != KEY_GENERATE_TABLE);

    std::vector<DvColumn*> sources(nAggs);
    std::vector<DvColumn*> dests(nAggs);
    for (unsigned i = 0; i < nAggs; i++) {
        FATAL_ASSERT(_aggColumns.columnIndex(i) < source->nColumns());
        sources[i] = source->column(_aggColumns.columnIndex(i));
        DvDataType* destType = _aggColumns.agg(i)->setSourceType(sources[i]->type());
        FATAL_ASSERT(destType);
        DvName columnName = _aggColumns.name(i) ? _aggColumns.name(i) : sources[i]->name();
        dests[i] = new DvColumn(columnName, new DvDataColumnStorage(destType, 100));
    }

    DvColumnList* keyColumns = new DvColumnList(source, _key.indices(), nKeys);
    DvSortedIndexList* sorted = DvSortedIndexList::findSortedIndexList(keyColumns, _compareType, _order);
    sorted->ref();
    std::vector<KeyInfo> keys(nKeys);
    for (unsigned k = 0; k < nKeys; k++) {
        DvColumn* column = source->column(_key.indices()[k]);
        // The sorted list already made the key columns plain arrays.
        keys[k] = {column->type()->compareFunc(_compareType, DV_NULLS_LOWEST), column,
                   static_cast<const char*>(column->array()), column->type()->size()};
    }
    // Without a compare function every row is its own group.
    auto sameKeys = [&keys](unsigned a, unsigned b) {
        for (const KeyInfo& k : keys)
            if (k.compare == nullptr || k.compare(k.cells + a * k.size, k.cells + b * k.size) != 0)
                return false;
        return true;
    };

    unsigned n = source->nColumns() ? source->column(0)->nItems() : 0;
    std::vector<const char*> cells(nAggs);
    std::vector<size_t> sizes(nAggs);
    for (unsigned i = 0; i < nAggs; i++) {
        cells[i] = static_cast<const char*>(sources[i]->array());
        sizes[i] = sources[i]->type()->size();
    }
    DvIndexList* representatives = new DvIndexList(0, n);
    representatives->ref();
    const unsigned* rows = sorted->indices();
    // Sorted rows visit the cells in random order: fetch a little ahead so
    // that the per-value calls do not wait on memory one row at a time.
    constexpr unsigned AHEAD = 64;
    auto prefetch = [&](unsigned p) {
        if (p + AHEAD >= n) return;
        unsigned row = rows[p + AHEAD];
        for (const KeyInfo& k : keys) __builtin_prefetch(k.cells + row * k.size);
        for (unsigned i = 0; i < nAggs; i++) __builtin_prefetch(cells[i] + row * sizes[i]);
    };
    unsigned g = 0;
    for (unsigned p = 0; p < n; p++, g++) {
        representatives->setIndices(g + 1, false);
        representatives->indices()[g] = rows[p];
        for (unsigned i = 0; i < nAggs; i++) _aggColumns.agg(i)->reset(0);
        prefetch(p);
        for (; p < n - 1 && sameKeys(rows[p], rows[p + 1]); p++, prefetch(p))
            for (unsigned i = 0; i < nAggs; i++) _aggColumns.agg(i)->value(cells[i] + rows[p] * sizes[i], 0);
        for (unsigned i = 0; i < nAggs; i++) {
            DvAgg* agg = _aggColumns.agg(i);
            agg->value(cells[i] + rows[p] * sizes[i], 0);
            agg->result(dests[i]->datap(g), 0);  // datap(count) appends the cell
        }
    }
    representatives->setIndices(g, true);

    for (unsigned k = 0; k < nKeys; k++)
        result->addColumn(new DvColumn(keys[k].column->name(),
                                       new DvIndexColumnStorage(representatives, keys[k].column)));
    for (unsigned i = 0; i < nAggs; i++) result->addColumn(dests[i]);
    representatives->unref();
    sorted->unref();
    endOperate(source);
    return result;
}
