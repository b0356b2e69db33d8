/*
 * Supplies the type code of the single-table field, under SoSField.
 */
#include "lib/dg/misc/DgSFTable.h"

#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgSFTable.cpp,v 1.1 $");

DG_FIELD_TYPE_SOURCE(DgSFTable, SoSField)
