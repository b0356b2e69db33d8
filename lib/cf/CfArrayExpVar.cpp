/*
 * Keeps the keys of an expression's array in a variable list that the object creates, references
 * once and releases in its destructor.
 */
#include "lib/cf/CfArrayExpVar.h"

#include "lib/cf/CfKeyVar.h"
#include "lib/cf/CfVarList.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dv/types/DvFixedVectorType.h"

RCSID("$Id: CfArrayExpVar.cpp,v 1.1 $");

DV_BASE_SOURCE(CfArrayExpVar, CfExpVar, "CfArrayExpVar")

CfArrayExpVar::CfArrayExpVar(DvName name, DvFixedVectorType* type, DvExp* exp, int error)
    : CfExpVar(name, type, exp, error), _keys(new CfVarList(0))
{
    _keys->ref();
}

CfArrayExpVar::~CfArrayExpVar()
{
    _keys->unref();
}

void CfArrayExpVar::addKey(CfKeyVar* key)
{
    FATAL_ASSERT(key);
    FATAL_ASSERT(_keys);
    // The order of calls becomes the order of the keys; a repeated key is not checked for here.
    _keys->addVar(key);
}
