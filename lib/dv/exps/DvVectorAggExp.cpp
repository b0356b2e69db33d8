/*
 * Feeds the elements of a vector cell to an aggregate and returns the aggregate's result as the
 * node's value. The constructor gives the aggregate the element type and takes the result type
 * from it. Evaluation then resets, feeds and reads slot 0 for the row.
 */
#include "lib/dv/exps/DvVectorAggExp.h"

#include "lib/dv/aggs/DvAgg.h"
#include "lib/dv/types/DvVectorType.h"

DV_BASE_SOURCE(DvVectorAggExp, DvVectorToValueExp, "VectorAggExp")

DvVectorAggExp::DvVectorAggExp(DvExp* child, DvAgg* agg) : DvVectorToValueExp(child), _agg(agg)
{
    FATAL_ASSERT(agg);
    // Taken before the early return below, since the destructor releases the aggregate
    // unconditionally.
    _agg->ref();
    DvVectorType* vectorType = childVectorType();
    if (vectorType == nullptr) return;  // carries DVE_EXPECTED_VECTOR
    DvDataType* result = _agg->setSourceType(vectorType->getSubType());
    if (result == nullptr) {
        if (_error == DVE_NO_ERROR) _error = DVE_INCOMPATIBLE_TYPE;
    } else {
        setType(result);
    }
}

DvVectorAggExp::~DvVectorAggExp()
{
    if (type() != nullptr) type()->freeData(_buf);
    _agg->unref();
}

void* DvVectorAggExp::evaluateInternal(DvEvalState* state)
{
    FATAL_ASSERT(!getError());
    void* v = _child->evaluateInternal(state);
    DvVectorType* vectorType = childVectorType();
    dvCount n = vectorType->nElements(v);
    _agg->reset(0);
    for (dvCount i = 0; i < n; i++) _agg->value(vectorType->element(v, i), 0);
    // The previous row's result is ours to release (texts are counted).
    type()->freeData(_buf);
    _agg->result(_buf, 0);
    return _buf;
}
