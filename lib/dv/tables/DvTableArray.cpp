/*
 * Supplies the class's type registration and destructor; table() stays pure virtual.
 */
#include "lib/dv/tables/DvTableArray.h"

DV_BASE_SOURCE(DvTableArray, DvPathEntry, "TableArray")

DvTableArray::~DvTableArray() {}
