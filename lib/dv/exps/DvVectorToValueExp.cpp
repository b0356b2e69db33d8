/*
 * Holds the vector operand for derived nodes and records an error when the operand is no vector,
 * unless one is already recorded.
 */
#include "lib/dv/exps/DvVectorToValueExp.h"

#include "lib/dv/types/DvVectorType.h"

DV_BASE_SOURCE(DvVectorToValueExp, DvExp, "VectorToValueExp")

DvVectorToValueExp::DvVectorToValueExp(DvExp* child) : _child(nullptr)
{
    FATAL_ASSERT(child);
    // childVectorType reads _child, so the operand must be attached before the check.
    setChild(_child, child);
    if (childVectorType() == nullptr && _error == DVE_NO_ERROR) _error = DVE_EXPECTED_VECTOR;
}

DvVectorToValueExp::~DvVectorToValueExp()
{
    freeChild(_child);
}

DvVectorType* DvVectorToValueExp::childVectorType() const
{
    DvDataType* t = _child->type();
    return t != nullptr && t->isSubClass(DvVectorType::getClassTypeId()) ? static_cast<DvVectorType*>(t) : nullptr;
}
