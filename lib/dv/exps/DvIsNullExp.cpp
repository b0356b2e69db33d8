/*
 * Evaluates the operand, lets the operand's own type decide whether that cell is null, and writes
 * the answer as a 32-bit 1 or 0 into the node's buffer.
 */
#include "lib/dv/exps/DvIsNullExp.h"

#include <cstdint>
#include <cstring>

#include "lib/dv/types/DvBooleanType.h"

DV_BASE_SOURCE(DvIsNullExp, DvExp, "IsNullExp")

DvIsNullExp::DvIsNullExp(DvExp* child) : _child(nullptr)
{
    FATAL_ASSERT(child);
    setChild(_child, child);
    setType(new DvBooleanType);
}

DvIsNullExp::~DvIsNullExp()
{
    freeChild(_child);
}

void* DvIsNullExp::evaluateInternal(DvEvalState* state)
{
    FATAL_ASSERT(!getError());
    void* v = _child->evaluateInternal(state);
    int32_t r = _child->type()->isNull(v) ? 1 : 0;
    std::memcpy(_buf, &r, sizeof r);
    return _buf;
}
