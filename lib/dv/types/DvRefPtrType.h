// Pointer cells that hold one reference on a library object; freeData
// gives it back. Whoever stores a pointer takes the reference; copyValue
// takes one for the copy, and storages give theirs back when destroyed.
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
    //! Shares the pointer and takes a reference for the target.
    void copyValue(const void* source, void* target) const override;
    //! Copies n cells the same way (the ranges must not overlap).
    void copyValues(const void* source, void* target, dvCount n) const override;
    Boolean ownsCellData() const override { return true; }
};

#endif
