#include "lib/dv/exps/DvLogicalExp.h"

#include "lib/dv/types/DvBooleanType.h"

DV_BASE_SOURCE(DvAndExp, DvExp, "AndExp")
DV_BASE_SOURCE(DvOrExp, DvExp, "OrExp")
DV_BASE_SOURCE(DvNotExp, DvExp, "NotExp")

namespace {

DvTruth truth(DvExp* child, DvEvalState* state)
{
    const void* v = child->evaluateInternal(state);
    const DvDataType* t = child->type();
    if (t->isNull(v)) return DvTruth::NULL_VALUE;
    return t->isntZero(v) ? DvTruth::TRUE_VALUE : DvTruth::FALSE_VALUE;
}

void store(const DvDataType* type, void* cell, DvTruth r)
{
    FATAL_ASSERT(type->supportsSetFromInt());
    if (r == DvTruth::NULL_VALUE)
        type->setNull(cell);
    else
        type->setFromInt(cell, r == DvTruth::TRUE_VALUE ? 1 : 0);
}

}  // namespace

DvAndExp::DvAndExp(DvExp* child1, DvExp* child2) : _child1(nullptr), _child2(nullptr)
{
    FATAL_ASSERT(child1);
    FATAL_ASSERT(child2);
    setChild(_child1, child1);
    setChild(_child2, child2);
    setType(new DvBooleanType);
}

DvAndExp::~DvAndExp()
{
    freeChild(_child1);
    freeChild(_child2);
}

void* DvAndExp::evaluateInternal(DvEvalState* state)
{
    FATAL_ASSERT(!getError());
    DvTruth a = truth(_child1, state);
    DvTruth b = truth(_child2, state);
    DvTruth r;
    if (a == DvTruth::FALSE_VALUE || b == DvTruth::FALSE_VALUE)
        r = DvTruth::FALSE_VALUE;
    else if (a == DvTruth::NULL_VALUE || b == DvTruth::NULL_VALUE)
        r = DvTruth::NULL_VALUE;
    else
        r = DvTruth::TRUE_VALUE;
    store(_type, _buf, r);
    return _buf;
}

DvOrExp::DvOrExp(DvExp* child1, DvExp* child2) : _child1(nullptr), _child2(nullptr)
{
    FATAL_ASSERT(child1);
    FATAL_ASSERT(child2);
    setChild(_child1, child1);
    setChild(_child2, child2);
    setType(new DvBooleanType);
}

DvOrExp::~DvOrExp()
{
    freeChild(_child1);
    freeChild(_child2);
}

void* DvOrExp::evaluateInternal(DvEvalState* state)
{
    FATAL_ASSERT(!getError());
    DvTruth a = truth(_child1, state);
    DvTruth b = truth(_child2, state);
    DvTruth r;
    if (a == DvTruth::TRUE_VALUE || b == DvTruth::TRUE_VALUE)
        r = DvTruth::TRUE_VALUE;
    else if (a == DvTruth::NULL_VALUE || b == DvTruth::NULL_VALUE)
        r = DvTruth::NULL_VALUE;
    else
        r = DvTruth::FALSE_VALUE;
    store(_type, _buf, r);
    return _buf;
}

DvNotExp::DvNotExp(DvExp* child) : _child(nullptr)
{
    FATAL_ASSERT(child);
    setChild(_child, child);
    setType(new DvBooleanType);
}

DvNotExp::~DvNotExp()
{
    freeChild(_child);
}

void* DvNotExp::evaluateInternal(DvEvalState* state)
{
    FATAL_ASSERT(!getError());
    DvTruth a = truth(_child, state);
    DvTruth r = a == DvTruth::NULL_VALUE ? a
              : a == DvTruth::TRUE_VALUE ? DvTruth::FALSE_VALUE : DvTruth::TRUE_VALUE;
    store(_type, _buf, r);
    return _buf;
}
