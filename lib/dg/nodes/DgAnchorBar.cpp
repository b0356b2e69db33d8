/*
 * Draws its lines with direct GL calls from the cell's position and distance columns. The floor is
 * the minimum of the whole position column, including rows too far away to get a line, so it does
 * not shift as rows pass the threshold.
 */
#include "lib/dg/nodes/DgAnchorBar.h"

#include <GL/gl.h>
#include <Inventor/actions/SoGLRenderAction.h>

#include "lib/dg/misc/DgColumnRange.h"
#include "lib/dg/misc/DgGLState.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dg/nodes/DgCell.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTable.h"

RCSID("$Id: DgAnchorBar.cpp,v 1.1 $");

SO_NODE_SOURCE(DgAnchorBar);

void DgAnchorBar::initClass()
{
    DG_NODE_INIT_CLASS(DgAnchorBar, DgBar, "DgBar");
}

DgAnchorBar::DgAnchorBar()
{
    SO_NODE_CONSTRUCTOR(DgAnchorBar);
    SO_NODE_ADD_FIELD(LODThreshold, (100.0f));
    SO_NODE_ADD_FIELD(color, (0.3f, 0.3f, 0.3f));
    SO_NODE_ADD_FIELD(axis, (1));
}

DgAnchorBar::~DgAnchorBar() {}

void DgAnchorBar::GLRender(SoGLRenderAction* action)
{
    DvColumn* pos[3] = {_cell->xpos(), _cell->ypos(), _cell->zpos()};
    const unsigned n = pos[0]->getColumnStorage()->nItems();
    // Also protects the read of dist[0] below.
    if (n == 0) return;
    const float* dist = static_cast<const float*>(_cell->dist()->array());
    const float t = LODThreshold.getValue();
    // Sorted rows: the nearest is beyond the threshold, so are all.
    if (_cell->distSorted() && dist[0] > t) return;
    const int a = axis.getValue() == 1 || axis.getValue() == 2 ? axis.getValue() : 0;
    double lowest;
    // Without a minimum there is no floor to draw to. This and the earlier returns come before any
    // GL state is touched.
    if (!dgColumnMin(pos[a], lowest)) return;
    const float floor = float(lowest);
    const float* p[3];
    for (int i = 0; i < 3; i++) p[i] = static_cast<const float*>(pos[i]->array());

    SoState* state = action->getState();
    dgSendLazyGLState(state);
    glColor3fv(color.getValue().getValue());
    glBegin(GL_LINES);
    for (unsigned r = 0; r < n; r++) {
        // Written as a negation so that a NaN distance is skipped too.
        if (!(dist[r] < t)) continue;
        float v[3] = {p[0][r], p[1][r], p[2][r]};
        glVertex3fv(v);
        // Only the chosen coordinate changes: with axis 1 and floor 1, point (3, 5, 2) is joined
        // to (3, 1, 2).
        v[a] = floor;
        glVertex3fv(v);
    }
    glEnd();
    // glColor3fv bypassed Inventor's record of the GL colour, so that record must be reset.
    dgResetLazyGLState(state);
}

SbBox3f DgAnchorBar::maxBox(DvTable*)
{
    return SbBox3f();
}
