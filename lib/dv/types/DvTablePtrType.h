// Cells pointing to tables on which they hold a reference (a hierarchy's
// child-table column).
#ifndef LIB_DV_TYPES_DVTABLEPTRTYPE_H
#define LIB_DV_TYPES_DVTABLEPTRTYPE_H

#include "lib/dv/types/DvRefPtrType.h"

//! Table pointer cell type.
class DvTablePtrType : public DvRefPtrType {
    DV_BASE_HEADER(DvTablePtrType)

public:
    DvTablePtrType() {}
    ~DvTablePtrType() override;
};

#endif
