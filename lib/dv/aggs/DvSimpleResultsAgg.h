// Aggregates whose running value has the source type (minimum, maximum).
#ifndef LIB_DV_AGGS_DVSIMPLERESULTSAGG_H
#define LIB_DV_AGGS_DVSIMPLERESULTSAGG_H

#include "lib/dv/aggs/DvAgg.h"
#include "lib/dv/misc/DvValues.h"

//! Aggregate with one running value of the source type per index.
class DvSimpleResultsAgg : public DvAgg {
    DV_BASE_HEADER(DvSimpleResultsAgg)

public:
    ~DvSimpleResultsAgg() override;

    void nAggs(unsigned n) override;
    unsigned nAggs() const override { return _nAggs; }

protected:
    DvSimpleResultsAgg() {}
    //! The result type is the source type; sizes the running values.
    void computeResultType() override;
    //! Running value of index.
    void* running(unsigned index) const
    {
        FATAL_ASSERT(index < _nAggs);
        unsigned n = index;
        FATAL_ASSERT(n < _values.number());
        return _values.value(n);
    }

    DvValues _values;  //!< one running value per index, held cells
};

#endif
