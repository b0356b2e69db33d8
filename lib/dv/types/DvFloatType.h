// 32-bit IEEE float cells; null is all 32 bits set.
#ifndef LIB_DV_TYPES_DVFLOATTYPE_H
#define LIB_DV_TYPES_DVFLOATTYPE_H

#include "lib/dv/types/DvFloatingType.h"

//! Float cell type.
class DvFloatType : public DvFloatingType<float> {
    DV_BASE_HEADER(DvFloatType)

public:
    DvFloatType() {}
    ~DvFloatType() override;

    //! The null: all bits set.
    static float nullValue();
    //! True when the cell holds the null bit pattern.
    static Boolean isNullFloat(const void* cell);
};

#endif
