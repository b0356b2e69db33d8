// One table (referenced), held in a node's field; never read from or written to scene files.
#ifndef DGSFTABLE_H
#define DGSFTABLE_H

#include "lib/dg/misc/DgSFRefField.h"
#include "lib/dg/misc/DgRefPolicies.h"
#include "lib/dv/tables/DvTable.h"

//! One table (referenced).
class DgSFTable : public DgSFRefField<DvTable, DgDvRefs> {
    DG_FIELD_TYPE_HEADER(DgSFTable);

public:
    using DgSFRefField::operator=;
    DgSFTable& operator=(const DgSFTable& f)
    {
        DgSFRefField::operator=(f);
        return *this;
    }
};

#endif
