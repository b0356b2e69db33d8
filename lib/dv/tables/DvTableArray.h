// Abstract base of tables addressed by fractional positions along vector
// dimensions; the concrete array comes with the operators.
#ifndef LIB_DV_TABLES_DVTABLEARRAY_H
#define LIB_DV_TABLES_DVTABLEARRAY_H

#include "lib/dv/misc/DvPathEntry.h"

class DvTable;

//! A table array.
class DvTableArray : public DvPathEntry {
    DV_BASE_HEADER(DvTableArray)

public:
    ~DvTableArray() override;
    //! The table at positions (one per dimension), derived from table.
    virtual DvTable* table(DvTable* table, const double* positions) = 0;

protected:
    DvTableArray() {}
};

#endif
