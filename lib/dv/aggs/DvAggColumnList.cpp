/*
 * Stores aggregate entries in a malloc'ed array that grows five at a time, holding a reference on
 * each aggregate until destruction. Indices returned by addAgg stay valid, but entry addresses may
 * change as the array grows.
 */
#include "lib/dv/aggs/DvAggColumnList.h"

#include <cstdlib>
#include <new>

#include "lib/dv/aggs/DvAgg.h"

DvAggColumnList::DvAggColumnList(int initial)
    : _aggs(nullptr), _nAggs(0), _aggsAllocated(initial > 0 ? unsigned(initial) : 5)
{
    _aggs = static_cast<Entry*>(std::malloc(_aggsAllocated * sizeof(Entry)));
    FATAL_ASSERT(_aggs != nullptr);
}

DvAggColumnList::~DvAggColumnList()
{
    for (unsigned i = 0; i < _nAggs; i++) {
        _aggs[i].agg->unref();
        // Entries were built by placement new, so each needs an explicit destructor call before
        // the free.
        _aggs[i].~Entry();
    }
    std::free(_aggs);
}

unsigned DvAggColumnList::addAgg(DvAgg* agg, unsigned column, DvName name)
{
    FATAL_ASSERT(_nAggs <= _aggsAllocated);
    FATAL_ASSERT(agg);
    // Starting from 5 entries, the sixth call makes room for 10.
    if (_nAggs == _aggsAllocated) {
        // Entries hold only a pointer, an index and a name handle: moving
        // their bytes is safe.
        void* grown = std::realloc(static_cast<void*>(_aggs), (_aggsAllocated + 5) * sizeof(Entry));
        FATAL_ASSERT(grown != nullptr);
        _aggs = static_cast<Entry*>(grown);
        _aggsAllocated += 5;
    }
    agg->ref();
    new (&_aggs[_nAggs]) Entry{agg, column, name};
    return _nAggs++;
}
