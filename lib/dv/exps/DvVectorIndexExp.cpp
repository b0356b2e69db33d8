#include "lib/dv/exps/DvVectorIndexExp.h"

#include "lib/dv/types/DvVectorType.h"

DV_BASE_SOURCE(DvVectorIndexExp, DvVectorToValueExp, "VectorIndexExp")

DvVectorIndexExp::DvVectorIndexExp(DvExp* child, dvCount index) : DvVectorToValueExp(child), _index(index)
{
    if (DvVectorType* vectorType = childVectorType()) setType(vectorType->getSubType());
}

DvVectorIndexExp::~DvVectorIndexExp() {}

void* DvVectorIndexExp::evaluateInternal(DvEvalState* state)
{
    FATAL_ASSERT(!getError());
    void* v = _child->evaluateInternal(state);
    DvVectorType* vectorType = childVectorType();
    DvDataType* elementType = vectorType->getSubType();
    // The builder does not check the position against the length, and a
    // variable vector's length is the row's: never read past the value.
    if (_index >= vectorType->nElements(v)) {
        elementType->copyValue(elementType->zerop(), _buf);
        return _buf;
    }
    elementType->copyValue(vectorType->element(v, _index), _buf);
    return _buf;
}
