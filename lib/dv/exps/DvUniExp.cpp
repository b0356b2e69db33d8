/*
 * Applies a type's own negation or complement to one operand. The derived constructors pick the
 * operation once through setArithFunc, after the base constructor has taken over the child's type,
 * and evaluation calls it on the operand's cell with _buf as target.
 */
#include "lib/dv/exps/DvUniExp.h"

DV_BASE_SOURCE(DvUniExp, DvExp, "UniExp")
DV_BASE_SOURCE(DvNegateExp, DvUniExp, "NegateExp")
DV_BASE_SOURCE(DvBitNotExp, DvUniExp, "BitNotExp")

DvUniExp::DvUniExp(DvExp* child) : _child(nullptr), _arithFunc(nullptr)
{
    FATAL_ASSERT(child);
    setChild(_child, child);
    if (child->type()) setType(child->type());
}

DvUniExp::~DvUniExp()
{
    freeChild(_child);
}

void DvUniExp::setArithFunc(DvDataType::uniFunc (DvDataType::*getter)() const)
{
    if (_type == nullptr) return;  // a child without a type carries its error
    // getter is a pointer to member, so one function serves both operators: it asks the type for
    // its negateFunc or its bitNotFunc.
    _arithFunc = (_type->*getter)();
    if (_arithFunc == nullptr) _error = DVE_INCOMPATIBLE_TYPE;
}

void* DvUniExp::evaluateInternal(DvEvalState* state)
{
    FATAL_ASSERT(!getError());
    FATAL_ASSERT(_type);
    FATAL_ASSERT(_arithFunc);
    void* v = _child->evaluateInternal(state);
    (_type->*_arithFunc)(v, _buf);
    return _buf;
}

DvNegateExp::DvNegateExp(DvExp* child) : DvUniExp(child)
{
    setArithFunc(&DvDataType::negateFunc);
}
DvNegateExp::~DvNegateExp() {}

DvBitNotExp::DvBitNotExp(DvExp* child) : DvUniExp(child)
{
    setArithFunc(&DvDataType::bitNotFunc);
}
DvBitNotExp::~DvBitNotExp() {}
