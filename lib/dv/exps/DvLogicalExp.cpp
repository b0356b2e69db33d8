#include "lib/dv/exps/DvLogicalExp.h"

#include <cstdint>

#include "lib/dv/types/DvBooleanType.h"

DV_BASE_SOURCE(DvAndExp, DvExp, "AndExp")
DV_BASE_SOURCE(DvOrExp, DvExp, "OrExp")
DV_BASE_SOURCE(DvNotExp, DvExp, "NotExp")

namespace {

DvTruth truth(DvExp* child, DvEvalState* state, const DvDataType* intType)
{
    const void* v = child->evaluateInternal(state);
    const DvDataType* t = child->type();
    if (t == intType) {
        // An integer cell (the boolean of a comparison): no calls needed.
        int32_t i = *static_cast<const int32_t*>(v);
        if (i == INT32_MIN) return DvTruth::NULL_VALUE;
        return i != 0 ? DvTruth::TRUE_VALUE : DvTruth::FALSE_VALUE;
    }
    if (t->isNull(v)) return DvTruth::NULL_VALUE;
    return t->isntZero(v) ? DvTruth::TRUE_VALUE : DvTruth::FALSE_VALUE;
}

// The child's type when it is of the integer family, else null. A child
// may change its type object later (a name reference rebinding), so the
// fast path compares the pointer on every row; the reference taken here
// keeps the address from coming back as a type of another class.
DvDataType* intTypeOf(DvExp* child)
{
    DvDataType* t = child->type();
    if (t == nullptr || !t->isSubClass(DvIntType::getClassTypeId())) return nullptr;
    t->ref();
    return t;
}

// The result type is the boolean each node makes: an integer cell.
void store(void* cell, DvTruth r)
{
    *static_cast<int32_t*>(cell) = r == DvTruth::NULL_VALUE ? INT32_MIN : (r == DvTruth::TRUE_VALUE ? 1 : 0);
}

}  // namespace

DvAndExp::DvAndExp(DvExp* child1, DvExp* child2) : _child1(nullptr), _child2(nullptr)
{
    FATAL_ASSERT(child1);
    FATAL_ASSERT(child2);
    setChild(_child1, child1);
    setChild(_child2, child2);
    setType(new DvBooleanType);
    FATAL_ASSERT(_type->supportsSetFromInt());
    _intType1 = intTypeOf(child1);
    _intType2 = intTypeOf(child2);
}

DvAndExp::~DvAndExp()
{
    DvRef::unrefIf(_intType1);
    DvRef::unrefIf(_intType2);
    freeChild(_child1);
    freeChild(_child2);
}

void* DvAndExp::evaluateInternal(DvEvalState* state)
{
    FATAL_ASSERT(!getError());
    DvTruth a = truth(_child1, state, _intType1);
    DvTruth b = truth(_child2, state, _intType2);
    DvTruth r;
    if (a == DvTruth::FALSE_VALUE || b == DvTruth::FALSE_VALUE)
        r = DvTruth::FALSE_VALUE;
    else if (a == DvTruth::NULL_VALUE || b == DvTruth::NULL_VALUE)
        r = DvTruth::NULL_VALUE;
    else
        r = DvTruth::TRUE_VALUE;
    store(_buf, r);
    return _buf;
}

DvOrExp::DvOrExp(DvExp* child1, DvExp* child2) : _child1(nullptr), _child2(nullptr)
{
    FATAL_ASSERT(child1);
    FATAL_ASSERT(child2);
    setChild(_child1, child1);
    setChild(_child2, child2);
    setType(new DvBooleanType);
    FATAL_ASSERT(_type->supportsSetFromInt());
    _intType1 = intTypeOf(child1);
    _intType2 = intTypeOf(child2);
}

DvOrExp::~DvOrExp()
{
    DvRef::unrefIf(_intType1);
    DvRef::unrefIf(_intType2);
    freeChild(_child1);
    freeChild(_child2);
}

void* DvOrExp::evaluateInternal(DvEvalState* state)
{
    FATAL_ASSERT(!getError());
    DvTruth a = truth(_child1, state, _intType1);
    DvTruth b = truth(_child2, state, _intType2);
    DvTruth r;
    if (a == DvTruth::TRUE_VALUE || b == DvTruth::TRUE_VALUE)
        r = DvTruth::TRUE_VALUE;
    else if (a == DvTruth::NULL_VALUE || b == DvTruth::NULL_VALUE)
        r = DvTruth::NULL_VALUE;
    else
        r = DvTruth::FALSE_VALUE;
    store(_buf, r);
    return _buf;
}

DvNotExp::DvNotExp(DvExp* child) : _child(nullptr)
{
    FATAL_ASSERT(child);
    setChild(_child, child);
    setType(new DvBooleanType);
    FATAL_ASSERT(_type->supportsSetFromInt());
    _intType1 = intTypeOf(child);
}

DvNotExp::~DvNotExp()
{
    DvRef::unrefIf(_intType1);
    freeChild(_child);
}

void* DvNotExp::evaluateInternal(DvEvalState* state)
{
    FATAL_ASSERT(!getError());
    DvTruth a = truth(_child, state, _intType1);
    DvTruth r = a == DvTruth::NULL_VALUE ? a
              : a == DvTruth::TRUE_VALUE ? DvTruth::FALSE_VALUE : DvTruth::TRUE_VALUE;
    store(_buf, r);
    return _buf;
}
