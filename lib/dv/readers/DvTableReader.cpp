/*
 * Collects column declarations and later builds an empty table from them. addColumn appends each
 * one to an array that starts inside the object and moves to the heap when it outgrows that;
 * internalCreateTable then makes one column per declaration, in the order declared, so all must be
 * added before it is called.
 */
#include "lib/dv/readers/DvTableReader.h"

#include <cstdlib>
#include <cstring>

#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/columns/DvDataColumnStorage.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvDataType.h"

DV_BASE_SOURCE(DvTableReader, DvTableOp, "TableReader")

DvTableReader::DvTableReader(unsigned nColumns)
    : _columns(_inner), _columnsAllocated(4), _nColumns(0), _inner()
{
    if (nColumns >= 5) {
        _columns = static_cast<ColumnSpec*>(std::calloc(nColumns, sizeof(ColumnSpec)));
        FATAL_ASSERT(_columns != nullptr);
        _columnsAllocated = nColumns;
    }
}

DvTableReader::~DvTableReader()
{
    for (unsigned i = 0; i < _nColumns; i++) {
        std::free(_columns[i].name);
        _columns[i].type->unref();
    }
    // The array inside the object was never allocated, so only a heap array is freed.
    if (_columns != _inner) std::free(_columns);
}

void DvTableReader::addColumn(const char* name, DvDataType* type)
{
    FATAL_ASSERT(type != nullptr);
    FATAL_ASSERT(_nColumns <= _columnsAllocated);
    // Grows by 4 when full: a reader built for 3 columns starts with room for 4, and its fifth
    // declaration moves it to a heap array of 8.
    if (_nColumns == _columnsAllocated) {
        unsigned room = _columnsAllocated + 4;
        ColumnSpec* grown;
        if (_columns == _inner) {
            grown = static_cast<ColumnSpec*>(std::malloc(room * sizeof(ColumnSpec)));
            FATAL_ASSERT(grown != nullptr);
            // Names and type references move with the bytes, so no count changes and the old
            // entries must not be released.
            std::memcpy(grown, _inner, sizeof _inner);
        } else {
            grown = static_cast<ColumnSpec*>(std::realloc(_columns, room * sizeof(ColumnSpec)));
            FATAL_ASSERT(grown != nullptr);
        }
        _columns = grown;
        _columnsAllocated = room;
        FATAL_ASSERT(_nColumns <= _columnsAllocated);
    }
    ColumnSpec& spec = _columns[_nColumns];
    spec.name = nullptr;
    if (name != nullptr) {
        spec.name = strdup(name);
        FATAL_ASSERT(spec.name != nullptr);
    }
    type->ref();
    spec.type = type;
    _nColumns++;
}

const DvTableReader::ColumnSpec& DvTableReader::getColumnSpec(unsigned i) const
{
    FATAL_ASSERT(i < _nColumns);
    return _columns[i];
}

DvTable* DvTableReader::internalCreateTable(const char* name)
{
    DvTable* table = _tableFactory(DvName(name), _nColumns);
    for (unsigned i = 0; i < _nColumns; i++) {
        DvDataColumnStorage* storage = new DvDataColumnStorage(_columns[i].type, 100);
        table->addColumn(new DvColumn(DvName(_columns[i].name), storage));
    }
    return table;
}
