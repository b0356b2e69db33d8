/*
 * Reads one cell of the evaluated row by column position. The table comes from the state, so an
 * alternate table set there is read in place of the row's own. Position and row are checked
 * against that table on each call, before the cell is copied to the buffer.
 */
#include "lib/dv/exps/DvColumnIndexExp.h"

#include "lib/dv/tables/DvTable.h"

DV_BASE_SOURCE(DvColumnIndexExp, DvExp, "ColumnIndexExp")

DvColumnIndexExp::DvColumnIndexExp(dvCount column, DvDataType* type) : _columnIndex(column)
{
    setType(type);
}

DvColumnIndexExp::DvColumnIndexExp(dvCount whichColumnIndex, DvTable* sampleTable)
    : _columnIndex(whichColumnIndex)
{
    FATAL_ASSERT(whichColumnIndex < sampleTable->nColumns());
    setType(sampleTable->column(whichColumnIndex)->getColumnStorage()->type());
}

DvColumnIndexExp::~DvColumnIndexExp() {}

void* DvColumnIndexExp::evaluateInternal(DvEvalState* state)
{
    DvTable* table = state->readTable();
    unsigned _nColumns = table->nColumns();
    unsigned index = _columnIndex;
    FATAL_ASSERT(index<_nColumns);
    DvColumn* column = table->column(index);
    // A growable storage would append a cell for the row just past its end.
    FATAL_ASSERT(state->_rowIndex < column->nItems());
    copyCellToBuffer(column->datap(state->_rowIndex));
    return _buf;
}
