// Text cells: each cell holds a pointer to a counted text (a hidden count
// sits before the characters). The null is the text "?". setFromString,
// setNull and safeZeroValue allocate a text with one reference; copyValue
// shares it and takes a reference; freeData drops the cell's reference.
// Every write treats the target as raw: release a cell that holds a text
// with freeData (or use replaceValue) before writing it again.
#ifndef LIB_DV_TYPES_DVSTRINGTYPE_H
#define LIB_DV_TYPES_DVSTRINGTYPE_H

#include <cstddef>
#include <cstring>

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
    //! Shares the text and takes a reference on it.
    void copyValue(const void* source, void* target) const override;
    //! Shares n texts, one reference each (the ranges must not overlap).
    void copyValues(const void* source, void* target, dvCount n) const override;
    Boolean ownsCellData() const override { return true; }
    Boolean isntZero(const void* cell) const override;
    Boolean hasNull() const override { return true; }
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
    static const char* text(const void* cell)
    {
        const char* s;
        std::memcpy(&s, cell, sizeof s);
        return s;
    }
    //! Stores a text pointer into a cell as is: for plain string cells only
    //! texts from allocText (or another cell's text with a reference taken).
    static void setText(void* cell, const char* text) { std::memcpy(cell, &text, sizeof text); }
    //! A new counted text of length characters plus the final zero, with
    //! one reference (null when out of memory).
    static char* allocText(size_t length);
    //! Takes one more reference on a counted text (null ignored).
    static void refText(const char* text);
    //! Drops one reference; the last one frees the text (null ignored).
    static void unrefText(const char* text);
    //! References held on a counted text (SIZE_MAX for the shared ones).
    static size_t textRefs(const char* text);
    //! Counted texts alive now (a test hook for leaks).
    static size_t liveTexts();
    //! Prints text through a caller's format into the shared buffer.
    static const char* formatText(const char* text, const char* format);
};

#endif
