/*
 * Draws table rows as upright bars on a cell's floor in three levels of detail chosen by camera
 * distance: a shaded box, a front rectangle or a vertical line. GLRender draws a range of rows in
 * one call, while rayPick and getBoundingBox handle the single row that oneRow gives, both through
 * rowFoot. Positions and distances come from _cell, which must be set before any of these run. The
 * drawing and picking helpers are static, shared by the bars.
 */
#include "lib/dg/nodes/Dg2dCubeBar.h"

#include <GL/gl.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoRayPickAction.h>

#include "lib/dg/misc/DgBandWalk.h"
#include "lib/dg/misc/DgCellReader.h"
#include "lib/dg/misc/DgColumnRange.h"
#include "lib/dg/misc/DgGLState.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/DgSimpleCube.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dg/nodes/DgCell.h"
#include "lib/dg/nodes/DgFloorBox.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTable.h"

RCSID("$Id: Dg2dCubeBar.cpp,v 1.1 $");

SO_NODE_SOURCE(Dg2dCubeBar);

DgSimpleCube* Dg2dCubeBar::_simCube = nullptr;
DgFloorBox* Dg2dCubeBar::_pick = nullptr;

namespace {

const unsigned kNoColumn = 0xffffffffu;

}  // namespace

void Dg2dCubeBar::initClass()
{
    DG_NODE_INIT_CLASS(Dg2dCubeBar, DgBar, "DgBar");
}

Dg2dCubeBar::Dg2dCubeBar() : _children(new SoChildList(this))
{
    SO_NODE_CONSTRUCTOR(Dg2dCubeBar);
    SO_NODE_ADD_FIELD(colors, (kNoColumn));
    SO_NODE_ADD_FIELD(heights, (kNoColumn));
    SO_NODE_ADD_FIELD(offset, (0.0f, 0.0f, 0.0f));
    SO_NODE_ADD_FIELD(LODThresholds, (30.0f));
    SO_NODE_ADD_FIELD(visThreshold, (0.0f));
    SO_NODE_ADD_FIELD(defaultColor, (0.4f, 0.4f, 0.4f));
    SO_NODE_ADD_FIELD(defaultHeight, (1.0f));
    // The field macro takes one value, so both thresholds are set here; setValues clears the
    // default flag, and setDefault puts it back so that an untouched field is not written out.
    const float thresholds[] = {30.0f, 70.0f};
    LODThresholds.setValues(0, 2, thresholds);
    LODThresholds.setDefault(TRUE);
    if (!_pick) {
        _simCube = new DgSimpleCube;
        _pick = new DgFloorBox;
    }
    _pick->appendTo(_children);
}

Dg2dCubeBar::~Dg2dCubeBar()
{
    delete _children;
}

SoChildList* Dg2dCubeBar::getChildren() const
{
    return _children;
}

