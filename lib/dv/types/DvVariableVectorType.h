// Vectors of any element count: the cell holds the count and a pointer to
// a malloc'ed element array that the cell owns alone: copyValue duplicates
// the array (elements copied through the element type), freeData releases
// the elements and the array.
#ifndef LIB_DV_TYPES_DVVARIABLEVECTORTYPE_H
#define LIB_DV_TYPES_DVVARIABLEVECTORTYPE_H

#include <cstdint>

#include "lib/dv/types/DvVectorType.h"

//! Variable vector cell type.
class DvVariableVectorType : public DvVectorType {
    DV_BASE_HEADER(DvVariableVectorType)

public:
    //! The cell: element count and element array.
    struct Cell {
        uint32_t nElements;  //!< elements in the array
        void* elements;      //!< malloc'ed element cells, null when none
    };

    //! Cells of elements of subType.
    explicit DvVariableVectorType(DvDataType* subType);
    ~DvVariableVectorType() override;

    dvSize size() const override { return sizeof(Cell); }
    dvSize alignTo() const override { return alignof(Cell); }
    //! Its own zero cell: the shared one is too small.
    const void* zerop() const override;
    Boolean supportsSetFromString() const override;
    //! Duplicates the element array.
    void copyValue(const void* source, void* target) const override;
    //! Duplicates n cells' arrays (the ranges must not overlap).
    void copyValues(const void* source, void* target, dvCount n) const override;
    //! Releases the elements and the array (as releaseElements).
    void freeData(void* cell) const override;
    Boolean ownsCellData() const override { return true; }
    //! Parses elements separated by the input separator (TAB when 0) into a
    //! new array; the target is raw (a held array is not released).
    dvError setFromString(void* cell, const char* text, char backslashFlag) const override;
    dvCount nElements(const void* cell) const override;
    void* data(const void* cell) const override;

    //! Releases the elements' own data and the array, and empties the cell.
    void releaseElements(void* cell) const;
};

#endif
