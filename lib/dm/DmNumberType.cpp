/*
 * Offers the inherited double conversion for source types that have a double value, whatever the
 * lossless flag says, and none for others.
 */
#include "lib/dm/DmNumberType.h"

#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DmNumberType.cpp,v 1.1 $");

DV_BASE_SOURCE(DmNumberType, DmDataType, "DmNumberType")

DmNumberType::DmNumberType() {}

DmNumberType::~DmNumberType() {}

DvDataType::convFunc DmNumberType::convertFunc(const DvDataType* sourceType, char) const
{
    if (!sourceType->supportsDoubleValue()) return nullptr;
    return static_cast<convFunc>(&DvDoubleType::convert);
}
