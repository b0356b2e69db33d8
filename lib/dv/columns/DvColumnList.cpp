/*
 * Adds reference counting to the column list, whose base releases the columns.
 */
#include "lib/dv/columns/DvColumnList.h"

DV_BASE_SOURCE(DvColumnList, DvBase, "ColumnList")

DvColumnList::~DvColumnList() {}
