// Signed 32-bit integer cells; null is 0x80000000. The integer null is also
// the result of a compare that meets a null it may not order.
#ifndef LIB_DV_TYPES_DVINTTYPE_H
#define LIB_DV_TYPES_DVINTTYPE_H

#include <cstdint>

#include "lib/dv/types/DvNumberType.h"

//! Integer cell type.
class DvIntType : public DvNumberType {
    DV_BASE_HEADER(DvIntType)

public:
    DvIntType() {}
    ~DvIntType() override;

    //! The null value, 0x80000000.
    static int nullValue() { return INT32_MIN; }
    //! True when the cell holds the null.
    static Boolean isNullInt(const void* cell);

    dvSize size() const override { return 4; }
    void copyValue(const void* source, void* target) const override;
    void zeroValue(void* cell) const override;
    Boolean isntZero(const void* cell) const override;
    Boolean hasNull() const override { return true; }
    Boolean isNull(const void* cell) const override;
    void setNull(void* cell) const override;
    const void* nullp() const override;
    Boolean supportsIntValue() const override { return true; }
    Boolean prefersIntValue() const override { return true; }
    int intValue(const void* cell) const override;
    Boolean supportsDoubleValue() const override { return true; }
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
    binFunc modulusFunc() const override;
    div0Func modulus0Func() const override;
    uniFunc bitNotFunc() const override;
    binFunc bitAndFunc() const override;
    binFunc bitOrFunc() const override;
    binFunc bitXorFunc() const override;
    dvCompareFunc compareFunc(dvCompareType type, dvCompareNullsType nulls) const override;
    convFunc convertFunc(const DvDataType* sourceType, char losslessOnly) const override;
    _lookupFunc lookupFunc() const override;
    _linearInterpFunc linearInterpFunc() const override;

    void negateInt(const void* a, void* r) const;                      //!< -a
    void addInts(const void* a, const void* b, void* r) const;         //!< a + b, wrapping
    void subtractInts(const void* a, const void* b, void* r) const;    //!< a - b, wrapping
    void multiplyInts(const void* a, const void* b, void* r) const;    //!< a * b, wrapping
    void divideInts(const void* a, const void* b, void* r) const;      //!< a / b
    void divideInts0(const void* a, const void* b, void* r, const void* z) const;  //!< a / b or z
    void modulusInts(const void* a, const void* b, void* r) const;     //!< a % b
    void modulusInts0(const void* a, const void* b, void* r, const void* z) const; //!< a % b or z
    void bitNotInt(const void* a, void* r) const;                      //!< ~a
    void bitAndInts(const void* a, const void* b, void* r) const;      //!< a & b
    void bitOrInts(const void* a, const void* b, void* r) const;       //!< a | b
    void bitXorInts(const void* a, const void* b, void* r) const;      //!< a ^ b
    //! result = source converted to an integer.
    void convertToInt(const void* source, void* result, const DvDataType* sourceType) const;
    //! Interval of value among n ascending points (DV_COUNT_NONE below).
    dvCount lookup(const void* value, const void* const* points, dvCount n,
                   double* fraction) const;
    //! Interpolation between listed cells at a lookup result.
    void linearInterp(const void** values, dvCount listLen, dvCount index, double fraction,
                      void* result, char holdLow, char holdHigh) const;

    static int compareInts(const void* a, const void* b);          //!< nulls give the null
    static int compareIntsNullsLT(const void* a, const void* b);   //!< nulls lowest
    static int compareIntsNullsZero(const void* a, const void* b); //!< nulls as zero

    //! Parses a 32-bit integer as strtol would (clamped); false without a number.
    static bool parseInt(const char*& p, int32_t& value);

protected:
    static int32_t get(const void* cell);
    static void put(void* cell, int32_t v);
};

#endif
