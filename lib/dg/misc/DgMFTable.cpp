/*
 * Supplies the type code of the table-list field, under SoMField.
 */
#include "lib/dg/misc/DgMFTable.h"

#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgMFTable.cpp,v 1.1 $");

DG_FIELD_TYPE_SOURCE(DgMFTable, SoMField)
