/*
 * Computes a two-operand arithmetic or bit operation. The base constructor brings both operands to
 * one type and takes that as the result type; the subclass constructor then asks this type for its
 * operation and stores it. Evaluation runs both operands and hands their cells to the stored
 * operation, which writes into the node's buffer. A failure while building leaves an error code in
 * the node, and such a node must not be evaluated.
 */
#include "lib/dv/exps/DvBinExp.h"

DV_BASE_SOURCE(DvBinExp, DvExp, "BinExp")
DV_BASE_SOURCE(DvAddExp, DvBinExp, "AddExp")
DV_BASE_SOURCE(DvSubtractExp, DvBinExp, "SubtractExp")
DV_BASE_SOURCE(DvMultiplyExp, DvBinExp, "MultiplyExp")
DV_BASE_SOURCE(DvBitAndExp, DvBinExp, "BitAndExp")
DV_BASE_SOURCE(DvBitOrExp, DvBinExp, "BitOrExp")
DV_BASE_SOURCE(DvBitXorExp, DvBinExp, "BitXorExp")

DvBinExp::DvBinExp(DvExp* child1, DvExp* child2)
    : _child1(nullptr), _child2(nullptr), _arithFunc(nullptr)
{
    FATAL_ASSERT(child1);
    FATAL_ASSERT(child2);
    // This can put a conversion in place of an operand, so the children are stored after it.
    makeTypesCompatible(child1, child2);
    setChild(_child1, child1);
    setChild(_child2, child2);
    if (getError()) {
        if (child1->type()) setType(child1->type());
        return;
    }
    FATAL_ASSERT(child1->type()->isSameType(child2->type()) || getError());
    setType(child1->type());
}

DvBinExp::~DvBinExp()
{
    freeChild(_child1);
    freeChild(_child2);
}

Boolean DvBinExp::isConstant() const
{
    return _child1->isConstant() && _child2->isConstant();
}

// The getter is a pointer to member so that one routine serves the six operations: DvAddExp passes
// addFunc, and the call on _type yields the function to store.
void DvBinExp::setArithFunc(DvDataType::binFunc (DvDataType::*getter)() const)
{
    if (_type == nullptr) return;  // a child without a type carries its error
    _arithFunc = (_type->*getter)();
    if (_arithFunc == nullptr) _error = DVE_INCOMPATIBLE_TYPE;
}

void* DvBinExp::evaluateInternal(DvEvalState* state)
{
    FATAL_ASSERT(!getError());
    FATAL_ASSERT(_type);
    FATAL_ASSERT(_arithFunc);
    void* a = _child1->evaluateInternal(state);
    void* b = _child2->evaluateInternal(state);
    (_type->*_arithFunc)(a, b, _buf);
    // The buffer is reused, so the result holds until the next evaluation of this node.
    return _buf;
}

DvAddExp::DvAddExp(DvExp* child1, DvExp* child2) : DvBinExp(child1, child2)
{
    setArithFunc(&DvDataType::addFunc);
}
DvAddExp::~DvAddExp() {}

DvSubtractExp::DvSubtractExp(DvExp* child1, DvExp* child2) : DvBinExp(child1, child2)
{
    setArithFunc(&DvDataType::subtractFunc);
}
DvSubtractExp::~DvSubtractExp() {}

DvMultiplyExp::DvMultiplyExp(DvExp* child1, DvExp* child2) : DvBinExp(child1, child2)
{
    setArithFunc(&DvDataType::multiplyFunc);
}
DvMultiplyExp::~DvMultiplyExp() {}

DvBitAndExp::DvBitAndExp(DvExp* child1, DvExp* child2) : DvBinExp(child1, child2)
{
    setArithFunc(&DvDataType::bitAndFunc);
}
DvBitAndExp::~DvBitAndExp() {}

DvBitOrExp::DvBitOrExp(DvExp* child1, DvExp* child2) : DvBinExp(child1, child2)
{
    setArithFunc(&DvDataType::bitOrFunc);
}
DvBitOrExp::~DvBitOrExp() {}

DvBitXorExp::DvBitXorExp(DvExp* child1, DvExp* child2) : DvBinExp(child1, child2)
{
    setArithFunc(&DvDataType::bitXorFunc);
}
DvBitXorExp::~DvBitXorExp() {}
