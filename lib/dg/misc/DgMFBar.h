// A list of glyph nodes (each referenced), held in a node's field; never read from or written to scene files.
#ifndef DGMFBAR_H
#define DGMFBAR_H

#include "lib/dg/misc/DgMFRefField.h"
#include "lib/dg/misc/DgRefPolicies.h"
#include "lib/dg/nodes/DgBar.h"

//! A list of glyph nodes (each referenced).
class DgMFBar : public DgMFRefField<DgBar, DgSoBaseRefs> {
    DG_FIELD_TYPE_HEADER(DgMFBar);

public:
    using DgMFRefField::operator=;
    DgMFBar& operator=(const DgMFBar& f)
    {
        DgMFRefField::operator=(f);
        return *this;
    }
};

#endif
