// Truth values: integers with their own class and nothing else changed.
#ifndef LIB_DV_TYPES_DVBOOLEANTYPE_H
#define LIB_DV_TYPES_DVBOOLEANTYPE_H

#include "lib/dv/types/DvIntType.h"

//! Boolean cell type (an integer cell).
class DvBooleanType : public DvIntType {
    DV_BASE_HEADER(DvBooleanType)

public:
    DvBooleanType() {}
    ~DvBooleanType() override;
};

#endif
