/*
 * Supplies the type code of the hierarchy field, under SoSField.
 */
#include "lib/dg/misc/DgSFHierarchy.h"

#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgSFHierarchy.cpp,v 1.1 $");

DG_FIELD_TYPE_SOURCE(DgSFHierarchy, SoSField)
