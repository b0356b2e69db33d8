// 64-bit IEEE double cells; null is all 64 bits set.
#ifndef LIB_DV_TYPES_DVDOUBLETYPE_H
#define LIB_DV_TYPES_DVDOUBLETYPE_H

#include "lib/dv/types/DvFloatingType.h"

//! Double cell type.
class DvDoubleType : public DvFloatingType<double> {
    DV_BASE_HEADER(DvDoubleType)

public:
    DvDoubleType() {}
    ~DvDoubleType() override;

    //! The null: all bits set.
    static double nullValue();
    //! True when the cell holds the null bit pattern.
    static Boolean isNullDouble(const void* cell);
};

#endif
