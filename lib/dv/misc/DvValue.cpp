/*
 * Manages one buffer that is either raw bytes or a typed cell, with _type telling which. Small
 * sizes stay inside the object and larger ones go to the heap.
 */
#include "lib/dv/misc/DvValue.h"

#include <cstdlib>
#include <cstring>

#include "lib/dv/types/DvDataType.h"

DvValue::~DvValue()
{
    holdCell(nullptr);
    if (_value && _value != _inline) std::free(_value);
}

void DvValue::holdCell(const DvDataType* type)
{
    if (_type != nullptr) {
        releaseCell();
        const_cast<DvDataType*>(_type)->unref();
        _type = nullptr;
    }
    if (type == nullptr) return;
    setSize(unsigned(type->size()));
    std::memset(_value, 0, type->size());
    const_cast<DvDataType*>(type)->ref();
    _type = type;
}

void DvValue::releaseCell()
{
    if (_type != nullptr) _type->freeData(_value);
}

void DvValue::setSize(unsigned n)
{
    // Drops the held cell before its bytes are reused; holdCell(nullptr) returns before its own
    // setSize call, so this does not recurse.
    if (_type != nullptr) holdCell(nullptr);
    if (_value && _capacity >= n) {
        // After a 100-byte block is reused for 40 bytes, a request for 60 allocates anew.
        if (_value != _inline) _capacity = n;  // an allocated block records n
        return;
    }
    if (_value && _value != _inline) std::free(_value);
    if (n <= sizeof _inline) {
        _value = _inline;
        _capacity = sizeof _inline;
    } else {
        _value = std::malloc(n);
        FATAL_ASSERT(_value != nullptr);
        _capacity = n;
    }
}
