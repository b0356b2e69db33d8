// 32-bit IEEE float cells; null is all 32 bits set.
#ifndef LIB_DV_TYPES_DVFLOATTYPE_H
#define LIB_DV_TYPES_DVFLOATTYPE_H

#include "lib/dv/types/DvNumberType.h"

//! Float cell type.
class DvFloatType : public DvNumberType {
    DV_BASE_HEADER(DvFloatType)

public:
    DvFloatType() {}
    ~DvFloatType() override;

    //! The null: all bits set.
    static float nullValue();
    //! True when the cell holds the null bit pattern.
    static Boolean isNullFloat(const void* cell);

    dvSize size() const override { return 4; }
    void copyValue(const void* source, void* target) const override;
    void zeroValue(void* cell) const override;
    Boolean isntZero(const void* cell) const override;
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
    convFunc convertFunc(const DvDataType* sourceType, char losslessOnly) const override;
    _lookupFunc lookupFunc() const override;
    _linearInterpFunc linearInterpFunc() const override;

    void negateFloat(const void* a, void* r) const;                    //!< -a
    void addFloats(const void* a, const void* b, void* r) const;       //!< a + b
    void subtractFloats(const void* a, const void* b, void* r) const;  //!< a - b
    void multiplyFloats(const void* a, const void* b, void* r) const;  //!< a * b
    void divideFloats(const void* a, const void* b, void* r) const;    //!< a / b
    void divideFloats0(const void* a, const void* b, void* r, const void* z) const;  //!< a / b or z
    void divideFloatByInt(const void* a, const void* p2, void* r) const;  //!< a / integer
    //! result = source converted to a float.
    void convertToFloat(const void* source, void* result, const DvDataType* sourceType) const;
    //! Interval of value among n ascending points.
    dvCount lookup(const void* value, const void* const* points, dvCount n,
                   double* fraction) const;
    //! Interpolation between listed cells at a lookup result.
    void linearInterp(const void** values, dvCount listLen, dvCount index, double fraction,
                      void* result, char holdLow, char holdHigh) const;

    static int compareFloats(const void* a, const void* b);          //!< nulls give the null
    static int compareFloatsNullsLT(const void* a, const void* b);   //!< nulls lowest
    static int compareFloatsNullsZero(const void* a, const void* b); //!< nulls as zero
};

#endif
