// A list of tables (each referenced), held in a node's field; never read from or written to scene files.
#ifndef DGMFTABLE_H
#define DGMFTABLE_H

#include "lib/dg/misc/DgMFRefField.h"
#include "lib/dg/misc/DgRefPolicies.h"
#include "lib/dv/tables/DvTable.h"

//! A list of tables (each referenced).
class DgMFTable : public DgMFRefField<DvTable, DgDvRefs> {
    DG_FIELD_TYPE_HEADER(DgMFTable);

public:
    using DgMFRefField::operator=;
    DgMFTable& operator=(const DgMFTable& f)
    {
        DgMFRefField::operator=(f);
        return *this;
    }
};

#endif
