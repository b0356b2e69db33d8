/*
 * Wraps an expression as a column, converting it when its type is known and differs from the
 * declared one. makeExpList unpacks a list of such variables into two parallel arrays; it takes no
 * references, so the variables must stay alive while the arrays are used.
 */
#include "lib/cf/CfExpVar.h"

#include <cstdlib>

#include "lib/cf/CfVarList.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dv/exps/DvConvertExp.h"

RCSID("$Id: CfExpVar.cpp,v 1.1 $");

DV_BASE_SOURCE(CfExpVar, CfVar, "CfExpVar")

CfExpVar::CfExpVar(DvName name, DvDataType* type, DvExp* exp, int error)
    : CfVar(name, type, error ? error : exp->getError()), _exp(exp)
{
    DvDataType* from = exp->type();
    if (type && from && !from->isSameType(type)) {
        DvConvertExp* converted = new DvConvertExp(exp, type, type->convertFunc(from, 0));
        if (converted->getError()) _error = converted->getError();
        _exp = converted;
    }
    // Counts whichever expression was kept, the original or its conversion, to match the unref in
    // the destructor.
    _exp->ref();
}

CfExpVar::~CfExpVar()
{
    _exp->unref();
}

void CfExpVar::makeExpList(CfVarList* varList, DvExp**& exps, char**& names, unsigned& n)
{
    n = varList->size();
    // An empty list still asks for one slot, because malloc(0) may return null and trip the assert
    // below.
    exps = static_cast<DvExp**>(std::malloc(sizeof(DvExp*) * (n ? n : 1)));
    names = static_cast<char**>(std::malloc(sizeof(char*) * (n ? n : 1)));
    FATAL_ASSERT(exps && names);
    for (unsigned i = 0; i < n; i++) {
        FATAL_ASSERT((*varList)[i]);
        FATAL_ASSERT((*varList)[i]->isSubClass(CfExpVar::getClassTypeId()));
        CfExpVar* var = static_cast<CfExpVar*>((*varList)[i]);
        exps[i] = var->_exp;
        names[i] = const_cast<char*>(var->_name.getString());
    }
}

void CfExpVar::freeExpList(DvExp** exps, char** names)
{
    std::free(exps);
    std::free(names);
}
