/*
 * Maps the value of a source expression through paired from- and to-lists, leaving the last step
 * to a subclass's interpEvaluate. The constructor converts the source to the from-list's type,
 * prepares the result for a null source and takes the values of constant lists. evaluateInternal
 * then refreshes only the lists that are not constant and returns _buf. Errors found during
 * construction stay in _error, and evaluateInternal asserts that there are none, so callers check
 * getError first.
 */
#include "lib/dv/interps/DvInterp.h"

#include <cstdlib>
#include <cstring>

#include "lib/dv/exps/DvConvertExp.h"
#include "lib/dv/types/DvIntType.h"

DV_BASE_SOURCE(DvInterp, DvExp, "Interp")

DvInterp::DvInterp(DvExp* source, DvTypedExpList* fromMap, DvTypedExpList* toMap)
    : _source(nullptr), _fromMap(fromMap), _toMap(toMap), _fromValues(nullptr),
      _toValues(nullptr), _fromConstant(false), _toConstant(false), _fromType(nullptr),
      _nullReturnOwned(false)
{
    FATAL_ASSERT(source);
    FATAL_ASSERT(fromMap);
    FATAL_ASSERT(toMap);
    FATAL_ASSERT(toMap->nExps() == fromMap->nExps());
    _fromType = fromMap->type(source->type());
    if (source->type() != nullptr && !_fromType->isSameType(source->type())) {
        DvDataType::convFunc convertFunc = _fromType->convertFunc(source->type(), true);
        FATAL_ASSERT(convertFunc);
        source = new DvConvertExp(source, _fromType, convertFunc);
    }
    setChild(_source, source);
    _fromMap->ref();
    _toMap->ref();
    dvCount n = fromMap->nExps();
    // Asking for at least one slot keeps an empty list from getting a null pointer, which the
    // assertion below would take for a failed allocation.
    _fromValues = static_cast<const void**>(std::calloc(n ? n : 1, sizeof(void*)));
    _toValues = static_cast<const void**>(std::calloc(n ? n : 1, sizeof(void*)));
    FATAL_ASSERT(_fromValues != nullptr && _toValues != nullptr);

    setType(toMap->type(nullptr));
    // The cell is sized from _type, so setType has to come before it.
    _nullReturn.setSize(_type->size());
    _type->zeroValue(_nullReturn.value());
    _type->setNull(_nullReturn.value());
    _nullReturnOwned = true;

    if (_error == DVE_NO_ERROR) _error = fromMap->getError();
    if (_error == DVE_NO_ERROR) _error = toMap->getError();
    if (_error != DVE_NO_ERROR) return;
    // A value that reports its error leaves the node unmade: the destructor
    // will not run, so what it holds goes now.
    try {
        takeConstantValues();
    } catch (...) {
        release();
        throw;
    }
}

void DvInterp::takeConstantValues()
{
    const dvCount n = _fromMap->nExps();
    _fromConstant = _fromMap->isConstant();
    if (_fromConstant) {
        for (dvCount i = 0; i < n; i++) _fromValues[i] = (*_fromMap)[i]->evaluate(static_cast<DvEvalState*>(nullptr));
        dvCompareFunc compare = _fromType->compareFunc(DV_COMPARE_ORDER, DV_NULLS_NULL);
        for (dvCount i = 0; compare && i + 1 < n; i++) {
            int c = compare(_fromValues[i], _fromValues[i + 1]);
            // With from-values 0, 10, 5 the pair 10, 5 compares above zero and sets the error.
            // Equal neighbours pass, and so does a pair whose comparison is null.
            if (c > 0 && c != DvIntType::nullValue()) _error = DVE_NOT_ASCENDING;
        }
    }
    _toConstant = _toMap->isConstant();
    if (_toConstant)
        for (dvCount i = 0; i < n; i++) _toValues[i] = (*_toMap)[i]->evaluate(static_cast<DvEvalState*>(nullptr));
}

DvInterp::~DvInterp() { release(); }

void DvInterp::release()
{
    if (_nullReturnOwned) _type->freeData(_nullReturn.value());
    freeChild(_source);
    _fromMap->unref();
    _toMap->unref();
    std::free(_fromValues);
    std::free(_toValues);
}

// The old cell is freed before the copy is made, so cell must not point into _nullReturn itself.
void DvInterp::setNullReturn(const void* cell)
{
    if (_nullReturnOwned) _type->freeData(_nullReturn.value());
    _type->copyValue(cell, _nullReturn.value());
    _nullReturnOwned = true;  // the copy holds its own reference
}

void* DvInterp::evaluateInternal(DvEvalState* state)
{
    FATAL_ASSERT(!getError());
    FATAL_ASSERT(_toMap->nExps() == _fromMap->nExps());
    dvCount n = _fromMap->nExps();
    if (!_fromConstant)
        for (dvCount i = 0; i < n; i++) _fromValues[i] = (*_fromMap)[i]->evaluate(state);
    if (!_toConstant)
        for (dvCount i = 0; i < n; i++) _toValues[i] = (*_toMap)[i]->evaluate(state);
    void* v = _source->evaluate(state);
    // A null source is answered here, so interpEvaluate can rely on a non-null value.
    if (_fromType->isNull(v))
        std::memcpy(_buf, _nullReturn.value(), _type->size());  // the result borrows it
    else
        interpEvaluate(v, state);
    // The next evaluation overwrites this buffer, so a caller that needs the value longer has to
    // copy it.
    return _buf;
}
