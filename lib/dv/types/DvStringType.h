// Text cells: each cell holds a pointer to its own allocated text. The null
// is the text "?". Copies share the text; exactly one owner frees it.
#ifndef LIB_DV_TYPES_DVSTRINGTYPE_H
#define LIB_DV_TYPES_DVSTRINGTYPE_H

#include "lib/dv/types/DvDataType.h"

//! String cell type.
class DvStringType : public DvDataType {
    DV_BASE_HEADER(DvStringType)

public:
    DvStringType() {}
    ~DvStringType() override;

    //! A newly allocated (malloc) copy of text with its escapes decoded.
    static char* backslashString(const char* text);

    dvSize size() const override { return sizeof(char*); }
    dvSize alignTo() const override { return alignof(char*); }
    void safeZeroValue(void* cell) const override;
    const void* safeZerop() const override;
    Boolean isntZero(const void* cell) const override;
    Boolean isNull(const void* cell) const override;
    void setNull(void* cell) const override;
    const void* nullp() const override;
    Boolean supportsStringValue() const override { return true; }
    Boolean prefersStringValue() const override { return true; }
    const char* stringValue(const void* cell, StringValueFlag flag,
                            const char* format) const override;
    Boolean supportsSetFromString() const override { return true; }
    dvError setFromString(void* cell, const char* text, char backslashFlag) const override;
    void freeData(void* cell) const override;
    dvCompareFunc compareFunc(dvCompareType type, dvCompareNullsType nulls) const override;
    convFunc convertFunc(const DvDataType* sourceType, char losslessOnly) const override;

    //! result = the source's precise text, stored through setFromString.
    void convertToString(const void* source, void* result, const DvDataType* sourceType) const;

    static int compareStrings(const void* a, const void* b);             //!< collating order
    static int compareStringsNullsLT(const void* a, const void* b);      //!< nulls lowest
    static int equalCompareStrings(const void* a, const void* b);        //!< equality only
    static int equalCompareStringsNullsLT(const void* a, const void* b); //!< equality, nulls lowest

    //! The text pointer held by a cell.
    static const char* text(const void* cell);
    //! Stores a text pointer into a cell.
    static void setText(void* cell, const char* text);
    //! Prints text through a caller's format into the shared buffer.
    static const char* formatText(const char* text, const char* format);
};

#endif
