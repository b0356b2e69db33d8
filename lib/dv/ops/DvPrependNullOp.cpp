/*
 * Gives each source column a new column of the same name over a null-prepending storage. The same
 * operation, run through a temporary operator, serves as the callback that initClass registers.
 */
#include "lib/dv/ops/DvPrependNullOp.h"

#include "lib/dv/columns/DvPrependNullColumnStorage.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvKeyIndexType.h"

DV_BASE_SOURCE(DvPrependNullOp, Dv1TableOp, "PrependNullOp")

DvPrependNullOp::~DvPrependNullOp() {}

DvTable* DvPrependNullOp::operate(DvTable* source, const char* name)
{
    unsigned nColumns = source->nColumns();
    // Source row 0 appears as result row 1; the source's key list is not handed on.
    DvTable* result = beginOperate(source, name, nColumns, false);
    for (unsigned i = 0; i < nColumns; i++) {
        DvColumn* column = source->column(i);
        result->addColumn(new DvColumn(column->name(), new DvPrependNullColumnStorage(column)));
    }
    endOperate(source);
    return result;
}

DvTable* DvPrependNullOp::makeNullKeyTable(DvTable* keyTable)
{
    DvPrependNullOp* op = new DvPrependNullOp;
    // This is the operator's only reference, so the unref below deletes it.
    op->ref();
    DvTable* result = op->operate(keyTable, nullptr);
    result->makeEfficient();
    op->unref();
    return result;
}

void DvPrependNullOp::initClass()
{
    DvKeyIndexType::setNullKeyTableMaker(makeNullKeyTable);
}
