#include "lib/dv/misc/DvValues.h"

#include <cstdlib>
#include <cstring>

DvValues::~DvValues()
{
    if (_value && _value != _inline) std::free(_value);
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
    _number = n;
    if (_size == 0) return;
    FATAL_ASSERT(_value);
    size_t total = size_t(_size) * n;
    if (keep) {
        if (_value == _inline) {
            if (total < sizeof _inline) return;
            void* block = std::malloc(total ? total : 1);
            FATAL_ASSERT(block != nullptr);
            std::memcpy(block, _inline, size_t(_size) * (old < n ? old : n));
            _value = block;
        } else {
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
