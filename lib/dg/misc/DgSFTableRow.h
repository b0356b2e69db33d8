// One table row (not held: the caller keeps it alive), held in a node's field; never read from or written to scene files.
#ifndef DGSFTABLEROW_H
#define DGSFTABLEROW_H

#include "lib/dg/misc/DgSFRefField.h"
#include "lib/dg/misc/DgRefPolicies.h"
#include "lib/dv/tables/DvTableRow.h"

//! One table row (not held: the caller keeps it alive).
class DgSFTableRow : public DgSFRefField<DvTableRow, DgNoRefs> {
    DG_FIELD_TYPE_HEADER(DgSFTableRow);

public:
    using DgSFRefField::operator=;
    DgSFTableRow& operator=(const DgSFTableRow& f)
    {
        DgSFRefField::operator=(f);
        return *this;
    }
};

#endif
