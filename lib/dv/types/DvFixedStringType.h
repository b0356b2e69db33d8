// Text kept inside a cell of fixed width, as the binary data file stores
// it. The null is "?" followed by blanks to the width, with no terminator.
#ifndef LIB_DV_TYPES_DVFIXEDSTRINGTYPE_H
#define LIB_DV_TYPES_DVFIXEDSTRINGTYPE_H

#include "lib/dv/types/DvDataType.h"

//! Fixed-width string cell type.
class DvFixedStringType : public DvDataType {
    DV_BASE_HEADER(DvFixedStringType)

public:
    //! Cells of strsize bytes (at least 1).
    explicit DvFixedStringType(dvSize strsize);
    ~DvFixedStringType() override;

    //! True when cell is "?" followed by blanks up to length.
    static Boolean isNullFixedString(const void* cell, dvSize length);

    dvSize size() const override { return _fixedsize; }
    const void* safeZerop() const override { return _zero; }
    Boolean isntZero(const void* cell) const override;
    Boolean isNull(const void* cell) const override;
    void setNull(void* cell) const override;
    Boolean supportsStringValue() const override { return true; }
    Boolean prefersStringValue() const override { return true; }
    const char* stringValue(const void* cell, StringValueFlag flag,
                            const char* format) const override;
    Boolean supportsSetFromString() const override { return true; }
    //! Copies text into the cell; DVE_TOO_MUCH_DATA when it does not fit.
    dvError setFromString(void* cell, const char* text, char backslashFlag) const override;
    dvCompareFunc compareFunc(dvCompareType type, dvCompareNullsType nulls) const override;

    static int compareFixedStrings(const void* a, const void* b);             //!< collating order
    static int compareFixedStringsNullsLT(const void* a, const void* b);      //!< nulls lowest
    static int equalCompareFixedStrings(const void* a, const void* b);        //!< equality only
    static int equalCompareFixedStringsNullsLT(const void* a, const void* b); //!< equality, nulls lowest

private:
    dvSize _fixedsize;  //!< bytes per cell
    char* _zero;        //!< _fixedsize zero bytes
};

#endif
