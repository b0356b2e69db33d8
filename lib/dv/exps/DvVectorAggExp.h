// An aggregate (minimum, maximum) over the elements of a vector operand.
#ifndef LIB_DV_EXPS_DVVECTORAGGEXP_H
#define LIB_DV_EXPS_DVVECTORAGGEXP_H

#include "lib/dv/exps/DvVectorToValueExp.h"

class DvAgg;

//! Vector aggregate node; its type is the aggregate's result type.
class DvVectorAggExp : public DvVectorToValueExp {
    DV_BASE_HEADER(DvVectorAggExp)

public:
    //! Reduces child's elements with agg (held); records
    //! DVE_INCOMPATIBLE_TYPE when agg cannot take the element type.
    DvVectorAggExp(DvExp* child, DvAgg* agg);
    ~DvVectorAggExp() override;

    //! The aggregate of the value's elements; no elements give what the
    //! aggregate gives with no values (the null for minimum and maximum).
    void* evaluateInternal(DvEvalState* state) override;
    //! The aggregate.
    DvAgg* agg() const { return _agg; }

private:
    DvAgg* _agg;  //!< referenced; its running values are reused per row
};

#endif
