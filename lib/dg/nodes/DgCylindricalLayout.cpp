/*
 * Turns up to three number columns into x, y and z position columns of the table's length. Height
 * goes through the shared axis helper, while radius and angle are combined row by row because x
 * and z each need both. A false return leaves all three results null.
 */
#include "lib/dg/nodes/DgCylindricalLayout.h"

#include <cmath>

#include "lib/dg/misc/DgLayoutColumns.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dv/tables/DvTable.h"

RCSID("$Id: DgCylindricalLayout.cpp,v 1.1 $");

SO_NODE_SOURCE(DgCylindricalLayout);

void DgCylindricalLayout::initClass()
{
    DG_NODE_INIT_CLASS(DgCylindricalLayout, DgAxisLayout, "DgAxisLayout");
}

DgCylindricalLayout::DgCylindricalLayout()
{
    SO_NODE_CONSTRUCTOR(DgCylindricalLayout);
    SO_NODE_ADD_FIELD(radius, (""));
    SO_NODE_ADD_FIELD(y, (""));
    SO_NODE_ADD_FIELD(angle, (""));
    SO_NODE_ADD_FIELD(factor, (1.0f, 1.0f, 1.0f));
    SO_NODE_ADD_FIELD(offset, (0.0f, 0.0f, 0.0f));
}

DgCylindricalLayout::~DgCylindricalLayout() = default;

bool DgCylindricalLayout::getPositions(DvTable* t, DvColumn** px, DvColumn** py, DvColumn** pz) const
{
    *px = *py = *pz = nullptr;
    // Without rows there is nothing to place.
    if (!t || t->nRows() == 0) return false;
    bool bad = false;
    DvColumn* rc = dgLayoutColumn(t, radius, this, _warnings, bad);
    DvColumn* yc = dgLayoutColumn(t, y, this, _warnings, bad);
    DvColumn* ac = dgLayoutColumn(t, angle, this, _warnings, bad);
    // Tested only after all three lookups, so one call can report several bad columns.
    if (bad) return false;
    const unsigned n = t->nRows();
    const SbVec3f& f = factor.getValue();
    const SbVec3f& o = offset.getValue();
    *py = dgAxisPositions(yc, n, f[1], o[1], -1.0f);

    double* xs = dgNewDoubles(n);
    double* zs = dgNewDoubles(n);
    const DgLayoutCells radii(rc), angles(ac);
    const double null = DvDoubleType::nullValue();
    for (unsigned i = 0; i < n; i++) {
        const double* r = radii ? radii[i] : nullptr;
        const double* a = angles ? angles[i] : nullptr;
        // A null radius or angle makes x and z null together, since neither can be computed alone;
        // y is not affected.
        if ((radii && !r) || (angles && !a)) {
            xs[i] = zs[i] = null;
            continue;
        }
        // The factor applies before the offset, and without a column the offset alone is the value
        // for all rows. Radius 2 with factor 3 and offset 1 gives 7; at angle pi/2 the row stands
        // at x = 0, z = -7.
        const double rv = r ? *r * f[0] + o[0] : double(o[0]);
        const double av = a ? *a * f[2] + o[2] : double(o[2]);
        xs[i] = rv * std::cos(av);
        zs[i] = -(rv * std::sin(av));
    }
    *px = dgNumberColumn(xs, n);
    *pz = dgNumberColumn(zs, n);
    return true;
}
