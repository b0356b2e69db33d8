/*
 * Keeps the cells in one block, either taken over from the caller or newly zeroed. Asking datap
 * for the cell just past the end appends one through grow, which reallocates to exactly the count
 * asked for. Any growth may move the block, so cell addresses last only until then.
 */
#include "lib/dv/columns/DvArrayColumnStorage.h"

#include <cstdlib>
#include <cstring>

DV_BASE_SOURCE(DvArrayColumnStorage, DvColumnStorage, "ArrayColumnStorage")

DvArrayColumnStorage::DvArrayColumnStorage(DvDataType* type, unsigned n, void* cells)
    : DvColumnStorage(type), _nItems(n), _cells(static_cast<char*>(cells))
{
    if (_cells == nullptr) {
        // New cells start all zero: releasing them finds nothing.
        _cells = static_cast<char*>(std::calloc(n ? n : 1, type->size()));
        FATAL_ASSERT(_cells != nullptr);
    }
}

DvArrayColumnStorage::~DvArrayColumnStorage()
{
    // The base destructor drops the type reference after this body, so _type can still release the
    // cells.
    _type->releaseValues(_cells, _nItems);
    std::free(_cells);
}

void* DvArrayColumnStorage::datap(unsigned index)
{
    if (index < _nItems) return _cells + size_t(index) * _type->size();
    FATAL_ASSERT(index == _nItems);
    grow(_nItems + 1);
    return _cells + size_t(index) * _type->size();
}

void DvArrayColumnStorage::grow(unsigned n)
{
    if (n <= _nItems) return;
    char* cells = static_cast<char*>(std::realloc(_cells, size_t(n) * _type->size()));
    FATAL_ASSERT(cells != nullptr);
    _cells = cells;
    size_t cell = _type->size();
    std::memset(_cells + size_t(_nItems) * cell, 0, size_t(n - _nItems) * cell);
    _nItems = n;
    // The cached extremes point into the block that realloc may have moved.
    _cache.clear();
}

const void* DvArrayColumnStorage::min(dvCompareType ct)
{
    return _cache.get(ct, _cache.min, _type, [&] { return DvColumnStorage::min(ct); });
}

const void* DvArrayColumnStorage::max(dvCompareType ct)
{
    return _cache.get(ct, _cache.max, _type, [&] { return DvColumnStorage::max(ct); });
}
