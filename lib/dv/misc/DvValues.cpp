/*
 * Manages an array of equally sized values, inline up to eight bytes in total and on the heap
 * beyond that. While _type is set the values are cells, so they are released before their memory
 * is dropped or resized, and new ones are zeroed. The number may be set before the size: it is
 * then just recorded and used when setSize creates the buffer.
 */
#include "lib/dv/misc/DvValues.h"

#include <cstdlib>
#include <cstring>

#include "lib/dv/types/DvDataType.h"

DvValues::~DvValues()
{
    holdCells(nullptr);
    if (_value && _value != _inline) std::free(_value);
}

void DvValues::holdCells(const DvDataType* type)
{
    if (type != nullptr) const_cast<DvDataType*>(type)->ref();  // first: it may be the held one
    if (_type != nullptr) {
        // Must run while _size and _number still describe the old cells.
        _type->releaseValues(_value, _number);
        const_cast<DvDataType*>(_type)->unref();
        _type = nullptr;
    }
    if (type == nullptr) return;
    unsigned size = unsigned(type->size());
    if (_value == nullptr || size != _size) {
        if (_value && _value != _inline) std::free(_value);
        // setSize asserts that no buffer exists, so the pointer is cleared first.
        _value = nullptr;
        setSize(size);
    }
    std::memset(_value, 0, size_t(size) * _number);
    _type = type;
}

void DvValues::setSize(unsigned size)
{
    FATAL_ASSERT(!_value);
    _size = size;
    size_t total = size_t(size) * _number;
    if (total <= sizeof _inline) {
        _value = _inline;
    } else {
        _value = std::malloc(total);
        FATAL_ASSERT(_value != nullptr);
    }
}

void DvValues::setNumber(unsigned n, char keep)
{
    if (n == _number) return;
    unsigned old = _number;
    unsigned kept = keep ? (old < n ? old : n) : 0;
    // Cells that go are released before resize can discard them. Shrinking from 5 to 3 with keep
    // releases the two from index 3; without keep all five go.
    if (_type != nullptr) _type->releaseValues(static_cast<char*>(_value) + size_t(_size) * kept, old - kept);
    _number = n;
    if (_size == 0) return;
    FATAL_ASSERT(_value);
    resize(old, keep);
    // Growing from 3 to 5 with keep zeroes only values 3 and 4.
    if (_type != nullptr && n > kept) std::memset(value(kept), 0, size_t(_size) * (n - kept));
}

void DvValues::resize(unsigned old, char keep)
{
    unsigned n = _number;
    size_t total = size_t(_size) * n;
    if (keep) {
        if (_value == _inline) {
            if (total < sizeof _inline) return;
            void* block = std::malloc(total ? total : 1);
            FATAL_ASSERT(block != nullptr);
            // Copies just the values present before and after: going from one 4-byte value to
            // three copies 4 bytes into a 12-byte block.
            std::memcpy(block, _inline, size_t(_size) * (old < n ? old : n));
            _value = block;
        } else {
            // Asks for at least one byte, because realloc with size 0 may free the block and
            // return null.
            void* block = std::realloc(_value, total ? total : 1);
            FATAL_ASSERT(block != nullptr);
            _value = block;
        }
        return;
    }
    if (_value != _inline) std::free(_value);
    if (total <= sizeof _inline) {
        _value = _inline;
    } else {
        _value = std::malloc(total);
        FATAL_ASSERT(_value != nullptr);
    }
}
