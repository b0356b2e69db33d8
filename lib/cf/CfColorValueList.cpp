/*
 * Keeps pairs of a value and a colour index in a malloc'ed array, in the order they were added,
 * and doubles the array when it is full.
 */
#include "lib/cf/CfColorValueList.h"

#include <cstdlib>

#include "lib/dg/misc/RCSId.h"

RCSID("$Id: CfColorValueList.cpp,v 1.1 $");

DV_BASE_SOURCE(CfColorValueList, DvBase, "CfColorValueList")

CfColorValueList::CfColorValueList(unsigned capacity)
    : _values(nullptr), _nValues(0), _mallocedValues(capacity ? capacity : 5), _nColors(0), _maxColorIndex(0)
{
    // A capacity of 0 has become 5 by now, since doubling zero would never make room.
    _values = static_cast<Pair*>(std::malloc(sizeof(Pair) * _mallocedValues));
    FATAL_ASSERT(_values);
}

CfColorValueList::~CfColorValueList()
{
    std::free(_values);
}

void CfColorValueList::addValue(double value, unsigned colorIndex)
{
    FATAL_ASSERT(_nValues <= _mallocedValues);
    if (_nValues == _mallocedValues) {
        // Pairs are moved as raw bytes, so Pair must stay trivially copyable. Starting from 5, the
        // sixth value grows the array to 10.
        Pair* grown = static_cast<Pair*>(std::realloc(_values, sizeof(Pair) * _mallocedValues * 2));
        FATAL_ASSERT(grown);
        _values = grown;
        _mallocedValues *= 2;
    }
    _values[_nValues++] = {value, colorIndex};
    _nColors = colorIndex + 1;
    if (colorIndex > _maxColorIndex) _maxColorIndex = colorIndex;
}

void CfColorValueList::getValue(unsigned index, double& value, unsigned& colorIndex) const
{
    // Slots from _nValues up to the capacity are allocated but hold no value yet.
    FATAL_ASSERT(index < _nValues);
    value = _values[index].value;
    colorIndex = _values[index].colorIndex;
}
