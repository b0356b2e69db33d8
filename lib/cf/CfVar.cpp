/*
 * Holds a column's name and cell type, and requires an error code when the type is missing.
 */
#include "lib/cf/CfVar.h"

#include "lib/dg/misc/RCSId.h"
#include "lib/dv/types/DvKeyIndexType.h"
#include "lib/dv/types/DvVectorType.h"

RCSID("$Id: CfVar.cpp,v 1.1 $");

DV_BASE_SOURCE(CfVar, DvBase, "CfVar")

CfVar::CfVar(DvName name, DvDataType* type, int error) : _name(name), _type(type), _error(error)
{
    FATAL_ASSERT(type || error);
    FATAL_ASSERT(name);
    DvRef::refIf(_type);
}

CfVar::~CfVar()
{
    DvRef::unrefIf(_type);
}

DvName CfVar::getSourceName() const
{
    return _name;
}

Boolean CfVar::isNumeric() const
{
    if (!_type) return false;
    const DvDataType* type = _type;
    // A vector is judged by its elements, so a vector of key indices is not numeric even if its
    // elements can yield doubles.
    if (type->isSubClass(DvVectorType::getClassTypeId()))
        type = static_cast<const DvVectorType*>(type)->getSubType();
    return type->supportsDoubleValue() && !type->isSubClass(DvKeyIndexType::getClassTypeId());
}
