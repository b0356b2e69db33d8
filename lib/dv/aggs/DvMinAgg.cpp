#include "lib/dv/aggs/DvMinAgg.h"

#include "lib/dv/misc/DvError.h"

DV_BASE_SOURCE(DvMinAgg, DvSimpleResultsAgg, "MinAgg")
DV_BASE_SOURCE(DvMaxAgg, DvSimpleResultsAgg, "MaxAgg")

DvMinAgg::~DvMinAgg() {}
DvMaxAgg::~DvMaxAgg() {}

Boolean DvExtremeAgg::transitive() const { return true; }

void DvExtremeAgg::computeResultType()
{
    FATAL_ASSERT(_sourceType);
    DvSimpleResultsAgg::computeResultType();
    _compare = _sourceType->compareFunc(_compareType, DV_NULLS_NULL);
    if (_compare == nullptr) {
        _resultType = nullptr;
        _error = DVE_INCOMPATIBLE_TYPE;
    }
}

void DvExtremeAgg::reset(unsigned index)
{
    DvAgg::reset(index);
    void* best = running(index);
    _sourceType->freeData(best);
    _sourceType->setNull(best);
}

void DvExtremeAgg::value(const void* v, unsigned index)
{
    if (_sourceType->isNull(v)) return;
    DvAgg::value(v, index);
    void* best = running(index);
    if (_sourceType->isNull(best) || _sign * _compare(v, best) > 0) _sourceType->replaceValue(v, best);
}

void DvExtremeAgg::result(void* destination, unsigned index)
{
    FATAL_ASSERT(!getError());
    _sourceType->copyValue(running(index), destination);
}
