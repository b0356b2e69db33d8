/*
 * Picks a single to-value by the interval the source falls in and copies it unblended into _buf,
 * using the lookup function chosen at construction.
 */
#include "lib/dv/interps/DvTruncInterp.h"

DV_BASE_SOURCE(DvTruncInterp, DvInterp, "TruncInterp")

DvTruncInterp::DvTruncInterp(DvExp* source, DvTypedExpList* fromMap, DvTypedExpList* toMap)
    : DvInterp(source, fromMap, toMap), _lookupFunc(fromType()->lookupFunc())
{
    if (getError()) return;  // a list's error is kept rather than stopping here
    FATAL_ASSERT(_lookupFunc);
}

DvTruncInterp::~DvTruncInterp() {}

void DvTruncInterp::interpEvaluate(void* sourceValue, DvEvalState*)
{
    dvCount n = _fromMap->nExps();
    dvCount index = (_fromType->*_lookupFunc)(sourceValue, _fromValues, n, nullptr);
    if (index == DV_COUNT_NONE) index = 0;
    // Keeps the index inside the list: with four to-values, an index of 4 becomes 3.
    if (index >= _toMap->nExps()) index = _toMap->nExps() - 1;
    _type->copyValue(_toValues[index], _buf);
}
