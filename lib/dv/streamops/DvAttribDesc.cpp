/*
 * Holds one counted reference on the attribute's type.
 */
#include "lib/dv/streamops/DvAttribDesc.h"

#include "lib/dv/types/DvDataType.h"

DV_BASE_SOURCE(DvAttribDesc, DvBase, "Attribute Descriptor")

DvAttribDesc::DvAttribDesc() : type(nullptr) {}

DvAttribDesc::~DvAttribDesc()
{
    DvRef::unrefIf(type);
}

void DvAttribDesc::setType(DvDataType* newType)
{
    // Referencing first keeps the type alive when it is set again.
    DvRef::refIf(newType);
    DvRef::unrefIf(type);
    type = newType;
}
