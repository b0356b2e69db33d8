/*
 * Draws a cube per served row from a size and a colour column, and picks one row at a time against
 * a real Inventor shape. The first instance makes two static helpers that later ones share: an
 * immediate-mode drawer for GLRender and a scene node for rayPick. Both hold only the row last
 * loaded into them, so each use must set edge and place again. Drawing and picking get the edge
 * from the same helper, which keeps what is seen and what is hit in step.
 */
#include "lib/dg/nodes/DgCubeBar.h"

#include <GL/gl.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoRayPickAction.h>

#include <cmath>

#include "lib/dg/misc/DgCellReader.h"
#include "lib/dg/misc/DgGLState.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/DgSimpleCube.h"
#include "lib/dg/misc/DgTraverseChild.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dg/nodes/DgCell.h"
#include "lib/dg/nodes/DgCube.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvFloatType.h"

RCSID("$Id: DgCubeBar.cpp,v 1.1 $");

SO_NODE_SOURCE(DgCubeBar);

DgSimpleCube* DgCubeBar::_simCube = nullptr;
DgCube* DgCubeBar::_cube = nullptr;

namespace {

// A size's edge: the cube root, or 1 for a null size (drawn in outline).
float edgeOf(const float* size, bool& outline)
{
    // A size of 27 gives edge 3, and scale is applied later by the callers, so it stretches the
    // edge and not the volume.
    outline = DvFloatType::isNullFloat(size);
    return outline ? 1.0f : float(std::cbrt(double(*size)));
}

}  // namespace

void DgCubeBar::initClass()
{
    DG_NODE_INIT_CLASS(DgCubeBar, DgBar, "DgBar");
}

DgCubeBar::DgCubeBar() : _children(new SoChildList(this))
{
    SO_NODE_CONSTRUCTOR(DgCubeBar);
    SO_NODE_ADD_FIELD(colors, (""));
    SO_NODE_ADD_FIELD(sizes, (""));
    SO_NODE_ADD_FIELD(offset, (0.0f, 0.0f, 0.0f));
    SO_NODE_ADD_FIELD(LODThresholds, (30.0f));
    SO_NODE_ADD_FIELD(visThreshold, (0.0f));
    SO_NODE_ADD_FIELD(scale, (1.0f));
    const float thresholds[] = {30.0f, 70.0f};
    LODThresholds.setValues(0, 2, thresholds);
    // The field macro takes a single value, so the two thresholds are set afterwards; marking them
    // as default again keeps them from being written to scene files as if a user had set them.
    LODThresholds.setDefault(TRUE);

    if (!_cube) {
        _simCube = new DgSimpleCube;
        _simCube->_drawBottom = 1;
        _cube = new DgCube;
        // This extra reference keeps the shared cube alive when the last glyph deletes its child
        // list. Notification is off because rayPick rewrites the fields during traversal, which
        // would otherwise report a scene change to the parents.
        _cube->ref();
        _cube->enableNotify(FALSE);
    }
    _children->append(_cube);
}

DgCubeBar::~DgCubeBar()
{
    delete _children;
}

SoChildList* DgCubeBar::getChildren() const
{
    return _children;
}

void DgCubeBar::GLRender(SoGLRenderAction* action)
{
    DvTable* table = _cell->table();
    bool failed = false;
    DvColumn* hcol = findColumn(table, sizes, ColumnKind::FLOAT, true, failed);
    DvColumn* ccol = findColumn(table, colors, ColumnKind::COLOR, true, failed);
    // Both lookups run before this test; with either column unusable nothing is drawn, and no GL
    // state has been touched yet.
    if (failed) return;
    unsigned begin, end;
    servedRows(begin, end);
    const DgCellReader size(hcol);
    const DgCellReader color(ccol);
    const float* x = static_cast<const float*>(_cell->xpos()->array());
    const float* y = static_cast<const float*>(_cell->ypos()->array());
    const float* z = static_cast<const float*>(_cell->zpos()->array());
    const float* dist = static_cast<const float*>(_cell->dist()->array());
    const float s = scale.getValue();
    const SbVec3f off = offset.getValue();

    SoState* state = action->getState();
    // Must precede glBegin, as GL accepts no state changes inside a batch.
    dgSendLazyGLState(state);
    DgSimpleCube& cube = *_simCube;
    glBegin(GL_QUADS);
    for (unsigned r = begin; r < end; r++) {
        // Written as a negated comparison so that a NaN distance is skipped too.
        if (!(dist[r] > 0.0f)) continue;
        bool outline;
        const float edge = edgeOf(size.floats(r), outline) * s;
        const float half = edge / 2;
        GLint modes[2];
        if (outline) dgBeginOutlineQuads(modes);
        cube._color = colorOrNull(color.floats(r));
        cube._x = x[r] + off[0];
        cube._z = z[r] + off[2];
        // The drawer starts at the bottom face, so y drops by half an edge: size 8 at scale 3
        // gives edge 6, and a row at y = 10 spans 7 to 13.
        cube._y = y[r] + off[1] - half;
        cube._height = cube._width = cube._depth = edge;
        cube._xOffset = cube._zOffset = half;
        cube.GLRender();
        if (outline) dgEndOutlineQuads(modes);
    }
    glEnd();
    dgResetLazyGLState(state);
}

void DgCubeBar::rayPick(SoRayPickAction* action)
{
    const unsigned r = oneRow();
    const float* dist = static_cast<const float*>(_cell->dist()->datap(r));
    if (!(*dist > 0.0f)) return;
    bool failed = false;
    DvColumn* hcol = findColumn(_cell->table(), sizes, ColumnKind::FLOAT, true, failed);
    if (failed) return;
    bool outline;
    // The outline flag is ignored here: a null size is picked as a solid cube of edge 1 times
    // scale.
    const float edge = edgeOf(static_cast<const float*>(hcol->datap(r)), outline) * scale.getValue();
    const SbVec3f off = offset.getValue();
    const float x = *static_cast<const float*>(_cell->xpos()->datap(r));
    const float y = *static_cast<const float*>(_cell->ypos()->datap(r));
    const float z = *static_cast<const float*>(_cell->zpos()->datap(r));
    _cube->width = edge;
    _cube->height = edge;
    _cube->depth = edge;
    _cube->position.setValue(x + off[0], y + off[1] - edge / 2, z + off[2]);
    dgTraverseChild(action, _children, 0);
}

SbBox3f DgCubeBar::maxBox(DvTable* table)
{
    // Half of the edge 1 that null sizes get; it stays when no column is found or the largest
    // value is null. A largest size of 64 gives 2 instead.
    float half = 0.5f;
    bool failed = false;
    if (DvColumn* hcol = findColumn(table, sizes, ColumnKind::FLOAT, false, failed)) {
        const float* largest = static_cast<const float*>(hcol->getColumnStorage()->max(DV_COMPARE_ORDER));
        if (!DvFloatType::isNullFloat(largest)) half = float(std::cbrt(double(*largest))) / 2;
    }
    const float h = half * scale.getValue();
    SbBox3f box;
    box.extendBy(SbVec3f(-h, -h, -h));
    box.extendBy(SbVec3f(h, h, h));
    return box;
}
