/*
 * Brackets an operator's work on its source: beginOperate references the source and creates the
 * result, and endOperate drops that reference once the columns are in place.
 */
#include "lib/dv/ops/Dv1TableOp.h"

#include "lib/dv/tables/DvTable.h"

DV_BASE_SOURCE(Dv1TableOp, DvTableOp, "OneTableOp")

Dv1TableOp::~Dv1TableOp() {}

DvTable* Dv1TableOp::operate(DvTable* source, DvEvalState*, const char* name)
{
    return operate(source, name);
}

Boolean Dv1TableOp::preservesRows() const { return false; }

DvTable* Dv1TableOp::beginOperate(DvTable* source, const char* name, unsigned nColumns, bool withKeys)
{
    source->ref();
    DvTable* result = _tableFactory(DvName(name), nColumns);
    if (withKeys) {
        // Checked only when keys may be handed on, so operators passing withKeys false never
        // consult the mode.
        FATAL_ASSERT(checkKeyGeneration(_keyGeneration));
        if (_keyGeneration == KEY_PRESERVE) result->setKeys(source->getKeys());
    }
    return result;
}

void Dv1TableOp::endOperate(DvTable* source)
{
    source->unref();
}
