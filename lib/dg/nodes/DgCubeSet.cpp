/*
 * Draws and picks cubes whose places and edges come from a row reader built anew for each action,
 * which also decides whether there is anything to handle. Drawing streams the rows through one
 * static drawer and switches between filled and wire mode only where the kind of row changes.
 * Picking uses no scene nodes: it intersects the ray with a box per row and adds a member for each
 * hit. The extent for layout is computed separately, from the largest size in the column.
 */
#include "lib/dg/nodes/DgCubeSet.h"

#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/elements/SoCacheElement.h>

#include <cmath>

#include "lib/dg/misc/DgGLState.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/DgShapeRows.h"
#include "lib/dg/misc/DgLineBox.h"
#include "lib/dg/misc/DgSimpleCube.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTable.h"

RCSID("$Id: DgCubeSet.cpp,v 1.1 $");

SO_NODE_SOURCE(DgCubeSet);

namespace {

//! The drawer every cube set shares, bottom face on; made with the first set.
DgSimpleCube& sharedCube()
{
    static DgSimpleCube* cube = [] {
        DgSimpleCube* c = new DgSimpleCube;
        c->_drawBottom = 1;
        return c;
    }();
    return *cube;
}

const float kColor[3] = {0.0f, 1.0f, 1.0f};

}  // namespace

void DgCubeSet::initClass()
{
    DG_NODE_INIT_CLASS(DgCubeSet, DgSimpleShapeSet, "DgSimpleShapeSet");
}

DgCubeSet::DgCubeSet()
{
    SO_NODE_CONSTRUCTOR(DgCubeSet);
    SO_NODE_ADD_FIELD(colors, (""));
    SO_NODE_ADD_FIELD(sizes, (""));
    SO_NODE_ADD_FIELD(sizeFactor, (1.0f));
    SO_NODE_ADD_FIELD(sizeOffset, (0.0f));
    sharedCube();
}

DgCubeSet::~DgCubeSet() = default;

SbBool DgCubeSet::affectsState() const
{
    return FALSE;
}

void DgCubeSet::GLRender(SoGLRenderAction* action)
{
    // Table contents change without notices: no render cache may keep
    // what the rows looked like.
    SoCacheElement::invalidate(action->getState());
    const DgShapeRows rows(action, this, _warnings, _warnedPlace);
    if (!rows) return;
    // The colour column is checked, though the cubes keep one colour.
    bool bad = false;
    dgLayoutColumn(rows.table(), colors, this, _warnings, bad);
    if (bad) return;

    SoState* state = action->getState();
    dgSendLazyGLState(state);
    DgSimpleCube& cube = sharedCube();
    cube._color = kColor;
    GLint modes[2];
    // Tells which mode the open batch is in. For sizes 5, null, null, 3 the mode switches before
    // the second row and back before the fourth, so the two null rows share a batch.
    bool wire = false;
    glBegin(GL_QUADS);
    for (unsigned r : rows.handled()) {
        SbVec3f p;
        float s;
        bool nullSize;
        // A row without a usable place or size is passed over before the mode test, so it does not
        // split a batch.
        if (!rows.row(r, p, s, nullSize)) continue;
        // Wire and filled rows go in batches of their own kind.
        if (nullSize && !wire) dgBeginOutlineQuads(modes);
        if (!nullSize && wire) dgEndOutlineQuads(modes);
        wire = nullSize;
        cube._width = cube._depth = cube._height = s;
        cube._xOffset = cube._zOffset = s / 2;
        cube._x = p[0];
        cube._z = p[2];
        cube._y = p[1] - s / 2;
        cube.GLRender();
    }
    glEnd();
    // When the last row was wire, the saved front and back modes are put back by hand: the batch
    // is already closed here, and dgEndOutlineQuads would leave a new one open.
    if (wire) {
        glPolygonMode(GL_FRONT, GLenum(modes[0]));
        glPolygonMode(GL_BACK, GLenum(modes[1]));
    }
    dgResetLazyGLState(state);
}

void DgCubeSet::rayPick(SoRayPickAction* action)
{
    const DgShapeRows rows(action, this, _warnings, _warnedPlace);
    if (!rows) return;
    // Must come before getLine, which then returns the ray in the coordinates the row positions
    // use.
    action->setObjectSpace();
    const SbLine& line = action->getLine();
    for (unsigned r : rows.handled()) {
        SbVec3f p;
        float s;
        bool nullSize;
        if (!rows.row(r, p, s, nullSize)) continue;
        const SbVec3f half(s / 2, s / 2, s / 2);
        SbVec3f enter, exit;
        // The entry point is what gets tested against the near and far planes and recorded as the
        // hit. Null sizes are tested as full boxes, though they are drawn as wire.
        if (dgLineBoxIntersect(line, SbBox3f(p - half, p + half), enter, exit) && action->isBetweenPlanes(enter))
            addMember(action, enter, int(r));
    }
}

SbBox3f DgCubeSet::maxBox(DvTable* t)
{
    double m = 0.0;
    DvColumn* column = sizes.getValue().getLength() > 0 && t
                           ? t->findColumn(DvName(sizes.getValue().getString()), t->getColumnLookupDirection())
                           : nullptr;
    if (column && column->type()->supportsDoubleValue()) {
        const void* largest = column->getColumnStorage()->max(DV_COMPARE_ORDER);
        // The root taken here is squared again below, so factor and offset act on the whole-number
        // size. A largest value of 16.7 becomes 16 and m = 4; with factor 2 and offset 4 the edge
        // is sqrt(36) = 6. A null largest counts as 1, and without a usable column m stays 0,
        // leaving only the offset.
        m = column->type()->isNull(largest) ? 1.0 : std::sqrt(std::fabs(std::trunc(column->type()->doubleValue(largest))));
    }
    const float s = float(std::sqrt(m * m * sizeFactor.getValue() + sizeOffset.getValue()));
    const SbVec3f half(s * 0.5f, s * 0.5f, s * 0.5f);
    SbBox3f box(-half, half);
    if (showNullPosition.getValue()) box.extendBy(SbBox3f(nullPosition.getValue() - half, nullPosition.getValue() + half));
    return box;
}
