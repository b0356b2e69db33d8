#include "lib/dv/columns/DvArrayColumnStorage.h"

#include <cstdlib>

DV_BASE_SOURCE(DvArrayColumnStorage, DvColumnStorage, "ArrayColumnStorage")

DvArrayColumnStorage::DvArrayColumnStorage(DvDataType* type, unsigned n, void* cells)
    : DvColumnStorage(type), _nItems(n), _cells(static_cast<char*>(cells))
{
    if (_cells == nullptr) {
        _cells = static_cast<char*>(std::malloc(n ? size_t(n) * type->size() : 1));
        FATAL_ASSERT(_cells != nullptr);
    }
}

DvArrayColumnStorage::~DvArrayColumnStorage()
{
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
    _nItems = n;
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
