/*
 * Keeps an ordered array of column pointers, each holding one reference from addColumn until the
 * destructor. Room for four lies in the object itself; a larger array is malloc'ed and gains four
 * places whenever it fills. Lookups scan the array in order and compare names or column addresses.
 */
#include "lib/dv/columns/DvColumnListBase.h"

#include <cstdlib>
#include <cstring>

#include "lib/dv/tables/DvTable.h"

void DvColumnListBase::init(unsigned n)
{
    _nColumns = 0;
    if (n < 5) {
        _columns = _inline;
        _columnsAllocated = 4;
    } else {
        _columns = static_cast<DvColumn**>(std::malloc(sizeof(DvColumn*) * n));
        FATAL_ASSERT(_columns != nullptr);
        _columnsAllocated = n;
    }
}

DvColumnListBase::DvColumnListBase(unsigned n)
{
    init(n);
}

DvColumnListBase::DvColumnListBase(const DvTable* table, const unsigned* indices, unsigned nIndices)
{
    FATAL_ASSERT(nIndices <= table->nColumns());
    init(nIndices);
    for (unsigned i = 0; i < nIndices; i++) addColumn(table->column(indices[i]));
}

DvColumnListBase::~DvColumnListBase()
{
    for (unsigned i = 0; i < _nColumns; i++) _columns[i]->unref();
    if (_columns != _inline) std::free(_columns);
}

unsigned DvColumnListBase::addColumn(DvColumn* column)
{
    FATAL_ASSERT(column);
    FATAL_ASSERT(_nColumns <= _columnsAllocated);
    if (_nColumns == _columnsAllocated) {
        unsigned room = _columnsAllocated + 4;
        DvColumn** grown;
        if (_columns == _inline) {
            grown = static_cast<DvColumn**>(std::malloc(sizeof(DvColumn*) * room));
            FATAL_ASSERT(grown != nullptr);
            // The inline array is part of the object and cannot be passed to realloc, so the first
            // move off it copies by hand: a fifth column takes four pointers into a block of
            // eight.
            std::memcpy(grown, _inline, sizeof _inline);
        } else {
            grown = static_cast<DvColumn**>(std::realloc(_columns, sizeof(DvColumn*) * room));
            FATAL_ASSERT(grown != nullptr);
        }
        _columns = grown;
        _columnsAllocated = room;
    }
    // A column added twice takes two references, matched by one unref per entry in the destructor.
    column->ref();
    _columns[_nColumns] = column;
    return _nColumns++;
}

unsigned DvColumnListBase::findColumnIndex(DvName name, char forward) const
{
    if (forward) {
        for (unsigned i = 0; i < _nColumns; i++)
            if (_columns[i]->name() == name) return i;
    } else {
        // The test comes before the decrement, so i runs from _nColumns - 1 down to 0 and an empty
        // list never enters the body.
        for (unsigned i = _nColumns; i-- > 0;)
            if (_columns[i]->name() == name) return i;
    }
    return DV_SEARCH_NO_MATCH;
}

DvColumn* DvColumnListBase::findColumn(DvName name, char forward) const
{
    unsigned i = findColumnIndex(name, forward);
    return i == DV_SEARCH_NO_MATCH ? nullptr : _columns[i];
}

unsigned DvColumnListBase::findColumnIndex(const DvColumn* column) const
{
    for (unsigned i = 0; i < _nColumns; i++)
        if (_columns[i] == column) return i;
    return DV_SEARCH_NO_MATCH;
}
