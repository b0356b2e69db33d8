#include "lib/dv/exps/DvColumnNameExp.h"

#include "lib/dv/tables/DvTable.h"

DV_BASE_SOURCE(DvColumnNameExp, DvExp, "ColumnNameExp")

DvColumnNameExp::DvColumnNameExp(DvName name, DvDataType* type)
    : _name(name), _saveColumnIndex(0), _checkedType(nullptr)
{
    FATAL_ASSERT(name);
    setType(type);
}

DvColumnNameExp::DvColumnNameExp(DvName name, DvTable* sampleTable)
    : _name(name), _saveColumnIndex(0), _checkedType(nullptr)
{
    FATAL_ASSERT(name);
    _saveColumnIndex = sampleTable->findColumnIndex(name, sampleTable->getColumnLookupDirection());
    FATAL_ASSERT(_saveColumnIndex != DV_SEARCH_NO_MATCH);
    setType(sampleTable->column(_saveColumnIndex)->type());
}

DvColumnNameExp::~DvColumnNameExp()
{
    DvRef::unrefIf(_checkedType);
}

void* DvColumnNameExp::evaluateInternal(DvEvalState* state)
{
    FATAL_ASSERT(_saveColumnIndex != DV_SEARCH_NO_MATCH);
    DvTable* table = state->readTable();
    DvColumn* column;
    if (_saveColumnIndex < table->nColumns() && table->column(_saveColumnIndex)->name() == _name) {
        column = table->column(_saveColumnIndex);
        // The declared type stays while the column holds cells of its
        // class; cells of another class are read with the column's type
        // rather than misread.
        DvDataType* columnType = column->type();
        if (columnType != _type && columnType != _checkedType) {
            if (columnType->isSameType(_type)) {
                // Held, so that its address cannot come back as another type.
                columnType->ref();
                DvRef::unrefIf(_checkedType);
                _checkedType = columnType;
            } else
                replaceType(columnType);
        }
    } else {
        _saveColumnIndex = table->findColumnIndex(_name, table->getColumnLookupDirection());
        FATAL_ASSERT(_saveColumnIndex != DV_SEARCH_NO_MATCH);
        column = table->column(_saveColumnIndex);
        // Read the cells with the column's very type object (its key
        // table, its element count).
        if (column->type() != _type) replaceType(column->type());
    }
    // A growable storage would append a cell for the row just past its end.
    FATAL_ASSERT(state->_rowIndex < column->nItems());
    copyCellToBuffer(column->datap(state->_rowIndex));
    return _buf;
}
