/*
 * Builds a result from the source's own column objects and passes no key list on.
 */
#include "lib/dv/ops/DvProjectOp.h"

#include "lib/dv/tables/DvTable.h"

DV_BASE_SOURCE(DvProjectOp, Dv1TableOp, "DvProjectOp")

DvProjectOp::DvProjectOp(unsigned column) : _columns(column) {}

DvProjectOp::DvProjectOp(const unsigned* columns, unsigned n) : _columns(columns, n) {}

DvProjectOp::~DvProjectOp() {}

Boolean DvProjectOp::preservesRows() const { return true; }

DvTable* DvProjectOp::operate(DvTable* source, const char* name)
{
    FATAL_ASSERT(source);
    DvTable* result = beginOperate(source, name, _columns.count(), false);
    // Indices choose and order the columns: {2, 0} puts source column 2 first and column 0 second.
    for (unsigned i = 0; i < _columns.count(); i++)
        result->addColumn(source->column(_columns.indices()[i]));
    endOperate(source);
    return result;
}
