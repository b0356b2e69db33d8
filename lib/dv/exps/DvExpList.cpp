/*
 * Keeps a growable array of expression pointers, holding one reference per entry from addExp until
 * the destructor. Both constructors leave the list usable by addExp, and the array form fills
 * itself through it, so references and the first error are handled in one place.
 */
#include "lib/dv/exps/DvExpList.h"

#include <cstdlib>

DV_BASE_SOURCE(DvExpList, DvBase, "ExpList")

DvExpList::DvExpList(dvCount initialCapacity)
    : _exps(nullptr), _nExps(0), _nExpsMalloced(initialCapacity ? initialCapacity : 10),
      _error(DVE_NO_ERROR)
{
    _exps = static_cast<DvExp**>(std::malloc(sizeof(DvExp*) * _nExpsMalloced));
    FATAL_ASSERT(_exps != nullptr);
}

DvExpList::DvExpList(DvExp** exps, dvCount nExps)
    : _exps(nullptr), _nExps(0), _nExpsMalloced(nExps), _error(DVE_NO_ERROR)
{
    // The capacity is exactly nExps, so the loop below never reallocates; an empty array is
    // refused.
    FATAL_ASSERT(exps);
    FATAL_ASSERT(nExps);
    _exps = static_cast<DvExp**>(std::malloc(sizeof(DvExp*) * _nExpsMalloced));
    FATAL_ASSERT(_exps != nullptr);
    for (dvCount i = 0; i < nExps; i++) addExp(exps[i]);
}

DvExpList::~DvExpList()
{
    for (dvCount i = 0; i < _nExps; i++) _exps[i]->unref();
    std::free(_exps);
}

void DvExpList::addExp(DvExp* exp)
{
    FATAL_ASSERT(exp);
    FATAL_ASSERT(_nExps <= _nExpsMalloced);
    // With the default room of 10, the eleventh addExp enlarges the array to 20.
    if (_nExps == _nExpsMalloced) {
        DvExp** grown = static_cast<DvExp**>(std::realloc(_exps, sizeof(DvExp*) * (_nExpsMalloced + 10)));
        FATAL_ASSERT(grown != nullptr);
        _exps = grown;
        _nExpsMalloced += 10;
    }
    exp->ref();
    _exps[_nExps++] = exp;
    if (_error == DVE_NO_ERROR) _error = exp->getError();
}

Boolean DvExpList::isConstant() const
{
    for (dvCount i = 0; i < _nExps; i++)
        if (!_exps[i]->isConstant()) return false;
    return true;
}
