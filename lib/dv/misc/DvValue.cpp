#include "lib/dv/misc/DvValue.h"

#include <cstdlib>

DvValue::~DvValue()
{
    if (_value && _value != _inline) std::free(_value);
}

void DvValue::setSize(unsigned n)
{
    if (_value && _capacity >= n) {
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
