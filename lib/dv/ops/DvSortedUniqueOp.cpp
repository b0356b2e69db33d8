/*
 * Produces one row per distinct key, with key columns first and aggregate columns after them.
 * operate gathers raw cell pointers and compare functions, then lets DvGrouping choose each
 * group's representative row and append the aggregate results. Grouping by key slots is tried
 * first and the sorted row list is the fallback. The aggregates belong to the operator and are
 * reconfigured and reset during each application, so calls on one operator must not overlap.
 */
#include "lib/dv/ops/DvSortedUniqueOp.h"

#include <vector>

#include "lib/dv/aggs/DvAgg.h"
#include "lib/dv/columns/DvColumnList.h"
#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/columns/DvIndexColumnStorage.h"
#include "lib/dv/misc/DvScopeExit.h"
#include "lib/dv/ops/DvGrouping.h"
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

DvTable* DvSortedUniqueOp::operate(DvTable* source, const char* name)
{
    unsigned nKeys = _key.count();
    unsigned nAggs = _aggColumns.nAggs();
    DvTable* result = beginOperate(source, name, nKeys + nAggs);
    FATAL_ASSERT(_keyGeneration != KEY_GENERATE && _keyGeneration != KEY_GENERATE_TABLE);

    unsigned n = source->nColumns() ? source->column(0)->nItems() : 0;
    std::vector<DvColumn*> dests(nAggs);
    std::vector<DvGrouping::AggColumn> aggs(nAggs);
    bool complete = true;  // every column has a cell in every row
    for (unsigned i = 0; i < nAggs; i++) {
        FATAL_ASSERT(_aggColumns.columnIndex(i) < source->nColumns());
        DvColumn* column = source->column(_aggColumns.columnIndex(i));
        DvAgg* agg = _aggColumns.agg(i);
        // Must precede grouping: the aggregate's source type gives the cell size used to step
        // through the column, and the returned type is that of the result cells.
        DvDataType* destType = agg->setSourceType(column->type());
        FATAL_ASSERT(destType);
        DvName columnName = _aggColumns.name(i) ? _aggColumns.name(i) : column->name();
        DvDataColumnStorage* results = new DvDataColumnStorage(destType, 100);
        dests[i] = new DvColumn(columnName, results);
        // Grouping appends through this pointer to the same storage that dests[i] shows, so the
        // column fills without a later copy.
        aggs[i] = {agg, static_cast<const char*>(column->array()), results};
        if (column->nItems() < n) complete = false;
    }
    std::vector<DvColumn*> keyColumns(nKeys);
    std::vector<DvRowSort::Key> keys(nKeys);
    for (unsigned k = 0; k < nKeys; k++) {
        DvColumn* column = source->column(_key.indices()[k]);
        keyColumns[k] = column;
        // Nulls must compare lowest to match the slot pass, which puts the null in slot 0 and
        // recognises an integer key by its compare function.
        keys[k] = {column->type()->compareFunc(_compareType, DV_NULLS_LOWEST),
                   static_cast<const char*>(column->array()), column->type()->size()};
        if (column->nItems() < n) complete = false;
    }

    DvGrouping grouping(keys, aggs, n, _order != DV_ASCENDING);
    // The slot pass reads rows 0 to n-1 of every column, so one short column rules it out. It also
    // returns null for several keys, other key types or widely spread values. Keys 7, 5, 7
    // ascending give representatives 1, 0.
    DvIndexList* representatives = complete ? grouping.byKeySlots() : nullptr;
    if (representatives == nullptr) {
        DvColumnList* keyList = new DvColumnList(source, _key.indices(), nKeys);
        DvSortedIndexList* sorted = DvSortedIndexList::findSortedIndexList(keyList, _compareType, _order);
        sorted->ref();
        // The representatives hold their own row numbers, so the sorted list can be let go when
        // this block ends.
        auto release = dvFinally([sorted] { sorted->unref(); });
        // A key column shorter than the table lists fewer rows.
        representatives = grouping.bySortedRows(sorted->indices(), n < sorted->count() ? n : sorted->count());
    }
    representatives->ref();

    for (unsigned k = 0; k < nKeys; k++)
        result->addColumn(new DvColumn(keyColumns[k]->name(),
                                       new DvIndexColumnStorage(representatives, keyColumns[k])));
    // Grouping adds a representative and its aggregate results in the same step, so row g of these
    // columns belongs to row g of the key views.
    for (unsigned i = 0; i < nAggs; i++) result->addColumn(dests[i]);
    representatives->unref();
    endOperate(source);
    return result;
}
