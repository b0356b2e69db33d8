// Vectors of a fixed element count stored in the cell itself.
#ifndef LIB_DV_TYPES_DVFIXEDVECTORTYPE_H
#define LIB_DV_TYPES_DVFIXEDVECTORTYPE_H

#include "lib/dv/misc/DvValue.h"
#include "lib/dv/types/DvVectorType.h"

//! Fixed vector cell type.
class DvFixedVectorType : public DvVectorType {
    DV_BASE_HEADER(DvFixedVectorType)

public:
    //! Cells of n elements of subType.
    DvFixedVectorType(DvDataType* subType, unsigned n);
    ~DvFixedVectorType() override;

    dvSize size() const override { return _size; }
    Boolean isSameType(const DvBase* other) const override;
    const void* zerop() const override;
    //! When the elements have one.
    Boolean hasNull() const override { return _subType->hasNull(); }
    Boolean isNull(const void* cell) const override;
    void setNull(void* cell) const override;
    //! A cell of null elements, made on first use.
    const void* nullp() const override;
    Boolean supportsSetFromString() const override;
    dvError setFromString(void* cell, const char* text, char backslashFlag) const override;
    //! Reads the elements of one field (or one field each when the element
    //! and field separators agree).
    dvError readFromString(void* cell, char*& cursor, char fieldSeparator,
                           char backslashFlag) const override;
    convFunc convertFunc(const DvDataType* sourceType, char losslessOnly) const override;
    void freeData(void* cell) const override;
    //! Copies element by element when the elements own data.
    void copyValue(const void* source, void* target) const override;
    //! Copies n cells the same way.
    void copyValues(const void* source, void* target, dvCount n) const override;
    Boolean ownsCellData() const override { return _subType->ownsCellData(); }
    _linearInterpFunc linearInterpFunc() const override;
    //! Element-wise arithmetic, where the element type has the operation.
    uniFunc negateFunc() const override;
    binFunc addFunc() const override;
    binFunc subtractFunc() const override;
    binFunc multiplyFunc() const override;
    binFunc divideFunc() const override;
    div0Func divide0Func() const override;
    binFunc divideByIntFunc() const override;
    binFunc modulusFunc() const override;
    div0Func modulus0Func() const override;
    uniFunc bitNotFunc() const override;
    binFunc bitAndFunc() const override;
    binFunc bitOrFunc() const override;
    binFunc bitXorFunc() const override;
    dvCount nElements(const void*) const override { return _nElements; }
    void* data(const void* cell) const override { return const_cast<void*>(cell); }

    //! Element-wise conversion from a fixed vector of the same count.
    void convertFixedVectors(const void* source, void* result, const DvDataType* sourceType) const;
    //! Every element from one source value.
    void convertConstToFixedVector(const void* source, void* result, const DvDataType* sourceType) const;
    //! Element-wise interpolation; the caller's list is advanced and restored.
    void linearInterp(const void** values, dvCount listLen, dvCount index, double fraction,
                      void* result, char holdLow, char holdHigh) const;

protected:
    unsigned _nElements;       //!< elements per cell
    dvSize _size;              //!< bytes per cell
    mutable DvValue _zero;     //!< the zero cell, filled on first use
    mutable bool _zeroFilled;  //!< whether _zero is filled
    mutable DvValue _null;     //!< the null cell, filled on first use (its own data)
    mutable bool _nullFilled;  //!< whether _null is filled
};

#endif