void Dg2dCubeBar::GLRender(SoGLRenderAction* action)
{
    DvTable* table = _cell->table();
    if (table->nRows() == 0) return;  // the floor is row 0's
    bool failed = false;
    DvColumn* hcol = findColumn(table, heights, ColumnKind::FLOAT, false, failed);
    DvColumn* ccol = findColumn(table, colors, ColumnKind::COLOR, false, failed);
    // A null column without failure only means that the default field is used; a failed one stops
    // the drawing altogether.
    if (failed) return;
    unsigned begin, end;
    servedRows(begin, end);
    const DgCellReader height(hcol);
    const DgCellReader color(ccol);
    const float* x = static_cast<const float*>(_cell->xpos()->array());
    const float* z = static_cast<const float*>(_cell->zpos()->array());
    const float* dist = static_cast<const float*>(_cell->dist()->array());
    const SbVec3f off = offset.getValue();
    const float base = DgFloorBox::floorLevel(_cell, off[1]);
    const float fallback = defaultHeight.getValue();
    float t0, t1;
    DgBandWalk::thresholds(LODThresholds, 1.0, t0, t1);

    SoState* state = action->getState();
    // The GL calls below bypass Inventor's own tracking of lazy state, hence this call and its
    // counterpart after the loop.
    dgSendLazyGLState(state);
    DgSimpleCube& cube = *_simCube;
    cube._y = base;
    // One colour serves the whole loop: glColor for rectangles and lines, _color for boxes. A box
    // leaves its base colour current, so a rectangle or line after it still has the right one.
    if (!color) {
        glColor3fv(defaultColor.getValue().getValue());
        cube._color = defaultColor.getValue().getValue();
    }
    DgBandWalk walk(t0, t1);
    for (unsigned r = begin; r < end; r++) {
        const float d = dist[r];
        const float h = height ? *height.floats(r) : fallback;
        const float xr = x[r] + off[0];
        const float zr = z[r] + off[2];
        // The cases send bare vertices, so enter has to leave a batch open that fits the band:
        // quads for boxes and rectangles, lines for the far one.
        switch (walk.enter(d)) {
        case DgBandWalk::NEAR:
            // A row whose distance is zero, negative or NaN is not drawn; the break leaves the
            // switch, not the loop.
            if (!(d > 0.0f)) break;
            if (color) cube._color = color.floats(r);
            cube._x = xr;
            cube._z = zr;
            cube._height = h;
            cube.GLRender();
            break;
        case DgBandWalk::MIDDLE: {
            if (color) glColor3fv(color.floats(r));
            // Counter-clockwise from +z whichever way the height points.
            const float top = base + h;
            const float lo = base <= top ? base : top;
            const float hi = base <= top ? top : base;
            // The same place as the box's front face: xr 3 and zr 2 give x 2.5 to 3.5 at z 2.5.
            const float x0 = xr - 0.5f, zf = zr + 0.5f;
            glVertex3f(x0, lo, zf);
            glVertex3f(x0 + 1.0f, lo, zf);
            glVertex3f(x0 + 1.0f, hi, zf);
            glVertex3f(x0, hi, zf);
            break;
        }
        case DgBandWalk::FAR:
            if (color) glColor3fv(color.floats(r));
            glVertex3f(xr, base, zr);
            glVertex3f(xr, base + h, zr);
            break;
        }
    }
    walk.finish();
    dgResetLazyGLState(state);
}

// Finds the floor point and height of row r with the same offset and default height as GLRender,
// which keeps picks and bounds in line with the drawing. On false, foot and h are left unset.
bool Dg2dCubeBar::rowFoot(unsigned r, SbVec3f& foot, float& h)
{
    DvTable* table = _cell->table();
    bool failed = false;
    DvColumn* hcol = findColumn(table, heights, ColumnKind::FLOAT, false, failed);
    if (failed) return false;
    h = hcol ? float(hcol->type()->doubleValue(hcol->datap(r))) : defaultHeight.getValue();
    const SbVec3f off = offset.getValue();
    foot.setValue(*static_cast<const float*>(_cell->xpos()->datap(r)) + off[0],
                  DgFloorBox::floorLevel(_cell, off[1]),
                  *static_cast<const float*>(_cell->zpos()->datap(r)) + off[2]);
    return true;
}

void Dg2dCubeBar::rayPick(SoRayPickAction* action)
{
    const unsigned r = oneRow();
    SbVec3f foot;
    float h;
    if (!rowFoot(r, foot, h)) return;
    float t0, t1;
    DgBandWalk::thresholds(LODThresholds, 1.0, t0, t1);
    const float d = *static_cast<const float*>(_cell->dist()->datap(r));
    // With t1 at 70, a distance of 50 passes true and 70 itself passes false.
    _pick->pick(action, _children, d < t1, foot, h);
}

void Dg2dCubeBar::getBoundingBox(SoGetBoundingBoxAction* action)
{
    const unsigned r = oneRow();
    SbVec3f foot;
    float h;
    if (rowFoot(r, foot, h)) DgFloorBox::bound(action, foot, h);
}

SbBox3f Dg2dCubeBar::maxBox(DvTable* table)
{
    // Without a column the default height stands; with one, an end for which no value is found
    // counts as 0.
    float low = 0.0f, high = defaultHeight.getValue();
    bool failed = false;
    if (DvColumn* hcol = findColumn(table, heights, ColumnKind::FLOAT, false, failed)) {
        double value;
        low = dgColumnMin(hcol, value) ? float(value) : 0.0f;
        high = dgColumnMax(hcol, value) ? float(value) : 0.0f;
    }
    // From 0 to the far end on either side of the floor.
    SbBox3f box;
    // This corner keeps the floor in the box: heights from 3 to 5 give y 0 to 5, and heights from
    // -2 to 5 give y -2 to 5.
    box.extendBy(SbVec3f(-0.5f, 0.0f, -0.5f));
    box.extendBy(SbVec3f(0.5f, low, 0.5f));
    box.extendBy(SbVec3f(0.5f, high, 0.5f));
    const SbVec3f off = offset.getValue();
    return SbBox3f(box.getMin() + off, box.getMax() + off);
}
