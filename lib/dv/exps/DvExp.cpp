/*
 * Gives expression nodes their shared construction and evaluation steps. While a tree is built,
 * setChild takes references and carries a child's error upward, and setType fixes the result type
 * and the buffer that evaluation writes to. The table and path forms of evaluate each fill a
 * DvEvalState and pass it to the state form, which runs evaluateInternal. That form uses _type
 * unchecked, so a type must have been set first.
 */
#include "lib/dv/exps/DvExp.h"

#include "lib/dv/exps/DvConvertExp.h"
#include "lib/dv/misc/DvPath.h"
#include "lib/dv/misc/DvScopeExit.h"
#include "lib/dv/tables/DvTable.h"

DV_BASE_SOURCE(DvExp, DvBase, "Exp")

DvExp::~DvExp()
{
    if (_type) _type->unref();
}

Boolean DvExp::isConstant() const { return false; }

void* DvExp::evaluate(DvEvalState* state)
{
    void* r = evaluateInternal(state);
    // Only the root is tested: children are reached through evaluateInternal.
    if (_type->isOverflow(r)) dvReportError(dvErrorString(DVE_FLOAT_OVERFLOW), nullptr);
    return r;
}

void* DvExp::evaluate(DvTable* table, dvCount row)
{
    FATAL_ASSERT(_error == DVE_NO_ERROR);
    table->ref();
    auto release = dvFinally([table] { table->unref(); });
    DvEvalState state;
    state._table = table;
    state._rowIndex = row;
    return evaluate(&state);
}

void* DvExp::evaluate(DvPath* path)
{
    path->ref();
    auto release = dvFinally([path] { path->unref(); });
    DvEvalState state;
    state.set(path);
    state._altTable = nullptr;
    return evaluate(&state);
}

void DvExp::setType(DvDataType* type)
{
    FATAL_ASSERT(type);
    FATAL_ASSERT(!_type);
    replaceType(type);
}

void DvExp::replaceType(DvDataType* type)
{
    // Referenced before the old type is released, so passing the type already held cannot destroy
    // it midway.
    type->ref();
    if (_type) _type->unref();
    _type = type;
    _cellSize = type->size();
    _value.setSize(_cellSize);
    // Fetched again after setSize so that the cached pointer follows the value's storage.
    _buf = _value.value();
}

void DvExp::setChild(DvExp*& slot, DvExp* child)
{
    FATAL_ASSERT(child);
    slot = child;
    child->ref();
    // The first error wins: with two failing children, the one stored first decides the code.
    if (child->_error != DVE_NO_ERROR && _error == DVE_NO_ERROR) _error = child->_error;
}

void DvExp::freeChild(DvExp*& childLoc)
{
    FATAL_ASSERT(childLoc);
    childLoc->unref();
    childLoc = nullptr;
}

void DvExp::makeTypesCompatible(DvExp*& child1, DvExp*& child2)
{
    FATAL_ASSERT(child1);
    FATAL_ASSERT(child2);
    DvDataType* t1 = child1->type();
    DvDataType* t2 = child2->type();
    if (t1 == nullptr || t2 == nullptr) {
        // A child whose construction failed before a type was known
        // already carries its error.
        if (child1->_error == DVE_NO_ERROR) child1->_error = DVE_INCOMPATIBLE_TYPE;
        return;
    }
    if (t1->isSameType(t2)) return;
    // Converting child2 is tried first. The caller's pointer is overwritten with the wrapper, so
    // operands must be stored only after this call.
    if (DvDataType::convFunc f = t1->convertFunc(t2, true)) {
        child2 = new DvConvertExp(child2, t1, f);
        return;
    }
    if (DvDataType::convFunc f = t2->convertFunc(t1, true)) {
        child1 = new DvConvertExp(child1, t2, f);
        return;
    }
    child1->_error = DVE_INCOMPATIBLE_TYPE;
}
