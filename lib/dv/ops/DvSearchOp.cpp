/*
 * Evaluates the condition into one list of matching rows, then shows every source column through
 * that list, so all result columns agree on which row is which. The source's key list is shared by
 * default.
 */
#include "lib/dv/ops/DvSearchOp.h"

#include "lib/dv/columns/DvIndexColumnStorage.h"
#include "lib/dv/exps/DvExp.h"
#include "lib/dv/misc/DvScopeExit.h"
#include "lib/dv/tables/DvIndexList.h"
#include "lib/dv/tables/DvTable.h"

DV_BASE_SOURCE(DvSearchOp, Dv1TableOp, "SearchOp")

DvSearchOp::DvSearchOp(DvExp* exp) : _condition(exp)
{
    FATAL_ASSERT(exp);
    _condition->ref();
    _keyGeneration = KEY_PRESERVE;
}

DvSearchOp::~DvSearchOp()
{
    _condition->unref();
}

int DvSearchOp::checkKeyGeneration(keyGeneration kg) { return kg < 2; }

DvTable* DvSearchOp::operate(DvTable* source, const char* name)
{
    unsigned nColumns = source->nColumns();
    DvTable* result = beginOperate(source, name, nColumns);
    auto end = dvFinally([this, source] { endOperate(source); });
    // Guards run in reverse order, so on a throw the result is dropped before the source is
    // released.
    auto drop = dvOnThrow([result] { dvDropUnheld(result); });
    DvIndexList* list = DvIndexList::createSearchList(source, _condition, false);
    // Held across the loop; with no columns to use it, the unref below frees the list.
    list->ref();
    for (unsigned i = 0; i < nColumns; i++) {
        DvColumn* column = source->column(i);
        result->addColumn(new DvColumn(column->name(), new DvIndexColumnStorage(list, column)));
    }
    list->unref();
    return result;
}
