// The protocol every cell type implements. Cells are raw memory; the type
// knows how to copy, clear, test, print, parse, convert and combine them.
// Per-row operations are fetched once as member pointers and then called
// without further dispatch.
#ifndef LIB_DV_TYPES_DVDATATYPE_H
#define LIB_DV_TYPES_DVDATATYPE_H

#include "lib/dv/misc/DvBase.h"

//! The text form asked of stringValue.
enum StringValueFlag {
    DV_STRING_PRECISE = 0,
    DV_STRING_READABLE = 1,
    DV_STRING_COMPACT = 2,
    DV_STRING_PLAIN = 3,
    DV_STRING_FORMAT = 4
};

//! The kind of compare function asked for.
enum dvCompareType {
    DV_COMPARE_ORDER = 0,
    DV_COMPARE_EQUAL = 1,
    DV_COMPARE_IDENTICAL = 2
};

//! How a compare function treats nulls.
enum dvCompareNullsType {
    DV_NULLS_NULL = 0,
    DV_NULLS_LOWEST = 1,
    DV_NULLS_ZERO = 2
};

//! Sort direction.
enum dvSortOrder {
    DV_ASCENDING = 0,
    DV_DESCENDING = 1
};

//! Orders (or tests for equality) two cells of one type.
typedef int (*dvCompareFunc)(const void* a, const void* b);

//! Abstract cell type.
class DvDataType : public DvBase {
    DV_BASE_HEADER(DvDataType)

public:
    //! result = op(operand)
    typedef void (DvDataType::*uniFunc)(const void* operand, void* result) const;
    //! result = a op b
    typedef void (DvDataType::*binFunc)(const void* a, const void* b, void* result) const;
    //! result = a op b, or a copy of zeroResult when b is zero
    typedef void (DvDataType::*div0Func)(const void* a, const void* b, void* result,
                                         const void* zeroResult) const;
    //! result = source (of sourceType) converted to this type
    typedef void (DvDataType::*convFunc)(const void* source, void* result,
                                         const DvDataType* sourceType) const;
    //! interval of value among n ascending point cells
    typedef dvCount (DvDataType::*_lookupFunc)(const void* value, const void* const* points,
                                               dvCount n, double* fraction) const;
    //! value interpolated between listed cells
    typedef void (DvDataType::*_linearInterpFunc)(const void** values, dvCount n,
                                                  dvCount index, double fraction,
                                                  void* result, char holdLow,
                                                  char holdHigh) const;

    //! Size of the shared zero cell.
    static constexpr dvSize MAX_SIZE = 8;

    ~DvDataType() override;

    //! Bytes per cell.
    virtual dvSize size() const = 0;
    //! Alignment of a cell in bytes.
    virtual dvSize alignTo() const;
    //! Address of cell i of an array.
    virtual void* index(void* cells, dvCount i) const;
    //! Copies one cell into a raw target: texts and references are shared
    //! with a reference taken, element arrays duplicated. Moving cells
    //! (swaps, shifts) is a byte copy instead.
    virtual void copyValue(const void* source, void* target) const;
    //! Copies n cells the same way.
    virtual void copyValues(const void* source, void* target, dvCount n) const;
    //! Stores the all-zero cell.
    virtual void zeroValue(void* cell) const;
    //! Stores a usable zero (an owned empty text, grey for colours).
    virtual void safeZeroValue(void* cell) const;
    //! A shared all-zero cell.
    virtual const void* zerop() const;
    //! A shared usable zero cell.
    virtual const void* safeZerop() const;
    //! True for a non-zero cell.
    virtual Boolean isntZero(const void* cell) const = 0;
    //! True when cells can hold a null.
    virtual Boolean hasNull() const;
    //! True for the null; false always for types without one.
    virtual Boolean isNull(const void* cell) const;
    //! Stores the null (only types with a null).
    virtual void setNull(void* cell) const;
    //! A shared null cell (only types with a null).
    virtual const void* nullp() const;
    //! The cell standing for a missing value: the shared null, or the
    //! shared zero for types without a null (an empty vector, no pointer).
    const void* nullOrZerop() const { return hasNull() ? nullp() : zerop(); }
    //! True for a non-finite, non-null floating value.
    virtual Boolean isOverflow(const void* cell) const;

