// Searches of a table by boolean expression.
#include "lib/dv/exps/DvExp.h"
#include "lib/dv/misc/DvPath.h"
#include "lib/dv/misc/DvScopeExit.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/tables/DvTableRowPathEntry.h"

unsigned DvTable::search(DvExp* exp, DvEvalState* state)
{
    FATAL_ASSERT(state->table() == this);
    FATAL_ASSERT(state->rowIndex() != DV_COUNT_NONE);
    unsigned n = nRows();
    while (state->_rowIndex < n) {
        const void* value = exp->evaluate(state);
        // Read after the evaluation, which may replace the type (a name
        // reference adopting its column's).
        const DvDataType* type = exp->type();
        // Advancing before the test lets the next call resume past a hit: a match at row 3 returns
        // 3 and leaves the state at 4.
        unsigned row = state->_rowIndex++;
        // A null pointer, a zero and the type's null value all count as no match.
        if (value && type->isntZero(value) && !type->isNull(value)) return row;
    }
    return DV_SEARCH_NO_MATCH;
}

unsigned DvTable::search(DvExp* exp, unsigned start)
{
    DvEvalState state;
    state._table = this;
    state._rowIndex = start;
    return search(exp, &state);
}

void DvTable::search(DvExp* exp, DvPathCallback callback, DvPath* path, void* data)
{
    FATAL_ASSERT(exp);
    exp->ref();
    if (path == nullptr) path = new DvPath(4);
    path->ref();
    unsigned length = path->getLength();
    // Runs on scope exit, so the caller's path returns to its old length and both references are
    // dropped.
    auto restore = dvFinally([exp, path, length] {
        path->truncate(length);
        path->unref();
        exp->unref();
    });
    path->addEntry(this);
    DvEvalState state;
    state.set(path);
    state._altTable = nullptr;
    state._rowIndex = 0;
    for (unsigned row; (row = search(exp, &state)) != DV_SEARCH_NO_MATCH;) {
        path->addEntry(new DvTableRowPathEntry(row));  // the path holds it
        // The same path serves each match, so the callback must leave its length unchanged for the
        // removal below.
        callback(path, data);
        path->removeLastEntry();
    }
}
