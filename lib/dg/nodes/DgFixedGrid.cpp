/*
 * Draws a lattice through the centres of a box of integer cells and reports its bounds. Both
 * GLRender and getBoundingBox take the outer edges from extent, so the lines end exactly on the
 * box; counts tells GLRender how many lines cross each axis. The lines are sent afresh on each
 * render, one family per axis.
 */
#include "lib/dg/nodes/DgFixedGrid.h"

#include <GL/gl.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/bundles/SoMaterialBundle.h>
#include <Inventor/errors/SoDebugError.h>

#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgFixedGrid.cpp,v 1.1 $");

SO_NODE_SOURCE(DgFixedGrid);

void DgFixedGrid::initClass()
{
    DG_NODE_INIT_CLASS(DgFixedGrid, SoNode, "Node");
}

DgFixedGrid::DgFixedGrid()
{
    SO_NODE_CONSTRUCTOR(DgFixedGrid);
    // Registered (so read and written) in this order.
    SO_NODE_ADD_FIELD(cellSize, (1.0f, 1.0f, 1.0f));
    SO_NODE_ADD_FIELD(xMin, (0));
    SO_NODE_ADD_FIELD(yMin, (0));
    SO_NODE_ADD_FIELD(zMin, (0));
    SO_NODE_ADD_FIELD(xMax, (0));
    SO_NODE_ADD_FIELD(yMax, (0));
    SO_NODE_ADD_FIELD(zMax, (0));
}

DgFixedGrid::~DgFixedGrid() = default;

void DgFixedGrid::extent(SbVec3f& low, SbVec3f& high) const
{
    const SbVec3f& size = cellSize.getValue();
    const int mins[3] = {xMin.getValue(), yMin.getValue(), zMin.getValue()};
    const int maxs[3] = {xMax.getValue(), yMax.getValue(), zMax.getValue()};
    for (int axis = 0; axis < 3; axis++) {
        // Cells are centred on multiples of the size: cells 0 to 2 of size 2 have centres 0, 2 and
        // 4 and reach from -1 to 5. Double keeps the half exact for large cell numbers.
        low[axis] = float((double(mins[axis]) - 0.5) * double(size[axis]));
        high[axis] = float((double(maxs[axis]) + 0.5) * double(size[axis]));
    }
}

void DgFixedGrid::counts(long long n[3]) const
{
    // Widened before subtracting, since the span of two ints may not fit in an int. A last cell
    // below the first gives 0 or less.
    n[0] = (long long)xMax.getValue() - xMin.getValue() + 1;
    n[1] = (long long)yMax.getValue() - yMin.getValue() + 1;
    n[2] = (long long)zMax.getValue() - zMin.getValue() + 1;
}

void DgFixedGrid::GLRender(SoGLRenderAction* action)
{
    SoMaterialBundle mb(action);
    // The material must reach GL before glBegin, as the lines carry no colour of their own.
    mb.sendFirst();
    SbVec3f low, high;
    extent(low, high);
    long long n[3];
    counts(n);
    const SbVec3f& size = cellSize.getValue();

    glBegin(GL_LINES);
    // Family a runs along axis a, at every centre of the two other axes
    // (b outside, c inside).
    for (int a = 0; a < 3; a++) {
        // Lines without length are skipped; a NaN size fails this test too.
        if (!(low[a] < high[a])) continue;
        const int b = a == 0 ? 1 : 0, c = a == 2 ? 1 : 2;
        if (n[b] <= 0 || n[c] <= 0) continue;
        if (n[b] * n[c] > kMaxLinesPerFamily) {
            // The flag is never cleared, so a node warns once, not on every redraw.
            if (!_warned)
                SoDebugError::postWarning("DgFixedGrid", "%lld lines along one axis are too many to draw",
                                          n[b] * n[c]);
            _warned = true;
            continue;
        }
        SbVec3f p0, p1;
        p0[a] = low[a];
        p1[a] = high[a];
        // Half a cell in from the edge is the first centre: -1 + 1 = 0 in the example above. The
        // integer counters end the loops, so rounding in the running sums can't add or lose a
        // line.
        float vb = low[b] + size[b] / 2;
        for (long long i = 0; i < n[b]; i++, vb += size[b]) {
            float vc = low[c] + size[c] / 2;
            for (long long j = 0; j < n[c]; j++, vc += size[c]) {
                p0[b] = p1[b] = vb;
                p0[c] = p1[c] = vc;
                glVertex3fv(p0.getValue());
                glVertex3fv(p1.getValue());
            }
        }
    }
    glEnd();
}

void DgFixedGrid::getBoundingBox(SoGetBoundingBoxAction* action)
{
    SbVec3f low, high;
    extent(low, high);
    const SbBox3f box(low, high);
    if (box.isEmpty()) return;
    action->extendBy(box);
    action->setCenter(box.getCenter(), TRUE);
}
