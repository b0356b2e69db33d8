/*
 * Draws a link table as GL lines in immediate mode, using the position columns of the chart's cell
 * for the end points. GLRender checks the column indices, takes the link table from the traversal
 * state, finds its columns, and then issues two or four vertices for each link. The lazy GL state
 * is sent before the drawing and reset after it.
 */
#include "lib/dg/nodes/DgLinkBar.h"

#include <GL/gl.h>
#include <Inventor/actions/SoGLRenderAction.h>

#include "lib/dg/misc/DgCellReader.h"
#include "lib/dg/misc/DgGLState.h"
#include "lib/dg/misc/DgLinkEnds.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/DgTableElement.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dg/nodes/DgCell.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTable.h"

RCSID("$Id: DgLinkBar.cpp,v 1.1 $");

SO_NODE_SOURCE(DgLinkBar);

namespace {

const unsigned kNoColumn = 0xffffffffu;

}  // namespace

void DgLinkBar::initClass()
{
    DG_NODE_INIT_CLASS(DgLinkBar, DgBar, "DgBar");
}

DgLinkBar::DgLinkBar()
{
    SO_NODE_CONSTRUCTOR(DgLinkBar);
    SO_NODE_ADD_FIELD(tableIndex, (kNoColumn));
    SO_NODE_ADD_FIELD(origins, (kNoColumn));
    SO_NODE_ADD_FIELD(destinations, (kNoColumn));
    SO_NODE_ADD_FIELD(originColor, (0.1f, 0.1f, 0.1f));
    SO_NODE_ADD_FIELD(destColor, (0.1f, 0.1f, 0.3f));
    SO_NODE_ADD_FIELD(colors, (kNoColumn));
    SO_NODE_ADD_FIELD(defaultColor, (0.4f, 0.4f, 0.0f));
    SO_NODE_ADD_FIELD(maxLength, (10.0f));
}

DgLinkBar::~DgLinkBar() {}

void DgLinkBar::GLRender(SoGLRenderAction* action)
{
    if (tableIndex.getValue() == kNoColumn || origins.getValue() == kNoColumn ||
        destinations.getValue() == kNoColumn)
        return;
    SoState* state = action->getState();
    DvTable* links = const_cast<DvTable*>(DgTableElement::get(state, int(tableIndex.getValue())));
    if (!links) {
        _linkWarnings.post(this, tableIndex, std::to_string(tableIndex.getValue()), "is no table of the state");
        return;
    }
    bool failed = false;
    DvColumn* ocol = findColumn(links, origins, ColumnKind::NUMBER, true, failed);
    DvColumn* dcol = findColumn(links, destinations, ColumnKind::NUMBER, true, failed);
    DvColumn* ccol = findColumn(links, colors, ColumnKind::COLOR, false, failed);
    if (failed) return;
    const unsigned n = links->nRows();
    // Takes the row count of the chart's table, not of the link table, because the ends are rows
    // of the chart.
    const DgLinkEnds ends(ocol, dcol, _cell->table()->nRows());
    const DgCellReader color(ccol);
    // The positions are read as raw floats indexed by chart row, so these columns must hold
    // floats.
    const float* x = static_cast<const float*>(_cell->xpos()->array());
    const float* y = static_cast<const float*>(_cell->ypos()->array());
    const float* z = static_cast<const float*>(_cell->zpos()->array());
    const float stub = maxLength.getValue();

    dgSendLazyGLState(state);
    glBegin(GL_LINES);
    if (!color) glColor3fv(defaultColor.getValue().getValue());
    for (unsigned k = 0; k < n; k++) {
        unsigned o, d;
        // x, y and z are indexed with o and d without another check, so a link refused here must
        // be skipped.
        if (!ends.rows(k, o, d)) continue;
        if (color) glColor3fv(color.floats(k));
        const SbVec3f from(x[o], y[o], z[o]);
        const SbVec3f to(x[d], y[d], z[d]);
        SbVec3f v = to - from;
        glVertex3fv(from.getValue());
        // With a stub of 10, a link of length 25 is drawn from 0 to 10 and from 15 to 25, leaving
        // a gap of 5; the two extra vertices turn one segment into two. A length of exactly 20
        // stays whole, and so does a link of length zero, which is therefore not normalized for a
        // stub of zero or more.
        if (2.0f * stub < v.length()) {
            v.normalize();
            v *= stub;
            glVertex3fv((from + v).getValue());
            glVertex3fv((to - v).getValue());
        }
        glVertex3fv(to.getValue());
    }
    glEnd();
    // The glColor calls bypassed the lazy element, whose record of the current colour no longer
    // holds.
    dgResetLazyGLState(state);
}

SbBox3f DgLinkBar::maxBox(DvTable*)
{
    return SbBox3f();
}
