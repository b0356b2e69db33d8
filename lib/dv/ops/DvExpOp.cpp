/*
 * Computes new columns from expressions along two paths. The whole-table operate copies the source
 * table, then fills one computed column after another. The row path starts with operatePrepare,
 * fills cells through operateLine and ends with operateComplete, which drops the reference taken
 * at the start. In both, makeColumn creates the destination and store copies each value into it by
 * the expression's type.
 */
#include "lib/dv/ops/DvExpOp.h"

#include <cstdlib>
#include <cstring>

#include "lib/dv/columns/DvArrayColumnStorage.h"
#include "lib/dv/exps/DvExp.h"
#include "lib/dv/misc/DvScopeExit.h"
#include "lib/dv/tables/DvTable.h"

DV_BASE_SOURCE(DvExpOp, Dv1TableOp, "ExpOp")

DvExpOp::DvExpOp(DvExp** exps, char** newColumnNames, unsigned n)
    : _n(0), _entries(nullptr), _inline{nullptr, nullptr}
{
    FATAL_ASSERT(exps);
    FATAL_ASSERT(newColumnNames);
    init(exps, newColumnNames, n);
}

DvExpOp::DvExpOp(DvExp* exp, const char* name) : _n(0), _entries(nullptr), _inline{nullptr, nullptr}
{
    FATAL_ASSERT(exp);
    init(&exp, &name, 1);
}

void DvExpOp::init(DvExp** exps, const char* const* names, unsigned n)
{
    _keyGeneration = KEY_PRESERVE;
    _n = n;
    // One expression uses the inline entry and needs no allocation; the destructor compares
    // _entries with &_inline to know whether there is an array to free.
    if (n == 1) {
        _entries = &_inline;
    } else {
        // Zero expressions still ask for one entry, because malloc(0) may return null and would
        // trip the assertion.
        _entries = static_cast<Entry*>(std::malloc((n ? n : 1) * sizeof(Entry)));
        FATAL_ASSERT(_entries != nullptr);
    }
    for (unsigned i = 0; i < n; i++) {
        DvExp** e = exps + i;
        FATAL_ASSERT(*e);
        (*e)->ref();
        _entries[i].exp = *e;
        _entries[i].name = names[i] ? strdup(names[i]) : nullptr;
    }
}

DvExpOp::~DvExpOp()
{
    for (unsigned i = 0; i < _n; i++) {
        _entries[i].exp->unref();
        std::free(_entries[i].name);
    }
    if (_entries != &_inline) std::free(_entries);
}

// Accepts KEY_NONE (0) and KEY_PRESERVE (1); the generating modes are 2 and 3.
int DvExpOp::checkKeyGeneration(keyGeneration kg) { return kg < 2; }

Boolean DvExpOp::preservesRows() const { return true; }

DvTable* DvExpOp::operate(DvTable* source, const char* name)
{
    return operate(source, nullptr, name);
}

DvColumn* DvExpOp::makeColumn(unsigned i, unsigned nRows)
{
    DvDataType* type = _entries[i].exp->type();
    FATAL_ASSERT(type);
    return new DvColumn(DvName(_entries[i].name), new DvArrayColumnStorage(type, nRows, nullptr));
}

void DvExpOp::store(unsigned i, const void* value, DvColumn* column, unsigned row)
{
    // copyValue, never a byte copy: the column keeps its own text cells.
    _entries[i].exp->type()->copyValue(value, column->datap(row));
}

DvTable* DvExpOp::operate(DvTable* source, DvEvalState* state, const char* name)
{
    source->ref();
    auto release = dvFinally([source] { source->unref(); });
    DvTable* result = source->copy(_n, DvName(name));
    auto drop = dvOnThrow([result] { dvDropUnheld(result); });
    FATAL_ASSERT(checkKeyGeneration(_keyGeneration));
    if (_keyGeneration == KEY_PRESERVE) result->setKeys(source->getKeys());
    unsigned nRows = source->nColumns() ? source->column(0)->getColumnStorage()->nItems() : 0;

    DvEvalState temporary;
    if (state == nullptr) {
        temporary._table = source;
        state = &temporary;
    }
    state->_altTable = result;
    // Runs on a throw as well, so a caller's state does not keep pointing at this result. It
    // resets to null rather than to an earlier alternate table.
    auto restore = dvFinally([state] { state->_altTable = nullptr; });
    // Columns on the outside, rows on the inside: when entry 1 starts at row 0, entry 0 is already
    // filled in every row. The row path fills all entries of one row instead, so there later rows
    // are not yet computed.
    for (unsigned i = 0; i < _n; i++) {
        DvColumn* column = makeColumn(i, nRows);
        // Added before evaluation, so the result reached through _altTable already has the column.
        result->addColumn(column);
        DvExp* exp = _entries[i].exp;
        for (unsigned r = 0; r < nRows; r++) {
            state->_rowIndex = r;
            store(i, exp->evaluate(state), column, r);
        }
    }
    return result;
}

DvTable* DvExpOp::operatePrepare(DvTable* source, const char* name)
{
    source->ref();
    unsigned nColumns = source->nColumns();
    DvTable* result = _tableFactory(DvName(name), nColumns + _n);
    FATAL_ASSERT(checkKeyGeneration(_keyGeneration));
    if (_keyGeneration == KEY_PRESERVE) result->setKeys(source->getKeys());
    source->copyColumns(result);
    unsigned nRows = source->nRows();
    // Computed columns follow the source's: with 3 source columns and 2 expressions they are
    // columns 3 and 4. Both operateLine forms recompute that offset from the source's column
    // count, which must therefore stay the same until operateComplete.
    for (unsigned i = 0; i < _n; i++) result->addColumn(makeColumn(i, nRows));
    return result;
}

void DvExpOp::operateLine(DvTable* source, DvTable* result, unsigned row)
{
    unsigned first = source->nColumns();
    for (unsigned i = 0; i < _n; i++)
        store(i, _entries[i].exp->evaluate(source, row), result->column(first + i), row);
}

void DvExpOp::operateLine(DvEvalState* state, DvTable* result)
{
    FATAL_ASSERT(state->table());
    FATAL_ASSERT(state->rowIndex() != DV_COUNT_NONE);
    state->_altTable = result;
    auto restore = dvFinally([state] { state->_altTable = nullptr; });
    unsigned first = state->table()->nColumns();
    for (unsigned i = 0; i < _n; i++)
        store(i, _entries[i].exp->evaluate(state), result->column(first + i), state->rowIndex());
}

void DvExpOp::operateComplete(DvTable* source, DvTable*)
{
    source->unref();
}
