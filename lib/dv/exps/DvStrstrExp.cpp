/*
 * Evaluates both text operands for a row and writes into the node's own cell whether the second
 * occurs in the first. The constructor checks the operand types, so evaluation can read both
 * results as texts without testing them again.
 */
#include "lib/dv/exps/DvStrstrExp.h"

#include <cstring>

#include "lib/dv/types/DvBooleanType.h"
#include "lib/dv/types/DvStringType.h"

DV_BASE_SOURCE(DvStrstrExp, DvExp, "StrstrExp")

DvStrstrExp::DvStrstrExp(DvExp* child1, DvExp* child2) : _child1(nullptr), _child2(nullptr)
{
    FATAL_ASSERT(child1);
    FATAL_ASSERT(child2);
    FATAL_ASSERT(child1->type()->isSubClass(DvStringType::getClassTypeId()));
    FATAL_ASSERT(child2->type()->isSubClass(DvStringType::getClassTypeId()));
    setChild(_child1, child1);
    setChild(_child2, child2);
    setType(new DvBooleanType);
}

DvStrstrExp::~DvStrstrExp()
{
    freeChild(_child1);
    freeChild(_child2);
}

void* DvStrstrExp::evaluateInternal(DvEvalState* state)
{
    FATAL_ASSERT(!getError());
    FATAL_ASSERT(_type->supportsSetFromInt());
    const char* a = DvStringType::text(_child1->evaluateInternal(state));
    const char* b = DvStringType::text(_child2->evaluateInternal(state));
    // strstr must not get a null pointer, so a missing text is replaced before the search.
    if (a == nullptr) a = "";
    if (b == nullptr) b = "";
    _type->setFromInt(_buf, std::strstr(a, b) != nullptr ? 1 : 0);
    return _buf;
}
