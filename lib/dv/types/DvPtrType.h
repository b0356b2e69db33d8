// Pointer cells: a plain pointer with no null, text or arithmetic.
#ifndef LIB_DV_TYPES_DVPTRTYPE_H
#define LIB_DV_TYPES_DVPTRTYPE_H

#include "lib/dv/types/DvDataType.h"

//! Pointer cell type.
class DvPtrType : public DvDataType {
    DV_BASE_HEADER(DvPtrType)

public:
    DvPtrType() {}
    ~DvPtrType() override;

    dvSize size() const override { return sizeof(void*); }
    dvSize alignTo() const override { return alignof(void*); }
    void copyValue(const void* source, void* target) const override;
    void zeroValue(void* cell) const override;
    Boolean isntZero(const void* cell) const override;

    //! The pointer a cell holds.
    static void* pointer(const void* cell);
    //! Stores a pointer in a cell.
    static void setPointer(void* cell, void* p);
};

#endif
