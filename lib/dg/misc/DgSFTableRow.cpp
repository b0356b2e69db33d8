/*
 * Supplies the type code of the table-row field, under SoSField.
 */
#include "lib/dg/misc/DgSFTableRow.h"

#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgSFTableRow.cpp,v 1.1 $");

DG_FIELD_TYPE_SOURCE(DgSFTableRow, SoSField)
