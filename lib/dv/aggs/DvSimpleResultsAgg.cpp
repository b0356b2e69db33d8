#include "lib/dv/aggs/DvSimpleResultsAgg.h"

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
    // Running values hold their own texts and arrays: the buffer releases
    // them with the type they were made with.
    _values.holdCells(_sourceType);
    _resultType = _sourceType;
}
