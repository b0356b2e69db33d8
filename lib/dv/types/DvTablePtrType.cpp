/*
 * Adds a distinct type for table pointers; copying and freeing are inherited.
 */
#include "lib/dv/types/DvTablePtrType.h"

DV_BASE_SOURCE(DvTablePtrType, DvRefPtrType, "table pointer")

DvTablePtrType::~DvTablePtrType() {}
