// Linear interpolation between neighbouring to-values (continuous colour
// scales, height normalisation), optionally holding the end values.
#ifndef LIB_DV_INTERPS_DVLINEARINTERP_H
#define LIB_DV_INTERPS_DVLINEARINTERP_H

#include "lib/dv/interps/DvInterp.h"

//! Linear interpolation map.
class DvLinearInterp : public DvInterp {
    DV_BASE_HEADER(DvLinearInterp)

public:
    //! holdLow/holdHigh keep the end to-values beyond the from-values
    //! instead of extrapolating.
    DvLinearInterp(DvExp* source, DvTypedExpList* fromMap, DvTypedExpList* toMap, char holdLow,
                   char holdHigh);
    ~DvLinearInterp() override;

    void interpEvaluate(void* sourceValue, DvEvalState* state) override;

private:
    DvDataType::_lookupFunc _lookupFunc;              //!< the from-type's lookup
    DvDataType::_linearInterpFunc _linearInterpFunc;  //!< the to-type's interpolation
    char _holdLow;                                    //!< hold the first to-value below
    char _holdHigh;                                   //!< hold the last to-value above
};

#endif
