/*
 * Stores cells in one block with spare room: appending raises _nItems, and makeRoom enlarges the
 * block through reserve when the room runs out. Enlarging moves the block, so cell addresses last
 * only until then, and each path that adds or moves cells drops the cached extremes. Conversion to
 * an array storage goes through createArray, which gives the block away or copies it.
 */
#include "lib/dv/columns/DvDataColumnStorage.h"

#include <cstdlib>
#include <cstring>

#include "lib/dv/misc/DvLargeBlock.h"

DV_BASE_SOURCE(DvDataColumnStorage, DvColumnStorage, "DataColumnStorage")

DvDataColumnStorage::DvDataColumnStorage(DvDataType* type, unsigned capacity)
    : DvColumnStorage(type), _nItems(0), _capacity(capacity ? capacity : 100),
      _cellSize(type->size()), _cells(nullptr)
{
    _cells = static_cast<char*>(dvAllocLargeBlock(size_t(_capacity) * _cellSize));
    FATAL_ASSERT(_cells != nullptr);
}

DvDataColumnStorage::~DvDataColumnStorage()
{
    // The block is null once createArray has handed it over; its cells then belong to the
    // receiver.
    if (_cells != nullptr) _type->releaseValues(_cells, _nItems);
    std::free(_cells);
}

void* DvDataColumnStorage::datap(unsigned index)
{
    if (index < _nItems) return _cells + size_t(index) * _cellSize;
    FATAL_ASSERT(index == _nItems);
    return append();
}

void DvDataColumnStorage::makeRoom(unsigned n)
{
    // Worked out in 64 bits so that doubling cannot wrap. From a capacity of 100, a need of 101
    // gives 200 and a need of 500 gives 501.
    unsigned long long room = 2ull * _capacity;
    if (room < n) room = n + 1ull;
    if (room > 0xFFFFFFFFull) room = 0xFFFFFFFFull;
    FATAL_ASSERT(room >= n);
    Boolean made = reserve(static_cast<unsigned>(room));
    FATAL_ASSERT(made);
}

void DvDataColumnStorage::grow(unsigned n)
{
    if (n <= _nItems) return;
    if (_capacity < n) makeRoom(n);
    // New cells start all zero: releasing them finds nothing.
    std::memset(_cells + size_t(_nItems) * _cellSize, 0, size_t(n - _nItems) * _cellSize);
    _nItems = n;
    _cache.clear();
}

void* DvDataColumnStorage::appendCells(unsigned n)
{
    unsigned first = _nItems;
    FATAL_ASSERT(n <= 0xFFFFFFFFu - first);
    grow(first + n);
    return _cells + size_t(first) * _cellSize;
}

void* DvDataColumnStorage::appendUnfilledCells(unsigned n)
{
    unsigned first = _nItems;
    FATAL_ASSERT(n <= 0xFFFFFFFFu - first);
    if (_capacity < first + n) makeRoom(first + n);
    // The cells count from here on, so the destructor would pass them to releaseValues even if
    // unwritten.
    _nItems = first + n;
    _cache.clear();
    return _cells + size_t(first) * _cellSize;
}

Boolean DvDataColumnStorage::reserve(unsigned capacity)
{
    if (capacity <= _capacity) return true;
    // A new block rather than realloc, which would give up the alignment
    // that huge pages need.
    char* cells = static_cast<char*>(dvAllocLargeBlock(size_t(capacity) * _cellSize));
    if (cells == nullptr) return false;
    // A bytewise move: what the cells hold passes to the new block, so the old one is freed
    // without releaseValues.
    if (_cells != nullptr) std::memcpy(cells, _cells, size_t(_nItems) * _cellSize);
    std::free(_cells);
    _cells = cells;
    _capacity = capacity;
    _cache.clear();  // the cells moved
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
    size_t bytes = size_t(_nItems) * _cellSize;
    if (getRefCount() == 1) {
        // Only the converting holder holds us: hand the array over.
        char* cells = _cells;
        if (_capacity > _nItems) {
            char* shrunk = static_cast<char*>(std::realloc(cells, bytes ? bytes : 1));
            // A failed shrink leaves the old block valid, and it is handed over with its spare
            // room.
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
    // Other holders still use this storage, so it keeps its cells and the caller gets copies made
    // by the type.
    _type->copyValues(_cells, copy, _nItems);
    return copy;
}