    virtual Boolean supportsIntValue() const;     //!< intValue works
    virtual Boolean prefersIntValue() const;      //!< ints are the natural form
    virtual int intValue(const void* cell) const; //!< the cell as an integer
    virtual Boolean supportsDoubleValue() const;  //!< doubleValue works
    virtual Boolean prefersDoubleValue() const;   //!< doubles are the natural form
    virtual double doubleValue(const void* cell) const;  //!< the cell as a double
    virtual Boolean supportsStringValue() const;  //!< stringValue works
    virtual Boolean prefersStringValue() const;   //!< text is the natural form
    //! Text form; lives in a class buffer or the cell until the next call.
    virtual const char* stringValue(const void* cell, StringValueFlag flag,
                                    const char* format) const;
    virtual Boolean supportsSetFromInt() const;   //!< setFromInt works
    //! Stores an integer.
    virtual dvError setFromInt(void* cell, int v) const;
    virtual Boolean supportsSetFromDouble() const;  //!< setFromDouble works
    //! Stores a double.
    virtual dvError setFromDouble(void* cell, double v) const;
    virtual Boolean supportsSetFromString() const;  //!< setFromString works
    //! Parses a text (escapes decoded when backslashFlag is set).
    virtual dvError setFromString(void* cell, const char* text, char backslashFlag) const;
    //! Reads one separated field at cursor and leaves cursor at its end.
    virtual dvError readFromString(void* cell, char*& cursor, char separator,
                                   char backslashFlag) const;

    virtual uniFunc negateFunc() const;      //!< -a
    virtual binFunc addFunc() const;         //!< a + b
    virtual binFunc subtractFunc() const;    //!< a - b
    virtual binFunc multiplyFunc() const;    //!< a * b
    virtual binFunc divideFunc() const;      //!< a / b, reports division by zero
    virtual div0Func divide0Func() const;    //!< a / b or the zero result
    virtual binFunc divideByIntFunc() const; //!< a / integer b
    virtual binFunc modulusFunc() const;     //!< a % b, reports division by zero
    virtual div0Func modulus0Func() const;   //!< a % b or the zero result
    virtual uniFunc bitNotFunc() const;      //!< ~a
    virtual binFunc bitAndFunc() const;      //!< a & b
    virtual binFunc bitOrFunc() const;       //!< a | b
    virtual binFunc bitXorFunc() const;      //!< a ^ b
    //! A compare function of the given kind, or null.
    virtual dvCompareFunc compareFunc(dvCompareType type, dvCompareNullsType nulls) const;
    //! A converter from sourceType, or null.
    virtual convFunc convertFunc(const DvDataType* sourceType, char losslessOnly) const;
    //! Releases what the cell owns and leaves it all zero (a second call
    //! finds nothing); the default owns nothing.
    virtual void freeData(void* cell) const;
    //! True when cells hold memory or references that freeData releases.
    virtual Boolean ownsCellData() const;
    //! freeData on n cells of an array (nothing for types that own nothing).
    void releaseValues(void* cells, dvCount n) const;
    //! Copies source over a target that already holds a value, releasing
    //! that value afterwards (so source may be target's own value).
    void replaceValue(const void* source, void* target) const;
    //! The lookup operation, or null.
    virtual _lookupFunc lookupFunc() const;
    //! The linear interpolation operation, or null.
    virtual _linearInterpFunc linearInterpFunc() const;

    //! True when the character at end is escaped by an odd backslash run.
    static Boolean validBackslashes(const char* start, const char* end);

protected:
    DvDataType() {}
};

#endif
