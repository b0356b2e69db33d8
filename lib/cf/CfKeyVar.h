// A key or enumeration: a variable whose values are the rows of a key
// table. Its null table puts a null row in front, so that row 0 stands for
// "no value" and the key's values start at row 1.
#ifndef LIB_CF_CFKEYVAR_H
#define LIB_CF_CFKEYVAR_H

#include "lib/cf/CfVar.h"

class DvTable;

//! Key variable.
class CfKeyVar : public CfVar {
    DV_BASE_HEADER(CfKeyVar)

public:
    //! Over keyTable (held; its first column gives the type); format (the
    //! enumeration format of a from/to range, or null) is copied.
    CfKeyVar(DvName name, DvTable* keyTable, int error, const char* format);
    ~CfKeyVar() override;

    //! The key table with a null first row, made on the first call.
    DvTable* getNullTable();
    //! Sets the short name used in place of the full one.
    void addNarrowName(DvName name) { _narrowName = name; }
    //! The short name when set, else the name.
    DvName getNarrowName() const { return _narrowName ? _narrowName : _name; }

    DvTable* getKeyTable() const { return _keyTable; }  //!< the key table
    const char* getFormat() const { return _format; }   //!< the enumeration format, or null

private:
    DvTable* _keyTable;   //!< held
    DvTable* _nullTable;  //!< held once made
    char* _format;        //!< own copy, or null
    DvName _narrowName;   //!< null unless set
};

#endif
