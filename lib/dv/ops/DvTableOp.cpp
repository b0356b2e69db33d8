/*
 * Gives table operators DvTable::create as their initial table factory.
 */
#include "lib/dv/ops/DvTableOp.h"

#include "lib/dv/tables/DvTable.h"

DV_BASE_SOURCE(DvTableOp, DvOp, "TableOp")

DvTableOp::DvTableOp() : _tableFactory(&DvTable::create) {}

DvTableOp::~DvTableOp() {}
