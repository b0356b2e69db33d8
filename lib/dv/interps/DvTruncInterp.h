// Buckets: the to-value of the interval the source falls in (colour
// buckets). Below the second from-value gives the first to-value.
#ifndef LIB_DV_INTERPS_DVTRUNCINTERP_H
#define LIB_DV_INTERPS_DVTRUNCINTERP_H

#include "lib/dv/interps/DvInterp.h"

//! Bucket map.
class DvTruncInterp : public DvInterp {
    DV_BASE_HEADER(DvTruncInterp)

public:
    //! source mapped by interval of fromMap to toMap.
    DvTruncInterp(DvExp* source, DvTypedExpList* fromMap, DvTypedExpList* toMap);
    ~DvTruncInterp() override;

    void interpEvaluate(void* sourceValue, DvEvalState* state) override;

private:
    DvDataType::_lookupFunc _lookupFunc;  //!< the from-type's lookup
};

#endif
