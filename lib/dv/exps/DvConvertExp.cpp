#include "lib/dv/exps/DvConvertExp.h"

DV_BASE_SOURCE(DvConvertExp, DvExp, "ConvertExp")

DvConvertExp::DvConvertExp(DvExp* child, DvDataType* resultType, DvDataType::convFunc converter)
    : _child(nullptr), _convertFunc(converter)
{
    FATAL_ASSERT(child);
    FATAL_ASSERT(resultType);
    setChild(_child, child);
    setType(resultType);
    _type->zeroValue(_buf);
    if (_convertFunc == nullptr && child->type() != nullptr)
        _convertFunc = resultType->convertFunc(child->type(), false);
    if (_convertFunc == nullptr) _error = DVE_INCOMPATIBLE_TYPE;
}

DvConvertExp::~DvConvertExp()
{
    _type->freeData(_buf);
    freeChild(_child);
}

void* DvConvertExp::evaluateInternal(DvEvalState* state)
{
    FATAL_ASSERT(!getError());
    void* v = _child->evaluateInternal(state);
    // A conversion to text makes a text of its own on every row: the
    // previous one goes first.
    _type->freeData(_buf);
    (_type->*_convertFunc)(v, _buf, _child->type());
    return _buf;
}
