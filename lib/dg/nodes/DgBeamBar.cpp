/*
 * Draws, picks and bounds upright beams, using two routes to the same row values. GLRender reads
 * whole columns once and loops over the rows the cell serves, while rayPick and getBoundingBox
 * handle a single row through rowBeam. Both routes must agree on null heights, scale and offset,
 * or a beam would be picked where it is not drawn. Drawing goes through one cube shared by all
 * instances, which is set up again on each render; picking moves a cube owned by the instance. A
 * failed column lookup makes these methods return without output.
 */
#include "lib/dg/nodes/DgBeamBar.h"

#include <GL/gl.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoRayPickAction.h>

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

RCSID("$Id: DgBeamBar.cpp,v 1.1 $");

SO_NODE_SOURCE(DgBeamBar);

DgSimpleCube* DgBeamBar::_simCube = nullptr;

void DgBeamBar::initClass()
{
    DG_NODE_INIT_CLASS(DgBeamBar, DgBar, "DgBar");
}

DgBeamBar::DgBeamBar() : _children(new SoChildList(this)), _pickCube(new DgCube)
{
    SO_NODE_CONSTRUCTOR(DgBeamBar);
    SO_NODE_ADD_FIELD(colors, (""));
    SO_NODE_ADD_FIELD(heights, (""));
    SO_NODE_ADD_FIELD(defaultHeight, (1.0f));
    SO_NODE_ADD_FIELD(scale, (1.0f));
    SO_NODE_ADD_FIELD(nullDisplayColumn, (""));
    SO_NODE_ADD_FIELD(base, (1.0f));
    SO_NODE_ADD_FIELD(offset, (0.0f, 0.0f, 0.0f));
    // The first instance makes the shared drawer and later ones reuse it, so nothing set on it may
    // be assumed to survive until the next render.
    if (!_simCube) _simCube = new DgSimpleCube;
    // rayPick writes the cube's position and height. With notification on, those writes would
    // travel up the scene graph and could ask for a redraw on each pick.
    _pickCube->enableNotify(FALSE);
    // The connections carry later changes of base to the pick cube, so rayPick sets just position
    // and height.
    _pickCube->width.connectFrom(&base);
    _pickCube->depth.connectFrom(&base);
    _children->append(_pickCube);
}

DgBeamBar::~DgBeamBar()
{
    delete _children;
}

SoChildList* DgBeamBar::getChildren() const
{
    return _children;
}

void DgBeamBar::GLRender(SoGLRenderAction* action)
{
    DvTable* table = _cell->table();
    bool failed = false;
    DvColumn* hcol = findColumn(table, heights, ColumnKind::FLOAT, false, failed);
    // Unlike the other two columns, colour is marked as required, so its absence sets failed and
    // nothing is drawn.
    DvColumn* ccol = findColumn(table, colors, ColumnKind::COLOR, true, failed);
    DvColumn* ndcol = findColumn(table, nullDisplayColumn, ColumnKind::FLOAT, false, failed);
    if (failed) return;
    unsigned begin, end;
    servedRows(begin, end);
    const DgCellReader height(hcol);
    const DgCellReader color(ccol);
    const DgCellReader shown(ndcol);
    const float* x = static_cast<const float*>(_cell->xpos()->array());
    const float* y = static_cast<const float*>(_cell->ypos()->array());
    const float* z = static_cast<const float*>(_cell->zpos()->array());
    const float* dist = static_cast<const float*>(_cell->dist()->array());
    const float s = scale.getValue();
    const float fallback = defaultHeight.getValue();
    const SbVec3f off = offset.getValue();

    DgSimpleCube& cube = *_simCube;
    // Set on each render because another instance may have left its own base in the shared cube.
    // Half the side is also the reach getBoundingBox uses around the position.
    cube._width = cube._depth = base.getValue();
    cube._xOffset = cube._zOffset = base.getValue() / 2;
    SoState* state = action->getState();
    dgSendLazyGLState(state);
    glBegin(GL_QUADS);
    for (unsigned r = begin; r < end; r++) {
        // The null-display column counts only without a height column; with one, a null height is
        // drawn as an outline instead.
        if (!height && shown && DvFloatType::isNullFloat(shown[r])) continue;
        // Written as a negated comparison so that a NaN distance is skipped along with zero and
        // negative ones.
        if (!(dist[r] > 0.0f)) continue;
        const bool outline = height && DvFloatType::isNullFloat(height[r]);
        // With scale 2.5, a height of 4 gives 10, a null height gives an outline of 2.5, and
        // without a height column the default of 1 gives 2.5.
        const float h = (!height ? fallback : outline ? 1.0f : *height.floats(r)) * s;
        GLint modes[2];
        if (outline) dgBeginOutlineQuads(modes);
        cube._color = colorOrNull(color.floats(r));
        cube._x = x[r] + off[0];
        cube._z = z[r] + off[2];
        cube._y = y[r] + off[1];
        cube._height = h;
        cube.GLRender();
        // Takes the same array the begin call filled, so the two calls must stay paired within one
        // row.
        if (outline) dgEndOutlineQuads(modes);
    }
    glEnd();
    dgResetLazyGLState(state);
}

