// Integer cells that are row numbers of a one-column key table: they
// compare and sort as integers and print as the key texts.
#ifndef LIB_DV_TYPES_DVKEYINDEXTYPE_H
#define LIB_DV_TYPES_DVKEYINDEXTYPE_H

#include "lib/dv/misc/DvName.h"
#include "lib/dv/types/DvIntType.h"

class DvTable;

//! Key index cell type.
class DvKeyIndexType : public DvIntType {
    DV_BASE_HEADER(DvKeyIndexType)

public:
    //! Makes the key table with a null first row (the null-row operator).
    typedef DvTable* (*NullKeyTableMaker)(DvTable* keyTable);

    //! Over key (one text-capable column; referenced); name is for messages.
    DvKeyIndexType(DvTable* key, const char* name);
    ~DvKeyIndexType() override;

    Boolean prefersStringValue() const override;
    //! The key text of the row, or "?" / "Unknown <name> value <k>".
    const char* stringValue(const void* cell, StringValueFlag flag,
                            const char* format) const override;

    //! The key table with a null first row, made once (the type keeps it).
    DvTable* getNullKeyTable();
    //! Installs the maker of null-key tables (done by the null-row operator).
    static void setNullKeyTableMaker(NullKeyTableMaker maker);

    DvTable* getKeyTable() const { return _keyTable; }              //!< the key table
    int getMaxStringLength() const { return _maxStringLength; }     //!< longest key text, -1 if none
    DvName getName() const { return _name; }                        //!< name for messages

private:
    DvTable* _keyTable;       //!< referenced
    DvTable* _nullKeyTable;   //!< referenced once made
    int _maxStringLength;     //!< longest key text, -1 without rows
    DvName _name;             //!< may be null
};

#endif
