/*
 * Turns three named table columns into x, y and z position columns, one axis at a time.
 * getPositions first resolves all the names and then builds the outputs with each axis's own
 * factor, offset and period, so a bad name yields no positions at all.
 */
#include "lib/dg/nodes/DgRectangularLayout.h"

#include "lib/dg/misc/DgLayoutColumns.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dv/tables/DvTable.h"

RCSID("$Id: DgRectangularLayout.cpp,v 1.1 $");

SO_NODE_SOURCE(DgRectangularLayout);

void DgRectangularLayout::initClass()
{
    DG_NODE_INIT_CLASS(DgRectangularLayout, DgAxisLayout, "DgAxisLayout");
}

DgRectangularLayout::DgRectangularLayout()
{
    SO_NODE_CONSTRUCTOR(DgRectangularLayout);
    SO_NODE_ADD_FIELD(x, (""));
    SO_NODE_ADD_FIELD(y, (""));
    SO_NODE_ADD_FIELD(z, (""));
    SO_NODE_ADD_FIELD(factor, (1.0f, 1.0f, 1.0f));
    SO_NODE_ADD_FIELD(offset, (0.0f, 0.0f, 0.0f));
    // A period that is not above 0 leaves its axis unwrapped, so wrapping is off by default.
    SO_NODE_ADD_FIELD(period, (-1.0f, -1.0f, -1.0f));
}

DgRectangularLayout::~DgRectangularLayout() = default;

bool DgRectangularLayout::getPositions(DvTable* t, DvColumn** px, DvColumn** py, DvColumn** pz) const
{
    *px = *py = *pz = nullptr;
    // Without rows there is nothing to place.
    if (!t || t->nRows() == 0) return false;
    const SoSFString* names[3] = {&x, &y, &z};
    DvColumn* columns[3];
    // Tested only after the loop, so all three names are looked up even when the first is bad.
    bool bad = false;
    for (int axis = 0; axis < 3; axis++) columns[axis] = dgLayoutColumn(t, *names[axis], this, _warnings, bad);
    if (bad) return false;
    DvColumn** out[3] = {px, py, pz};
    for (int axis = 0; axis < 3; axis++)
        *out[axis] = dgAxisPositions(columns[axis], t->nRows(), factor.getValue()[axis], offset.getValue()[axis],
                                     period.getValue()[axis]);
    return true;
}
