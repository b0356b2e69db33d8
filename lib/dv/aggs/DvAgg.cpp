/*
 * Holds what streaming aggregates share: the source and result types, a count per index and an
 * error code. A subclass supplies computeResultType and result, and the bulk feeds here fall back
 * on its value(). Set the source type first, then the number of indices, and reset each index
 * before feeding it.
 */
#include "lib/dv/aggs/DvAgg.h"

#include <cstdlib>

DV_BASE_SOURCE(DvAgg, DvBase, "Agg")

DvAgg::DvAgg()
    : _sourceType(nullptr), _resultType(nullptr), _nAggs(1), _counts(&_count), _count(0), _error(0)
{
}

DvAgg::~DvAgg()
{
    if (_sourceType) _sourceType->unref();
    if (_resultType) _resultType->unref();
    if (_counts != &_count) std::free(_counts);
}

Boolean DvAgg::transitive() const { return false; }

DvDataType* DvAgg::setSourceType(DvDataType* sourceType)
{
    FATAL_ASSERT(sourceType);
    // An equal type keeps the present result type and error.
    if (_sourceType && _sourceType->isSameType(sourceType)) return _resultType;
    sourceType->ref();  // before releasing the old one, which may be the same
    if (_sourceType) _sourceType->unref();
    if (_resultType) _resultType->unref();
    _sourceType = sourceType;
    _resultType = nullptr;
    _error = 0;
    computeResultType();
    // computeResultType leaves the type unreferenced, or null when it cannot aggregate the source.
    if (_resultType) _resultType->ref();
    return _resultType;
}

void DvAgg::reset(unsigned index)
{
    FATAL_ASSERT(index < _nAggs);
    _counts[index] = 0;
}

void DvAgg::value(const void*, unsigned index)
{
    FATAL_ASSERT(!getError());
    FATAL_ASSERT(index < _nAggs);
    _counts[index]++;
}

void DvAgg::values(const void* cells, const unsigned* rows, unsigned n, unsigned index)
{
    const char* base = static_cast<const char*>(cells);
    size_t size = _sourceType->size();
    for (unsigned k = 0; k < n; k++) value(base + size_t(rows[k]) * size, index);
}

void DvAgg::valuesByIndex(const void* cells, unsigned n, const unsigned* indices)
{
    const char* base = static_cast<const char*>(cells);
    size_t size = _sourceType->size();
    for (unsigned i = 0; i < n; i++) value(base + size_t(i) * size, indices[i]);
}

// False tells the caller to feed both aggregates separately.
bool DvAgg::valuesByIndexWith(DvAgg*, const void*, unsigned, const unsigned*) { return false; }

void DvAgg::nAggs(unsigned nAggs)
{
    FATAL_ASSERT(nAggs > 0);
    if (_counts != &_count) std::free(_counts);
    _nAggs = nAggs;
    if (nAggs == 1) {
        _counts = &_count;
    } else {
        // The new counts are uninitialized until reset() is called for each index.
        _counts = static_cast<unsigned*>(std::malloc(nAggs * sizeof(unsigned)));
        FATAL_ASSERT(_counts != nullptr);
    }
}
