/*
 * Draws a box-shaped lattice around the positions of a cell's three columns. GLRender reduces each
 * column to its range and fills one Axis record per direction, and drawLattice then combines the
 * records, running the lines of one axis through the crossings of the other two. The cell must be
 * in place before rendering, as its columns are read without a check.
 */
#include "lib/dg/nodes/DgGridBar.h"

#include <GL/gl.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/errors/SoDebugError.h>

#include <cmath>

#include "lib/dg/misc/DgColumnRange.h"
#include "lib/dg/misc/DgGLState.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dg/nodes/DgCell.h"
#include "lib/dv/columns/DvColumn.h"

RCSID("$Id: DgGridBar.cpp,v 1.1 $");

SO_NODE_SOURCE(DgGridBar);

void DgGridBar::initClass()
{
    DG_NODE_INIT_CLASS(DgGridBar, DgBar, "DgBar");
}

DgGridBar::DgGridBar() : _warned(0)
{
    SO_NODE_CONSTRUCTOR(DgGridBar);
    SO_NODE_ADD_FIELD(gridSize, (1.0f, 1.0f, 1.0f));
    SO_NODE_ADD_FIELD(color, (0.3f, 0.3f, 0.3f));
}

DgGridBar::~DgGridBar() {}

void DgGridBar::GLRender(SoGLRenderAction* action)
{
    DvColumn* pos[3] = {_cell->xpos(), _cell->ypos(), _cell->zpos()};
    const SbVec3f g = gridSize.getValue();
    Axis axes[3];
    for (int a = 0; a < 3; a++) {
        double low, high;
        // Without a minimum and maximum for all three axes nothing is drawn.
        if (!dgColumnMin(pos[a], low) || !dgColumnMax(pos[a], high)) return;
        const float lo = float(low), hi = float(high);
        const double half = double(g[a]) / 2;
        Axis& axis = axes[a];
        axis.first = lo;
        axis.count = 1;
        if (!usable(g[a])) continue;  // crossed at its minimum only
        // An axis gets lines only when its range exceeds half a cell, so one on which all
        // positions coincide gets none.
        axis.lines = half < double(hi) - double(lo);
        axis.from = float(lo - half);
        axis.to = float(hi + half);
        axis.step = g[a];
        // The crossings lo + k g below hi + g / 2.
        const double q = (double(hi) - double(lo)) / g[a] + 0.5;
        // The cap at 1e18 keeps the conversion to int64_t in range. A range that is not finite
        // gives 0 crossings, which also empties the families that cross this axis.
        axis.count = std::isfinite(q) ? int64_t(std::ceil(std::fmin(q, 1e18))) : 0;
    }
    drawLattice(action, axes);
}

void DgGridBar::drawLattice(SoGLRenderAction* action, const Axis axes[3])
{
    SoState* state = action->getState();
    dgSendLazyGLState(state);
    const SbColor c = color.getValue();
    glColor4f(c[0], c[1], c[2], 0.2f);
    glBegin(GL_LINES);
    for (int a = 0; a < 3; a++) {
        if (!axes[a].lines) continue;
        const Axis& u = axes[(a + 1) % 3];
        const Axis& v = axes[(a + 2) % 3];
        // Each count is tested before the product, which keeps the multiplication from
        // overflowing. 2048 by 2048 lines just pass.
        if (u.count > kMaxLines || v.count > kMaxLines || u.count * v.count > kMaxLines) {
            if (!(_warned & (1 << a))) {
                _warned |= 1 << a;
                SoDebugError::postWarning(getTypeId().getName().getString(),
                                          "the lines along %c would be more than %lld; they are not drawn",
                                          "xyz"[a], (long long)kMaxLines);
            }
            continue;
        }
        for (int64_t i = 0; i < u.count; i++) {
            for (int64_t j = 0; j < v.count; j++) {
                float p[3];
                // Multiplying the index in double, rather than adding the step repeatedly, keeps
                // rounding errors from building up.
                p[(a + 1) % 3] = float(u.first + double(i) * u.step);
                p[(a + 2) % 3] = float(v.first + double(j) * v.step);
                p[a] = axes[a].from;
                glVertex3fv(p);
                p[a] = axes[a].to;
                glVertex3fv(p);
            }
        }
    }
    glEnd();
    // glColor4f changed the colour without Inventor's state knowing of it, so later shapes could
    // otherwise be drawn in the grid's colour.
    dgResetLazyGLState(state);
}

SbBox3f DgGridBar::maxBox(DvTable*)
{
    // Matches the half cell by which GLRender extends its lines: a gridSize of (2, 2, 4) gives
    // (-1, -1, -2) to (1, 1, 2).
    const SbVec3f half = gridSize.getValue() / 2;
    return SbBox3f(-half, half);
}
