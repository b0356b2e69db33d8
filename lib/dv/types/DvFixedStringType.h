// Text kept inside a cell of fixed width, as the binary data file stores
// it. A text that is "?" followed only by blanks is the null. Every cell of
// width 2 or more holds a zero byte in memory, the null too ("?", blanks,
// then the zero in the last byte), because the compare functions get no
// width; the binary file keeps the null as "?" and blanks to the full
// width, and its reader and writer convert.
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

    //! True when cell is "?" followed only by blanks up to a zero byte or
    //! up to length.
    static Boolean isNullFixedString(const void* cell, dvSize length);
    //! Stores the null in a cell of width bytes as memory holds it.
    static void setNullFixedString(void* cell, dvSize width);
    //! Stores the null as a cell of width bytes holds it in a file: "?"
    //! and blanks to the full width.
    static void setFileNull(void* cell, dvSize width);

    dvSize size() const override { return _fixedsize; }
    const void* safeZerop() const override { return _zero; }
    Boolean isntZero(const void* cell) const override;
    Boolean hasNull() const override { return true; }
    Boolean isNull(const void* cell) const override;
    void setNull(void* cell) const override;
    const void* nullp() const override { return _null; }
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
    char* _null;        //!< the null cell
};

#endif
