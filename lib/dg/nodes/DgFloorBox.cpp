/*
 * Gives floor-standing glyphs their floor level, pick shapes and bounds. The pick nodes are shared
 * and hold no row of their own: pick overwrites them with one row's foot and height, then
 * traverses them through the caller's child list.
 */
#include "lib/dg/nodes/DgFloorBox.h"

#include <Inventor/SbBox3f.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/misc/SoState.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoLineSet.h>

#include "lib/dg/misc/DgTraverseChild.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dg/nodes/DgCell.h"
#include "lib/dg/nodes/DgCube.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTable.h"

RCSID("$Id: DgFloorBox.cpp,v 1.1 $");

DgFloorBox::DgFloorBox() : _cube(new DgCube), _coords(new SoCoordinate3), _line(new SoLineSet)
{
    _cube->ref();
    // Picking rewrites these nodes, and with notification on each rewrite would be reported as a
    // scene change.
    _cube->enableNotify(FALSE);
    _coords->ref();
    _coords->point.setNum(2);
    _coords->enableNotify(FALSE);
    _line->ref();
    _line->numVertices.setValue(2);
    _line->enableNotify(FALSE);
}

float DgFloorBox::floorLevel(const DgCell* cell, float offsetY)
{
    const DvColumn* y = cell->ypos();
    return float(y->type()->doubleValue(y->datap(0)) + offsetY);
}

void DgFloorBox::appendTo(SoChildList* children) const
{
    // pick addresses these as children 0, 1 and 2, so they must be appended to an empty list and
    // in this order.
    children->append(_cube);
    children->append(_coords);
    children->append(_line);
}

void DgFloorBox::pick(SoRayPickAction* action, const SoChildList* children, bool asBox, const SbVec3f& foot,
                      float h) const
{
    if (asBox) {
        _cube->position = foot;
        _cube->height = h;
        dgTraverseChild(action, children, 0);
        return;
    }
    _coords->point.set1Value(0, foot);
    _coords->point.set1Value(1, foot + SbVec3f(0.0f, h, 0.0f));
    // The points stay below the glyph: nodes after the chart must not
    // inherit them.
    SoState* state = action->getState();
    state->push();
    dgTraverseChild(action, children, 1);
    dgTraverseChild(action, children, 2);
    state->pop();
}

void DgFloorBox::bound(SoGetBoundingBoxAction* action, const SbVec3f& foot, float h)
{
    SbBox3f box;
    box.extendBy(foot - SbVec3f(0.5f, 0.0f, 0.5f));
    // For a foot at y 2 and h -3 the box runs from -1 to 2, because extendBy sorts the corners.
    box.extendBy(foot + SbVec3f(0.5f, h, 0.5f));
    action->extendBy(box);
    action->setCenter(box.getCenter(), TRUE);
}
