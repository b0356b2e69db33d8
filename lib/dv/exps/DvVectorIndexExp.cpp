#include "lib/dv/exps/DvVectorIndexExp.h"

#include "lib/dv/types/DvVectorType.h"

DV_BASE_SOURCE(DvVectorIndexExp, DvVectorToValueExp, "VectorIndexExp")

DvVectorIndexExp::DvVectorIndexExp(DvExp* child, dvCount index) : DvVectorToValueExp(child), _index(index)
{
    if (_childVectorType != nullptr) setType(_childVectorType->getSubType());
}

DvVectorIndexExp::~DvVectorIndexExp() {}

void* DvVectorIndexExp::evaluateInternal(DvEvalState* state)
{
    FATAL_ASSERT(!getError());
    void* v = _child->evaluateInternal(state);
    DvDataType* elementType = _childVectorType->getSubType();
    // The builder does not check the position against the length, and a
    // variable vector's length is the row's: never read past the value.
    if (_index >= _childVectorType->nElements(v)) {
        elementType->copyValue(elementType->zerop(), _buf);
        return _buf;
    }
    elementType->copyValue(_childVectorType->element(v, _index), _buf);
    return _buf;
}
