/*
 * Defines a table class that DvTable can tell from others: a static object stores its type id in
 * DvTable during static initialisation. copy builds the same class again, so a copied summary
 * table is still recognised.
 */
#include "lib/dv/hierarchy/DvSummaryTable.h"

DV_BASE_SOURCE(DvSummaryTable, DvTable, "SummaryTable")

namespace {
// Tells DvTable::setKeys which class refuses key lists.
struct SummaryTableSeam {
    SummaryTableSeam() { DvTable::_summaryTableTypeId = DvSummaryTable::getClassTypeId(); }
} seam;
}  // namespace

DvSummaryTable::DvSummaryTable(DvName name, unsigned nColumns) : DvTable(name, nColumns) {}

DvSummaryTable::~DvSummaryTable() {}

DvSummaryTable* DvSummaryTable::create(DvName name, unsigned nColumns)
{
    return new DvSummaryTable(name, nColumns);
}

DvTable* DvSummaryTable::copy(unsigned extraColumns, DvName name)
{
    DvSummaryTable* result = create(name, nColumns() + extraColumns);
    copyColumns(result);
    return result;
}
