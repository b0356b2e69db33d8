/*
 * Blends neighbouring to-values according to where the source falls among the from-values. The
 * from-type's lookup yields an index and a fraction, which the to-type's interpolation function
 * turns into the result in _buf. Both functions are chosen once, in the constructor.
 */
#include "lib/dv/interps/DvLinearInterp.h"

DV_BASE_SOURCE(DvLinearInterp, DvInterp, "LinearInterp")

DvLinearInterp::DvLinearInterp(DvExp* source, DvTypedExpList* fromMap, DvTypedExpList* toMap,
                               char holdLow, char holdHigh)
    : DvInterp(source, fromMap, toMap), _lookupFunc(fromType()->lookupFunc()),
      _linearInterpFunc(_type->linearInterpFunc()), _holdLow(holdLow), _holdHigh(holdHigh)
{
    // A list that already carries an error keeps it rather than stopping here.
    if (getError()) return;
    // A type lacking either function stops construction here instead of failing at the first row.
    FATAL_ASSERT(_lookupFunc);
    FATAL_ASSERT(_linearInterpFunc);
}

DvLinearInterp::~DvLinearInterp() {}

void DvLinearInterp::interpEvaluate(void* sourceValue, DvEvalState*)
{
    dvCount n = _fromMap->nExps();
    double fraction = 0;
    dvCount index = (_fromType->*_lookupFunc)(sourceValue, _fromValues, n, &fraction);
    (_type->*_linearInterpFunc)(_toValues, n, index, fraction, _buf, _holdLow, _holdHigh);
}
