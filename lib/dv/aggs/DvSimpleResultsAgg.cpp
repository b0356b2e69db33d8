#include "lib/dv/aggs/DvSimpleResultsAgg.h"

#include <new>

DV_BASE_SOURCE(DvSimpleResultsAgg, DvAgg, "SimpleResultsAgg")

DvSimpleResultsAgg::~DvSimpleResultsAgg() {}

void DvSimpleResultsAgg::nAggs(unsigned n)
{
    DvAgg::nAggs(n);
    _values.setNumber(n, false);
}

void DvSimpleResultsAgg::computeResultType()
{
    FATAL_ASSERT(_sourceType);
    unsigned size = unsigned(_sourceType->size());
    if (_values.size() != size) {
        // A buffer is sized once: a new source type of another size needs
        // a fresh one.
        _values.~DvValues();
        new (&_values) DvValues;
        _values.setNumber(_nAggs, false);
        _values.setSize(size);
    }
    _resultType = _sourceType;
}
