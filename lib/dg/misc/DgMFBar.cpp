/*
 * Defines the list field's run-time type, naming SoMField as its parent.
 */
#include "lib/dg/misc/DgMFBar.h"

#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgMFBar.cpp,v 1.1 $");

DG_FIELD_TYPE_SOURCE(DgMFBar, SoMField)
