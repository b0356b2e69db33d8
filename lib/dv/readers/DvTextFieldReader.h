// One column of a delimited file being read: appends the cell of each
// record's field to the column's storage. Integer, floating and plain text
// fields are converted here without a call through the cell type; any
// other type, and any field that these conversions do not take cleanly up
// to its separator, goes through the type's own readFromString, so that
// every accepted form, value and error stays the type's.
#ifndef LIB_DV_READERS_DVTEXTFIELDREADER_H
#define LIB_DV_READERS_DVTEXTFIELDREADER_H

#include "lib/dv/misc/DvTypes.h"
#include "lib/dv/types/DvTextArena.h"

class DvDataColumnStorage;
class DvDataType;

//! Field reader of one column.
class DvTextFieldReader {
public:
    //! Appends to storage (which stays the caller's); fields end at
    //! separator, which an odd run of backslashes escapes when backslashes
    //! is set.
    DvTextFieldReader(DvDataColumnStorage* storage, char separator, char backslashes);
    DvTextFieldReader(const DvTextFieldReader&) = delete;
    DvTextFieldReader& operator=(const DvTextFieldReader&) = delete;

    //! Appends the field at cursor as a new cell and leaves cursor at the
    //! field's end (its separator or the line's zero byte), as the type's
    //! readFromString does; lineEnd is the zero byte ending the line.
    dvError read(char*& cursor, const char* lineEnd);

private:
    enum Kind { GENERIC, INT, FLOAT, DOUBLE, TEXT };

    //! The conversions of this file; false when the field needs the type's.
    bool readInt(void* cell, char*& cursor) const;
    bool readFloating(void* cell, char*& cursor, const char* lineEnd) const;
    //! DVE_FLOAT_OVERFLOW for a non-finite number read into cell.
    dvError finite(const void* cell) const;
    bool readText(void* cell, char*& cursor, const char* lineEnd, dvError& err);

    DvDataColumnStorage* _storage;
    const DvDataType* _type;
    Kind _kind;
    char _separator;
    char _backslashes;
    DvTextArena _arena;  //!< the column's texts
};

#endif
