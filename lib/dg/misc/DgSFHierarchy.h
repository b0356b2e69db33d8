// One hierarchy (referenced), held in a node's field; never read from or written to scene files.
#ifndef DGSFHIERARCHY_H
#define DGSFHIERARCHY_H

#include "lib/dg/misc/DgRefPolicies.h"
#include "lib/dg/misc/DgSFRefField.h"
#include "lib/dv/hierarchy/DvHierarchy.h"

//! One hierarchy (referenced).
class DgSFHierarchy : public DgSFRefField<DvHierarchy, DgDvRefs> {
    DG_FIELD_TYPE_HEADER(DgSFHierarchy);

public:
    using DgSFRefField::operator=;
    DgSFHierarchy& operator=(const DgSFHierarchy& f)
    {
        DgSFRefField::operator=(f);
        return *this;
    }
};

#endif
