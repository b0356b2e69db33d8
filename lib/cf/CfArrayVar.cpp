/*
 * Gives a declared array column its own key list, which starts empty and is filled through addKey.
 */
#include "lib/cf/CfArrayVar.h"

#include "lib/cf/CfKeyVar.h"
#include "lib/cf/CfVarList.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dv/types/DvFixedVectorType.h"

RCSID("$Id: CfArrayVar.cpp,v 1.1 $");

DV_BASE_SOURCE(CfArrayVar, CfVar, "CfArrayVar")

CfArrayVar::CfArrayVar(DvName name, DvFixedVectorType* type, int error)
    : CfVar(name, type, error), _keys(new CfVarList(0))
{
    // Balanced by the unref in the destructor; getKeys adds no reference of its own.
    _keys->ref();
}

CfArrayVar::~CfArrayVar()
{
    _keys->unref();
}

void CfArrayVar::addKey(CfKeyVar* key)
{
    FATAL_ASSERT(key);
    FATAL_ASSERT(_keys);
    _keys->addVar(key);
}
