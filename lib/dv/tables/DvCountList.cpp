/*
 * Stores unsigned values in insertion order, duplicates included, with addCount keeping array,
 * count and mask in agreement so that inList can answer small values from the mask alone.
 */
#include "lib/dv/tables/DvCountList.h"

#include <cstdlib>

DV_BASE_SOURCE(DvCountList, DvBase, "CountList")

DvCountList::DvCountList(unsigned n)
    : _nCounts(0), _mallocedCounts(n ? n : 5), _counts(nullptr), _mask(0)
{
    _counts = static_cast<unsigned*>(std::malloc(sizeof(unsigned) * _mallocedCounts));
    FATAL_ASSERT(_counts != nullptr);
}

DvCountList::DvCountList(const unsigned* values, unsigned n) : DvCountList(n)
{
    addCounts(values, n);
}

DvCountList::~DvCountList()
{
    std::free(_counts);
}

void DvCountList::addCount(unsigned v)
{
    FATAL_ASSERT(_nCounts <= _mallocedCounts);
    // The constructor turns a requested room of 0 into 5, so there is no zero to double here.
    if (_nCounts == _mallocedCounts) {
        unsigned* grown = static_cast<unsigned*>(std::realloc(_counts, sizeof(unsigned) * _mallocedCounts * 2));
        FATAL_ASSERT(grown != nullptr);
        _counts = grown;
        _mallocedCounts *= 2;
    }
    _counts[_nCounts++] = v;
    // Shifting a 32-bit value by 32 or more is undefined; larger values are left to inList's scan.
    if (v < 32) _mask |= uint32_t(1) << v;
}

void DvCountList::addCounts(const unsigned* counts, unsigned n)
{
    FATAL_ASSERT(counts);
    for (unsigned i = 0; i < n; i++) addCount(counts[i]);
}

Boolean DvCountList::inList(unsigned v) const
{
    if (v < 32) return (_mask >> v) & 1;
    for (unsigned i = 0; i < _nCounts; i++)
        if (_counts[i] == v) return true;
    return false;
}