// Repeats GLRender's rules for one row. On false, height, position and hidden may be unset, so
// callers must test the result before reading them.
bool DgBeamBar::rowBeam(unsigned r, float& height, SbVec3f& position, bool& hidden)
{
    DvTable* table = _cell->table();
    bool failed = false;
    DvColumn* hcol = findColumn(table, heights, ColumnKind::FLOAT, false, failed);
    // Looked up only without a height column, which leaves hidden false whenever heights decide
    // the beam.
    DvColumn* ndcol = hcol ? nullptr : findColumn(table, nullDisplayColumn, ColumnKind::FLOAT, false, failed);
    if (failed) return false;
    hidden = ndcol && DvFloatType::isNullFloat(ndcol->datap(r));
    if (hcol) {
        const float* cell = static_cast<const float*>(hcol->datap(r));
        height = DvFloatType::isNullFloat(cell) ? 1.0f : *cell;
    } else {
        height = defaultHeight.getValue();
    }
    height *= scale.getValue();
    position.setValue(*static_cast<const float*>(_cell->xpos()->datap(r)),
                      *static_cast<const float*>(_cell->ypos()->datap(r)),
                      *static_cast<const float*>(_cell->zpos()->datap(r)));
    position += offset.getValue();
    return true;
}

void DgBeamBar::rayPick(SoRayPickAction* action)
{
    const unsigned r = oneRow();
    float height;
    SbVec3f position;
    bool hidden;
    if (!rowBeam(r, height, position, hidden) || hidden) return;
    // Same test as in GLRender: a row that is not drawn for its distance cannot be picked either.
    if (!(*static_cast<const float*>(_cell->dist()->datap(r)) > 0.0f)) return;
    _pickCube->position = position;
    _pickCube->height = height;
    dgTraverseChild(action, _children, 0);
}

void DgBeamBar::getBoundingBox(SoGetBoundingBoxAction* action)
{
    const unsigned r = oneRow();
    float height;
    SbVec3f position;
    bool hidden;
    if (!rowBeam(r, height, position, hidden)) return;
    // Ordered corners: a downward beam's box must not come out inverted.
    const float half = base.getValue() / 2;
    // With base 1, height -2 and position at the origin, the corners have y 0 and -2; extendBy
    // sorts them into a box from -2 to 0.
    SbBox3f box;
    box.extendBy(position - SbVec3f(half, 0.0f, half));
    box.extendBy(position + SbVec3f(half, height, half));
    action->extendBy(box);
    // TRUE tells the action that the centre is in local coordinates and must be transformed like
    // the box.
    action->setCenter(box.getCenter(), TRUE);
}

SbBox3f DgBeamBar::maxBox(DvTable* table)
{
    float top = 1.0f;
    bool failed = false;
    if (DvColumn* hcol = findColumn(table, heights, ColumnKind::FLOAT, false, failed)) {
        const float* largest = static_cast<const float*>(hcol->getColumnStorage()->max(DV_COMPARE_ORDER));
        // A null maximum leaves top at 1, the height a null row is drawn with.
        if (!DvFloatType::isNullFloat(largest)) top = *largest;
    }
    const float half = base.getValue() / 2;
    SbBox3f box;
    box.extendBy(SbVec3f(-half, 0.0f, -half));
    // Relative to the row's position: a largest height of 4 with scale 2 and base 1 gives a box
    // from (-0.5, 0, -0.5) to (0.5, 8, 0.5).
    box.extendBy(SbVec3f(half, top * scale.getValue(), half));
    return box;
}
