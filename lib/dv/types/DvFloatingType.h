// The float and double cell types share everything but their cell: one
// template serves both. Nulls are the all-ones bit pattern, tested and
// copied by bits; NaN orders after every number, so sorting, searching
// and grouping agree on it.
#ifndef LIB_DV_TYPES_DVFLOATINGTYPE_H
#define LIB_DV_TYPES_DVFLOATINGTYPE_H

#include "lib/dv/types/DvNumberType.h"

//! Floating cell type of C type T (float or double).
template <typename T>
class DvFloatingType : public DvNumberType {
public:
    ~DvFloatingType() override;

    dvSize size() const override { return sizeof(T); }
    dvSize alignTo() const override { return sizeof(T); }
    void copyValue(const void* source, void* target) const override;
    void zeroValue(void* cell) const override;
    Boolean isntZero(const void* cell) const override;
    Boolean hasNull() const override { return true; }
    Boolean isNull(const void* cell) const override;
    void setNull(void* cell) const override;
    const void* nullp() const override;
    Boolean isOverflow(const void* cell) const override;
    Boolean supportsIntValue() const override { return true; }
    int intValue(const void* cell) const override;
    Boolean supportsDoubleValue() const override { return true; }
    Boolean prefersDoubleValue() const override { return true; }
    double doubleValue(const void* cell) const override;
    Boolean supportsStringValue() const override { return true; }
    const char* stringValue(const void* cell, StringValueFlag flag,
                            const char* format) const override;
    Boolean supportsSetFromInt() const override { return true; }
    dvError setFromInt(void* cell, int v) const override;
    Boolean supportsSetFromDouble() const override { return true; }
    //! Stores v; a float clamps values beyond its range to infinity, which
    //! isOverflow then reports.
    dvError setFromDouble(void* cell, double v) const override;
    Boolean supportsSetFromString() const override { return true; }
    dvError setFromString(void* cell, const char* text, char backslashFlag) const override;

    uniFunc negateFunc() const override;
    binFunc addFunc() const override;
    binFunc subtractFunc() const override;
    binFunc multiplyFunc() const override;
    binFunc divideFunc() const override;
    div0Func divide0Func() const override;
    binFunc divideByIntFunc() const override;
    dvCompareFunc compareFunc(dvCompareType type, dvCompareNullsType nulls) const override;
    //! Any source with a double value; lossless: integers, and floats for
    //! a double.
    convFunc convertFunc(const DvDataType* sourceType, char losslessOnly) const override;
    _lookupFunc lookupFunc() const override;
    _linearInterpFunc linearInterpFunc() const override;

    void negate(const void* a, void* r) const;                    //!< -a
    void add(const void* a, const void* b, void* r) const;        //!< a + b
    void subtract(const void* a, const void* b, void* r) const;   //!< a - b
    void multiply(const void* a, const void* b, void* r) const;   //!< a * b
    void divide(const void* a, const void* b, void* r) const;     //!< a / b
    void divide0(const void* a, const void* b, void* r, const void* z) const;  //!< a / b or z
    void divideByInt(const void* a, const void* p2, void* r) const;            //!< a / integer
    //! result = source converted to T.
    void convert(const void* source, void* result, const DvDataType* sourceType) const;
    //! Interval of value among n ascending points.
    dvCount lookup(const void* value, const void* const* points, dvCount n,
                   double* fraction) const;
    //! Interpolation between listed cells at a lookup result.
    void linearInterp(const void** values, dvCount listLen, dvCount index, double fraction,
                      void* result, char holdLow, char holdHigh) const;

    static int compareValues(const void* a, const void* b);          //!< nulls give the null
    static int compareValuesNullsLT(const void* a, const void* b);   //!< nulls lowest
    static int compareValuesNullsZero(const void* a, const void* b); //!< nulls as zero

protected:
    DvFloatingType() {}
};

extern template class DvFloatingType<float>;
extern template class DvFloatingType<double>;

#endif
