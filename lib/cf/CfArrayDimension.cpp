/*
 * Builds a dimension either from a plain size or from a key, which it keeps referenced from
 * construction until the destructor.
 */
#include "lib/cf/CfArrayDimension.h"

#include "lib/cf/CfKeyVar.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dv/tables/DvTable.h"

RCSID("$Id: CfArrayDimension.cpp,v 1.1 $");

DV_BASE_SOURCE(CfArrayDimension, DvBase, "CfArrayDimension")

CfArrayDimension::CfArrayDimension(unsigned size) : _size(size), _keyVar(nullptr) {}

CfArrayDimension::CfArrayDimension(CfKeyVar* keyVar) : _size(0), _keyVar(keyVar)
{
    FATAL_ASSERT(keyVar);
    _keyVar->ref();
    // The row count is read once here, so rows added later do not change the size.
    _size = _keyVar->getKeyTable()->nRows();
}

CfArrayDimension::~CfArrayDimension()
{
    DvRef::unrefIf(_keyVar);
}
