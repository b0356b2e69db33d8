#include "lib/dv/exps/DvConvertExp.h"

#include "lib/dv/exps/DvConstantExp.h"

DV_BASE_SOURCE(DvConvertExp, DvExp, "ConvertExp")

DvConvertExp::DvConvertExp(DvExp* child, DvDataType* resultType, DvDataType::convFunc converter)
    : _child(nullptr), _convertFunc(converter), _converted(false)
{
    FATAL_ASSERT(child);
    FATAL_ASSERT(resultType);
    setChild(_child, child);
    setType(resultType);
    _type->zeroValue(_buf);
    if (_convertFunc == nullptr && child->type() != nullptr)
        _convertFunc = resultType->convertFunc(child->type(), false);
    if (_convertFunc == nullptr) _error = DVE_INCOMPATIBLE_TYPE;
    // A constant leaf (the 2 of "x * 2" meeting a double x) is converted
    // once rather than on every row; a constant subtree is left alone, as
    // evaluating it could report an error while the tree is being built.
    if (_error == DVE_NO_ERROR && child->isSubClass(DvConstantExp::getClassTypeId())) {
        (_type->*_convertFunc)(child->evaluateInternal(nullptr), _buf, child->type());
        _converted = true;
    }
}

DvConvertExp::~DvConvertExp()
{
    _type->freeData(_buf);
    freeChild(_child);
}

void* DvConvertExp::evaluateInternal(DvEvalState* state)
{
    FATAL_ASSERT(!getError());
    if (_converted) return _buf;
    void* v = _child->evaluateInternal(state);
    // A conversion to text makes a text of its own on every row: the
    // previous one goes first.
    _type->freeData(_buf);
    (_type->*_convertFunc)(v, _buf, _child->type());
    return _buf;
}
