// Pointer cells that hold one reference on a library object; freeData
// gives it back. Whoever stores a pointer takes the reference.
#ifndef LIB_DV_TYPES_DVREFPTRTYPE_H
#define LIB_DV_TYPES_DVREFPTRTYPE_H

#include "lib/dv/types/DvPtrType.h"

//! Referencing pointer cell type.
class DvRefPtrType : public DvPtrType {
    DV_BASE_HEADER(DvRefPtrType)

public:
    DvRefPtrType() {}
    ~DvRefPtrType() override;

    //! Releases the referenced object (nothing for null) and clears the cell.
    void freeData(void* cell) const override;
};

#endif
