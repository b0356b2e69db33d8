/*
 * Aggregates join the column list in call order, fixing result order.
 */
#include "lib/dv/ops/DvUniqueOp.h"

DV_BASE_SOURCE(DvUniqueOp, DvKeyOp, "UniqueOp")

DvUniqueOp::~DvUniqueOp() {}

void DvUniqueOp::addAggColumn(DvAgg* agg, unsigned column, DvName name)
{
    _aggColumns.addAgg(agg, column, name);
}
