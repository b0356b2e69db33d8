/*
 * Computes division or modulus, with an optional third operand as the result for a zero divisor.
 * The base constructor matches dividend and divisor, takes their type as the result type and
 * converts the third operand to it. The subclass constructor then calls setArithFuncs(), which
 * stores one of two operations depending on whether a third operand exists, and evaluation follows
 * the same split.
 */
#include "lib/dv/exps/DvDivExp.h"

#include "lib/dv/exps/DvConvertExp.h"

DV_BASE_SOURCE(DvDivExp, DvExp, "DivExp")
DV_BASE_SOURCE(DvDivideExp, DvDivExp, "DivideExp")
DV_BASE_SOURCE(DvModulusExp, DvDivExp, "ModulusExp")

DvDivExp::DvDivExp(DvExp* child1, DvExp* child2, DvExp* child3)
    : _child1(nullptr), _child2(nullptr), _child3(nullptr), _arithFunc(nullptr),
      _arithFunc0(nullptr)
{
    FATAL_ASSERT(child1);
    FATAL_ASSERT(child2);
    makeTypesCompatible(child1, child2);
    setChild(_child1, child1);
    setChild(_child2, child2);
    if (!getError()) {
        FATAL_ASSERT(child1->type()->isSameType(child2->type()) || getError());
    }
    // The type is set ahead of the third operand, which is fitted to it: in a double division an
    // integer third operand is wrapped in a conversion to double.
    if (child1->type()) setType(child1->type());
    if (child3 == nullptr) return;
    if (_type && child3->type() && !child3->type()->isSameType(_type)) {
        DvDataType::convFunc f = _type->convertFunc(child3->type(), false);
        if (f != nullptr)
            child3 = new DvConvertExp(child3, _type, f);
        else
            _error = DVE_INCOMPATIBLE_TYPE;
    }
    // The third operand is attached even when no converter was found, so the destructor releases
    // it with the others.
    setChild(_child3, child3);
}

DvDivExp::~DvDivExp()
{
    freeChild(_child1);
    freeChild(_child2);
    if (_child3) freeChild(_child3);
}

Boolean DvDivExp::isConstant() const
{
    // An absent third operand does not keep the node from being constant.
    return _child1->isConstant() && _child2->isConstant() && (!_child3 || _child3->isConstant());
}

void DvDivExp::setArithFuncs(DvDataType::binFunc (DvDataType::*plain)() const,
                             DvDataType::div0Func (DvDataType::*withZero)() const)
{
    if (_type == nullptr) return;  // a child without a type carries its error
    bool missing;
    // The type has to offer just the form that will run: lacking the zero-value form is an error
    // when a third operand is given, and is of no matter otherwise.
    if (_child3 == nullptr) {
        _arithFunc = (_type->*plain)();
        missing = _arithFunc == nullptr;
    } else {
        _arithFunc0 = (_type->*withZero)();
        missing = _arithFunc0 == nullptr;
    }
    if (missing) _error = DVE_INCOMPATIBLE_TYPE;
}

void* DvDivExp::evaluateInternal(DvEvalState* state)
{
    FATAL_ASSERT(!getError());
    FATAL_ASSERT(_type);
    void* a = _child1->evaluateInternal(state);
    void* b = _child2->evaluateInternal(state);
    if (_child3 == nullptr) {
        FATAL_ASSERT(_arithFunc);
        (_type->*_arithFunc)(a, b, _buf);
    } else {
        FATAL_ASSERT(_arithFunc0);
        // The zero value is evaluated on every row, whatever the divisor.
        void* z = _child3->evaluateInternal(state);
        (_type->*_arithFunc0)(a, b, _buf, z);
    }
    return _buf;
}

DvDivideExp::DvDivideExp(DvExp* child1, DvExp* child2, DvExp* child3)
    : DvDivExp(child1, child2, child3)
{
    setArithFuncs(&DvDataType::divideFunc, &DvDataType::divide0Func);
}
DvDivideExp::~DvDivideExp() {}

DvModulusExp::DvModulusExp(DvExp* child1, DvExp* child2, DvExp* child3)
    : DvDivExp(child1, child2, child3)
{
    setArithFuncs(&DvDataType::modulusFunc, &DvDataType::modulus0Func);
}
DvModulusExp::~DvModulusExp() {}
