/*
 * Finds a column by name and delivers its cell for the evaluated row in the cell form settled at
 * construction. Each evaluation first checks the remembered position, then takes one of two paths:
 * a cell of the same type class and size is copied as it stands, and other cells go through
 * convert(). A converted value may own data, so releaseConverted() has to run before the buffer is
 * filled again and at destruction.
 */
#include "lib/dv/exps/DvColumnNameExp.h"

#include "lib/dv/misc/DvError.h"
#include "lib/dv/tables/DvTable.h"

DV_BASE_SOURCE(DvColumnNameExp, DvExp, "ColumnNameExp")

DvColumnNameExp::DvColumnNameExp(DvName name, DvDataType* type)
    : _name(name), _saveColumnIndex(0), _checkedType(nullptr), _convertFrom(nullptr),
      _convert(nullptr), _converted(false)
{
    FATAL_ASSERT(name);
    setType(type);
}

DvColumnNameExp::DvColumnNameExp(DvName name, DvTable* sampleTable)
    : _name(name), _saveColumnIndex(0), _checkedType(nullptr), _convertFrom(nullptr),
      _convert(nullptr), _converted(false)
{
    FATAL_ASSERT(name);
    _saveColumnIndex = sampleTable->findColumnIndex(name, sampleTable->getColumnLookupDirection());
    FATAL_ASSERT(_saveColumnIndex != DV_SEARCH_NO_MATCH);
    setType(sampleTable->column(_saveColumnIndex)->type());
}

DvColumnNameExp::~DvColumnNameExp()
{
    releaseConverted();
    DvRef::unrefIf(_checkedType);
    DvRef::unrefIf(_convertFrom);
}

void DvColumnNameExp::releaseConverted()
{
    if (_converted) _type->freeData(_buf);
    _converted = false;
}

void* DvColumnNameExp::evaluateInternal(DvEvalState* state)
{
    FATAL_ASSERT(_saveColumnIndex != DV_SEARCH_NO_MATCH);
    DvTable* table = state->readTable();
    // The range test guards column(), since this table may have fewer columns than the one
    // searched before. A saved position 2 is kept while column 2 bears the name; otherwise the
    // name is searched again.
    bool cached = _saveColumnIndex < table->nColumns() && table->column(_saveColumnIndex)->name() == _name;
    if (!cached) {
        _saveColumnIndex = table->findColumnIndex(_name, table->getColumnLookupDirection());
        FATAL_ASSERT(_saveColumnIndex != DV_SEARCH_NO_MATCH);
    }
    DvColumn* column = table->column(_saveColumnIndex);
    // A growable storage would append a cell for the row just past its end.
    FATAL_ASSERT(state->_rowIndex < column->nItems());
    const void* cell = column->datap(state->_rowIndex);
    // This must come before replaceType() below, because the data is freed through the type that
    // converted it.
    releaseConverted();
    DvDataType* columnType = column->type();
    // Type objects are compared by address first, so rows of an already accepted column skip the
    // class and size tests.
    if (columnType != _type && (!cached || columnType != _checkedType)) {
        if (!columnType->isSameType(_type) || columnType->size() != _cellSize)
            return convert(columnType, cell);
        if (cached) {
            // The declared type stays while the column holds cells of its
            // class; held, so that its address cannot come back as another
            // type.
            columnType->ref();
            DvRef::unrefIf(_checkedType);
            _checkedType = columnType;
        } else {
            // Read the cells with the column's very type object (its key
            // table, its element count).
            replaceType(columnType);
        }
    }
    copyCellToBuffer(cell);
    return _buf;
}

void* DvColumnNameExp::convert(DvDataType* columnType, const void* cell)
{
    // The converter is looked up, and a missing one reported, when the column type changes rather
    // than on every row.
    if (columnType != _convertFrom) {
        columnType->ref();
        DvRef::unrefIf(_convertFrom);
        _convertFrom = columnType;
        _convert = _type->convertFunc(columnType, false);
        if (_convert == nullptr)
            dvReportErrorPrintf("Column %s: %s (%s cells where %s was expected)", _name.getString(),
                                dvErrorString(DVE_INCOMPATIBLE_TYPE), columnType->typeName(),
                                _type->typeName());
    }
    if (_convert == nullptr) {
        // The null is copied without being owned, so _converted stays false and freeData() is not
        // run on it.
        copyCellToBuffer(_type->nullOrZerop());
        return _buf;
    }
    (_type->*_convert)(cell, _buf, columnType);
    _converted = _type->ownsCellData();
    return _buf;
}
