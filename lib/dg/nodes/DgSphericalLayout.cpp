/*
 * Turns up to three number columns into x, y and z columns, one row at a time. getPositions clears
 * its outputs, looks up the inputs, and leaves the outputs null whenever it returns false. Each
 * input is multiplied by its factor and moved by its offset before the trigonometry, so a column
 * in degrees needs a factor of pi/180.
 */
#include "lib/dg/nodes/DgSphericalLayout.h"

#include <cmath>

#include "lib/dg/misc/DgLayoutColumns.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dv/tables/DvTable.h"

RCSID("$Id: DgSphericalLayout.cpp,v 1.1 $");

SO_NODE_SOURCE(DgSphericalLayout);

void DgSphericalLayout::initClass()
{
    DG_NODE_INIT_CLASS(DgSphericalLayout, DgAxisLayout, "DgAxisLayout");
}

DgSphericalLayout::DgSphericalLayout()
{
    SO_NODE_CONSTRUCTOR(DgSphericalLayout);
    SO_NODE_ADD_FIELD(radius, (""));
    SO_NODE_ADD_FIELD(latitude, (""));
    SO_NODE_ADD_FIELD(longitude, (""));
    SO_NODE_ADD_FIELD(factor, (1.0f, 1.0f, 1.0f));
    SO_NODE_ADD_FIELD(offset, (0.0f, 0.0f, 0.0f));
}

DgSphericalLayout::~DgSphericalLayout() = default;

bool DgSphericalLayout::getPositions(DvTable* t, DvColumn** px, DvColumn** py, DvColumn** pz) const
{
    *px = *py = *pz = nullptr;
    // Without rows there is nothing to place.
    if (!t || t->nRows() == 0) return false;
    // One flag serves all three lookups, so a single bad column is enough to stop the layout.
    bool bad = false;
    DvColumn* rc = dgLayoutColumn(t, radius, this, _warnings, bad);
    DvColumn* pc = dgLayoutColumn(t, latitude, this, _warnings, bad);
    DvColumn* lc = dgLayoutColumn(t, longitude, this, _warnings, bad);
    if (bad) return false;
    const unsigned n = t->nRows();
    const SbVec3f& f = factor.getValue();
    const SbVec3f& o = offset.getValue();
    // Allocated after the last early return, so all three arrays reach dgNumberColumn.
    double* xs = dgNewDoubles(n);
    double* ys = dgNewDoubles(n);
    double* zs = dgNewDoubles(n);
    const DgLayoutCells radii(rc), latitudes(pc), longitudes(lc);
    const double null = DvDoubleType::nullValue();
    for (unsigned i = 0; i < n; i++) {
        const double* r = radii ? radii[i] : nullptr;
        const double* phi = latitudes ? latitudes[i] : nullptr;
        const double* lambda = longitudes ? longitudes[i] : nullptr;
        // A null cell in a column that exists is different from having no column: the first nulls
        // the row, the second falls back to the offset.
        if ((radii && !r) || (latitudes && !phi)) {
            xs[i] = ys[i] = zs[i] = null;
            continue;
        }
        // Without a radius column the offset alone is the radius; at its default of 0 such rows
        // collapse to the origin.
        const double rv = r ? *r * f[0] + o[0] : double(o[0]);
        const double pv = phi ? *phi * f[1] + o[1] : double(o[1]);
        // Height does not depend on longitude, so y is stored before the longitude is checked.
        ys[i] = rv * std::sin(pv);
        if (longitudes && !lambda) {
            xs[i] = zs[i] = null;
            continue;
        }
        const double lv = lambda ? *lambda * f[2] + o[2] : double(o[2]);
        // This is the distance from the y axis. Radius 2, latitude 0 and longitude pi/2 give flat
        // 2, x 0 and z -2.
        const double flat = rv * std::cos(pv);
        xs[i] = flat * std::cos(lv);
        zs[i] = -(flat * std::sin(lv));
    }
    *px = dgNumberColumn(xs, n);
    *py = dgNumberColumn(ys, n);
    *pz = dgNumberColumn(zs, n);
    return true;
}
