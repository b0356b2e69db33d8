#include "lib/dv/columns/DvDataColumnStorage.h"

#include <cstdlib>
#include <cstring>

DV_BASE_SOURCE(DvDataColumnStorage, DvColumnStorage, "DataColumnStorage")

DvDataColumnStorage::DvDataColumnStorage(DvDataType* type, unsigned capacity)
    : DvColumnStorage(type), _nItems(0), _capacity(capacity ? capacity : 100), _cells(nullptr)
{
    _cells = static_cast<char*>(std::malloc(size_t(_capacity) * type->size()));
    FATAL_ASSERT(_cells != nullptr);
}

DvDataColumnStorage::~DvDataColumnStorage()
{
    if (_cells != nullptr) _type->releaseValues(_cells, _nItems);
    std::free(_cells);
}

void* DvDataColumnStorage::datap(unsigned index)
{
    if (index < _nItems) return _cells + size_t(index) * _type->size();
    FATAL_ASSERT(index == _nItems);
    grow(_nItems + 1);
    return _cells + size_t(index) * _type->size();
}

void DvDataColumnStorage::grow(unsigned n)
{
    if (n <= _nItems) return;
    if (_capacity < n) {
        unsigned long long room = 2ull * _capacity;
        if (room < n) room = n + 1ull;
        FATAL_ASSERT(room <= 0xFFFFFFFFull);
        char* cells = static_cast<char*>(std::realloc(_cells, size_t(room) * _type->size()));
        FATAL_ASSERT(cells != nullptr);
        _cells = cells;
        _capacity = static_cast<unsigned>(room);
    }
    // New cells start all zero: releasing them finds nothing.
    size_t cell = _type->size();
    std::memset(_cells + size_t(_nItems) * cell, 0, size_t(n - _nItems) * cell);
    _nItems = n;
    _cache.clear();
}

Boolean DvDataColumnStorage::reserve(unsigned capacity)
{
    if (capacity <= _capacity) return true;
    char* cells = static_cast<char*>(std::realloc(_cells, size_t(capacity) * _type->size()));
    if (cells == nullptr) return false;
    _cells = cells;
    _capacity = capacity;
    return true;
}

const void* DvDataColumnStorage::min(dvCompareType ct)
{
    return _cache.get(ct, _cache.min, _type, [&] { return DvColumnStorage::min(ct); });
}

const void* DvDataColumnStorage::max(dvCompareType ct)
{
    return _cache.get(ct, _cache.max, _type, [&] { return DvColumnStorage::max(ct); });
}

void* DvDataColumnStorage::createArray()
{
    size_t bytes = size_t(_nItems) * _type->size();
    if (getRefCount() == 1) {
        // Only the converting holder holds us: hand the array over.
        char* cells = _cells;
        if (_capacity > _nItems) {
            char* shrunk = static_cast<char*>(std::realloc(cells, bytes ? bytes : 1));
            if (shrunk != nullptr) cells = shrunk;
        }
        _cells = nullptr;  // the cells and what they hold go with the array
        _nItems = 0;
        _capacity = 0;
        _cache.clear();
        return cells;
    }
    char* copy = static_cast<char*>(std::malloc(bytes ? bytes : 1));
    FATAL_ASSERT(copy != nullptr);
    _type->copyValues(_cells, copy, _nItems);
    return copy;
}
