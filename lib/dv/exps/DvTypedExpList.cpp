/*
 * Brings the members of a list to one type in two passes: the first settles on a candidate type,
 * the second wraps members of other types in conversion nodes. An error recorded by the end of the
 * first pass suppresses the second. The outcome is kept with a reference of the list's own.
 */
#include "lib/dv/exps/DvTypedExpList.h"

#include "lib/dv/exps/DvConvertExp.h"

DV_BASE_SOURCE(DvTypedExpList, DvExpList, "TypedExpList")

DvTypedExpList::~DvTypedExpList()
{
    if (_type) _type->unref();
}

DvDataType* DvTypedExpList::type(DvDataType* wanted)
{
    if (_calledType) return _type;
    _calledType = true;
    FATAL_ASSERT(_nExps);
    DvDataType* candidate = wanted ? wanted : _exps[0]->type();
    bool conversions = false;
    for (dvCount i = 0; i < _nExps; i++) {
        DvDataType* t = _exps[i]->type();
        if (t == nullptr) {
            if (_error == DVE_NO_ERROR) _error = DVE_INCOMPATIBLE_TYPE;
            continue;
        }
        if (t->isSameType(candidate)) continue;
        conversions = true;
        // Where only B converts from A, a list A, B starts with candidate A and moves to B; member
        // 0 is wrapped in the second pass.
        if (candidate->convertFunc(t, true) != nullptr) continue;
        if (t->convertFunc(candidate, true) != nullptr)
            candidate = t;  // widen
        else
            _error = DVE_INCOMPATIBLE_TYPE;
    }
    if (conversions && _error == DVE_NO_ERROR) {
        for (dvCount i = 0; i < _nExps; i++) {
            DvExp* member = _exps[i];
            if (member->type()->isSameType(candidate)) continue;
            // The candidate may have moved since this member was checked, so the conversion is
            // looked up afresh and can be missing.
            DvDataType::convFunc f = candidate->convertFunc(member->type(), true);
            if (f == nullptr) {
                _error = DVE_INCOMPATIBLE_TYPE;
                continue;
            }
            DvExp* converted = new DvConvertExp(member, candidate, f);
            converted->ref();
            _exps[i] = converted;
            member->unref();  // the conversion node holds it now
        }
    }
    _type = candidate;
    _type->ref();
    return _type;
}
