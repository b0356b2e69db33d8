/*
 * Manages the allocation behind an array whose pointer lives in the caller's variable, updating
 * that variable whenever the block moves. reserve sets the count and grows the block when needed.
 */
#include "lib/dv/misc/DvGenericList.h"

#include <cstdlib>

#include "platform/base/FatalAssert.h"

DvGenericList::DvGenericList(unsigned elementSize, void** arrayVar, unsigned initial,
                             unsigned growthBase)
    : _count(initial), _elementSize(elementSize), _allocated(initial),
      _growthBase(growthBase ? growthBase : 1), _arrayVar(arrayVar)
{
    *_arrayVar = initial ? std::malloc(size_t(initial) * elementSize) : nullptr;
    FATAL_ASSERT(initial == 0 || *_arrayVar != nullptr);
}

DvGenericList::~DvGenericList()
{
    std::free(*_arrayVar);
    *_arrayVar = nullptr;
}

int DvGenericList::reserve(unsigned n)
{
    // The strict comparison keeps at least one slot spare, so n equal to _allocated already grows
    // the block.
    if (n < _allocated) {
        _count = n;
        return 0;
    }
    // Doubles in 64 bits so that it cannot wrap: a base of 10 and n of 25 give 10, 20, 40. On
    // failure the count and the old block stay as they were.
    unsigned long long room = _growthBase;
    while (room < static_cast<unsigned long long>(n) + 1) room *= 2;
    if (room > 0xFFFFFFFFull) return -1;
    void* grown = std::realloc(*_arrayVar, size_t(room) * _elementSize);
    if (grown == nullptr) return -1;
    *_arrayVar = grown;
    _allocated = static_cast<unsigned>(room);
    _count = n;
    return 0;
}
