/*
 * Turns the cell range in the fields into one Axis record per direction and leaves the drawing to
 * the inherited drawLattice. The table's extent plays no part in the range.
 */
#include "lib/dg/nodes/DgFixedGridBar.h"

#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgFixedGridBar.cpp,v 1.1 $");

SO_NODE_SOURCE(DgFixedGridBar);

void DgFixedGridBar::initClass()
{
    DG_NODE_INIT_CLASS(DgFixedGridBar, DgGridBar, "DgGridBar");
}

DgFixedGridBar::DgFixedGridBar()
{
    SO_NODE_CONSTRUCTOR(DgFixedGridBar);
    SO_NODE_ADD_FIELD(xMin, (0));
    SO_NODE_ADD_FIELD(yMin, (0));
    SO_NODE_ADD_FIELD(zMin, (0));
    SO_NODE_ADD_FIELD(xMax, (0));
    SO_NODE_ADD_FIELD(yMax, (0));
    SO_NODE_ADD_FIELD(zMax, (0));
}

DgFixedGridBar::~DgFixedGridBar() {}

void DgFixedGridBar::GLRender(SoGLRenderAction* action)
{
    const SbVec3f g = gridSize.getValue();
    const int32_t lows[3] = {xMin.getValue(), yMin.getValue(), zMin.getValue()};
    const int32_t highs[3] = {xMax.getValue(), yMax.getValue(), zMax.getValue()};
    Axis axes[3];
    for (int a = 0; a < 3; a++) {
        Axis& axis = axes[a];
        axis.count = 1;  // an unusable axis is crossed at 0 only
        if (!usable(g[a])) continue;
        const double ga = g[a];
        axis.lines = true;
        axis.from = float((double(lows[a]) - 0.5) * ga);
        axis.to = float((double(highs[a]) + 0.5) * ga);
        // The low edge plus half a cell is the first centre. Cells 1 to 3 of size 2 give from 1,
        // to 7, first 2 and count 3, so lines cross at 2, 4 and 6.
        axis.first = (double(lows[a]) - 0.5) * ga + 0.5 * ga;
        axis.step = ga;
        // Widened to 64 bits because the full int32 range holds more cells than an int32 can
        // count.
        axis.count = highs[a] < lows[a] ? 0 : int64_t(highs[a]) - int64_t(lows[a]) + 1;
    }
    drawLattice(action, axes);
}
