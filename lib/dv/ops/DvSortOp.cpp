/*
 * Turns a sort into a row list plus views: the key columns go into a column list,
 * findSortedIndexList supplies the order, and each source column is wrapped in a view over that
 * one list. Keys 30, 10, 20 ascending give rows 1, 2, 0, which every result column then follows.
 */
#include "lib/dv/ops/DvSortOp.h"

#include "lib/dv/columns/DvColumnList.h"
#include "lib/dv/columns/DvIndexColumnStorage.h"
#include "lib/dv/tables/DvSortedIndexList.h"
#include "lib/dv/tables/DvTable.h"

DvSortOp::DvSortOp(unsigned keyColumn, dvCompareType compareType, dvSortOrder order)
    : DvKeyOp(keyColumn), _order(order), _compareType(compareType)
{
}

DvSortOp::DvSortOp(const unsigned* keyColumns, unsigned n, dvCompareType compareType,
                   dvSortOrder order)
    : DvKeyOp(keyColumns, n), _order(order), _compareType(compareType)
{
}

DvSortOp::~DvSortOp() {}

// Row order does not count here: a sort answers true although its rows move.
Boolean DvSortOp::preservesRows() const { return true; }

DvTable* DvSortOp::operate(DvTable* source, const char* name)
{
    unsigned nColumns = source->nColumns();
    DvTable* result = beginOperate(source, name, nColumns);
    FATAL_ASSERT(_keyGeneration != KEY_GENERATE && _keyGeneration != KEY_GENERATE_TABLE);
    DvColumnList* keys = new DvColumnList(source, _key.indices(), _key.count());
    DvSortedIndexList* list = DvSortedIndexList::findSortedIndexList(keys, _compareType, _order);
    // Keeps the list alive through the loop, even when the source has no columns.
    list->ref();
    for (unsigned i = 0; i < nColumns; i++) {
        DvColumn* column = source->column(i);
        result->addColumn(new DvColumn(column->name(), new DvIndexColumnStorage(list, column)));
    }
    list->unref();
    endOperate(source);
    return result;
}
