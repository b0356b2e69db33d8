// One graphic node (referenced), held in a node's field; never read from or written to scene files.
#ifndef DGSFGRAPHIC_H
#define DGSFGRAPHIC_H

#include "lib/dg/misc/DgSFRefField.h"
#include "lib/dg/misc/DgRefPolicies.h"
#include "lib/dg/nodes/DgGraphic.h"

//! One graphic node (referenced).
class DgSFGraphic : public DgSFRefField<DgGraphic, DgSoBaseRefs> {
    DG_FIELD_TYPE_HEADER(DgSFGraphic);

public:
    using DgSFRefField::operator=;
    DgSFGraphic& operator=(const DgSFGraphic& f)
    {
        DgSFRefField::operator=(f);
        return *this;
    }
};

#endif
