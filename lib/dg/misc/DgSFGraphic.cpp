/*
 * Supplies the type code of the graphic-node field, under SoSField.
 */
#include "lib/dg/misc/DgSFGraphic.h"

#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgSFGraphic.cpp,v 1.1 $");

DG_FIELD_TYPE_SOURCE(DgSFGraphic, SoSField)
