/*
 * Turns table rows into boxes, crossed quads or lines according to their distance, all standing on
 * one common floor. GLRender resolves columns, thresholds and default colour once, then walks the
 * rows inside an open GL primitive that DgBandWalk manages as the band changes. Picking and
 * bounding take a single row through rowFoot, which applies the same height, scale and offset
 * rules but leaves the styles out. The drawer and the pick nodes are shared by all instances, so
 * their contents are set anew for each use.
 */
#include "lib/dg/nodes/DgBrancolBar.h"

#include <GL/gl.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/elements/SoComplexityElement.h>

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
#include "lib/dv/types/DvFloatType.h"

RCSID("$Id: DgBrancolBar.cpp,v 1.1 $");

SO_NODE_SOURCE(DgBrancolBar);

DgSimpleCube* DgBrancolBar::_simCube = nullptr;
DgFloorBox* DgBrancolBar::_pick = nullptr;

namespace {

// The default of both column fields, so a new glyph shows defaultHeight in defaultColor until
// columns are chosen.
const unsigned kNoColumn = 0xffffffffu;

// Sets the colour of a row drawn other than as a box: a shade of its own.
void shadeOf(const DgCellReader& color, unsigned r)
{
    // Without a colour column the current GL colour stays in force. With one, (1, 0.5, 0) becomes
    // (0.7, 0.35, 0).
    if (!color) return;
    const float* c = color.floats(r);
    glColor3f(c[0] * 0.7f, c[1] * 0.7f, c[2] * 0.7f);
}

// The middle band's figure: two upright quads on the box's diagonals when
// it is taller than deep, else its front and top faces.
void middleFigure(float x, float z, float base, float top)
{
    // A negative height puts top below base; sorting the two keeps the height test and the top
    // face right for boxes that hang down.
    const float lo = base < top ? base : top;
    const float hi = base < top ? top : base;
    const float x0 = x - 0.5f, x1 = x0 + 1.0f, z1 = z + 0.5f, z0 = z1 - 1.0f;
    // The depth is 1. From 0 to 3 the figure is two crossing quads; from 0 to 0.5, or at exactly
    // 1, it is the front and top faces.
    if (hi - lo > z1 - z0) {
        glVertex3f(x0, lo, z1);
        glVertex3f(x1, lo, z0);
        glVertex3f(x1, hi, z0);
        glVertex3f(x0, hi, z1);
        glVertex3f(x0, lo, z0);
        glVertex3f(x1, lo, z1);
        glVertex3f(x1, hi, z1);
        glVertex3f(x0, hi, z0);
    } else {
        glVertex3f(x0, lo, z1);
        glVertex3f(x1, lo, z1);
        glVertex3f(x1, hi, z1);
        glVertex3f(x0, hi, z1);
        glVertex3f(x0, hi, z1);
        glVertex3f(x0, hi, z0);
        glVertex3f(x1, hi, z0);
        glVertex3f(x1, hi, z1);
    }
}

}  // namespace

void DgBrancolBar::initClass()
{
    DG_NODE_INIT_CLASS(DgBrancolBar, DgBar, "DgBar");
}

DgBrancolBar::DgBrancolBar() : _children(new SoChildList(this))
{
    SO_NODE_CONSTRUCTOR(DgBrancolBar);
    SO_NODE_ADD_FIELD(colors, (kNoColumn));
    SO_NODE_ADD_FIELD(heights, (kNoColumn));
    SO_NODE_ADD_FIELD(offset, (0.0f, 0.0f, 0.0f));
    SO_NODE_ADD_FIELD(LODThresholds, (30.0f));
    SO_NODE_ADD_FIELD(visThreshold, (0.0f));
    SO_NODE_ADD_FIELD(defaultColor, (0.4f, 0.4f, 0.4f));
    SO_NODE_ADD_FIELD(defaultHeight, (1.0f));
    SO_NODE_ADD_FIELD(vScale, (1.0f));
    SO_NODE_ADD_FIELD(zeroStyle, (SOLID));
    SO_NODE_ADD_FIELD(nullStyle, (OUTLINE));
    SO_NODE_DEFINE_ENUM_VALUE(ZeroStyle, SOLID);
    SO_NODE_DEFINE_ENUM_VALUE(ZeroStyle, OUTLINE);
    SO_NODE_DEFINE_ENUM_VALUE(ZeroStyle, HIDDEN);
    SO_NODE_SET_SF_ENUM_TYPE(zeroStyle, ZeroStyle);
    SO_NODE_SET_SF_ENUM_TYPE(nullStyle, ZeroStyle);
    const float thresholds[] = {30.0f, 70.0f};
    // The field macro sets a single value, so the pair is stored here. Marking it as default
    // afterwards keeps the untouched field out of written scene files.
    LODThresholds.setValues(0, 2, thresholds);
    LODThresholds.setDefault(TRUE);
    // Both shared objects are made together, so testing one covers the other.
    if (!_pick) {
        _simCube = new DgSimpleCube;
        _pick = new DgFloorBox;
    }
    // Each instance lists the same pick nodes as its children, so what one pick sets there lasts
    // only until the next.
    _pick->appendTo(_children);
}

DgBrancolBar::~DgBrancolBar()
{
    delete _children;
}

SoChildList* DgBrancolBar::getChildren() const
{
    return _children;
}

void DgBrancolBar::GLRender(SoGLRenderAction* action)
{
    DvTable* table = _cell->table();
    if (table->nRows() == 0) return;  // the floor is row 0's
    bool failed = false;
    DvColumn* hcol = findColumn(table, heights, ColumnKind::FLOAT, false, failed);
    DvColumn* ccol = findColumn(table, colors, ColumnKind::COLOR, false, failed);
    if (failed) return;
    unsigned begin, end;
    servedRows(begin, end);
    const DgCellReader height(hcol);
    const DgCellReader color(ccol);
    const float* x = static_cast<const float*>(_cell->xpos()->array());
    const float* z = static_cast<const float*>(_cell->zpos()->array());
    const float* dist = static_cast<const float*>(_cell->dist()->array());
    const SbVec3f off = offset.getValue();
    // One level serves all rows: a row's own y is not read, which is why the y column is not
    // fetched here.
    const float base = DgFloorBox::floorLevel(_cell, off[1]);
    const float fallback = defaultHeight.getValue();
    const float scale = vScale.getValue();
    const int zero = zeroStyle.getValue(), null = nullStyle.getValue();
    SoState* state = action->getState();
    float t0, t1;
    // The factor is 1 at complexity 0.5, where the field's values apply as they stand, and 2 at
    // complexity 1.
    DgBandWalk::thresholds(LODThresholds, 2.0 * double(SoComplexityElement::get(state)), t0, t1);

    dgSendLazyGLState(state);
    DgSimpleCube& cube = *_simCube;
    cube._y = base;
    if (!color) {
        // Set both ways because quads and lines use the current GL colour while near boxes take
        // theirs from the cube.
        glColor3fv(defaultColor.getValue().getValue());
        cube._color = defaultColor.getValue().getValue();
    }
    DgBandWalk walk(t0, t1);
    for (unsigned r = begin; r < end; r++) {
        const float d = dist[r];
        int style = SOLID;
        float v = fallback;
        if (height) {
            const float* cell = height.floats(r);
            const bool isNull = DvFloatType::isNullFloat(cell);
            v = isNull ? 0.0f : *cell;
            // The zero test looks at the cell before scaling, and only a height column can lead to
            // a style other than SOLID. With the default styles a null cell gives height 0 and
            // OUTLINE, a cell of 0 gives SOLID, and so does 3.
            style = isNull ? null : v == 0.0f ? zero : SOLID;
        }
        const float h = v * scale;
        const float xr = x[r] + off[0];
        const float zr = z[r] + off[2];
        // Called before hidden rows are skipped, so the walk sees the distance of each row in
        // order.
        const DgBandWalk::Band band = walk.enter(d);
        if (style == HIDDEN) continue;
        switch (band) {
        case DgBandWalk::NEAR:
            // Applies to the near band alone; a row whose distance is zero, negative or NaN draws
            // no box.
            if (!(d > 0.0f)) break;
            if (style == SOLID) {
                if (color) cube._color = color.floats(r);
                cube._x = xr;
                cube._z = zr;
                cube._height = h;
                cube.GLRender();
                break;
            }
            // A line loop cannot be started inside the open quad batch, so the batch is closed
            // first and reopened afterwards for the next row. What is drawn is the unit footprint
            // on the floor, since a row with this style has height 0.
            glEnd();
            glBegin(GL_LINE_LOOP);
            shadeOf(color, r);
            glVertex3f(xr - 0.5f, base, zr + 0.5f);
            glVertex3f(xr + 0.5f, base, zr + 0.5f);
            glVertex3f(xr + 0.5f, base, zr - 0.5f);
            glVertex3f(xr - 0.5f, base, zr - 0.5f);
            glEnd();
            glBegin(GL_QUADS);
            break;
        case DgBandWalk::MIDDLE:
            shadeOf(color, r);
            if (style == OUTLINE) {
                glEnd();
                glBegin(GL_LINE_LOOP);
            }
            // An outlined row has height 0, so the figure takes its front-and-top form and
            // collapses onto the floor, and the loop traces the footprint.
            middleFigure(xr, zr, base, base + h);
            if (style == OUTLINE) {
                glEnd();
                glBegin(GL_QUADS);
            }
            break;
        case DgBandWalk::FAR:
            shadeOf(color, r);
            // Two vertices make one upright line, so a far row shows its height but no width.
            glVertex3f(xr, base, zr);
            glVertex3f(xr, base + h, zr);
            break;
        }
    }
    // Ends the primitive still open after the last row; it has to come before the state reset.
    walk.finish();
    dgResetLazyGLState(state);
}

// Gives the values GLRender would use, with a null height as 0. Style is not consulted, so a
// hidden row still has a foot and a height. On false the outputs must not be read.
bool DgBrancolBar::rowFoot(unsigned r, SbVec3f& foot, float& h)
{
    DvTable* table = _cell->table();
    bool failed = false;
    DvColumn* hcol = findColumn(table, heights, ColumnKind::FLOAT, false, failed);
    if (failed) return false;
    if (hcol) {
        const float* cell = static_cast<const float*>(hcol->datap(r));
        h = DvFloatType::isNullFloat(cell) ? 0.0f : *cell;
    } else {
        h = defaultHeight.getValue();
    }
    h *= vScale.getValue();
    const SbVec3f off = offset.getValue();
    // The y comes from the floor, not from row r, so the pick shape and the bounds stand where the
    // box is drawn.
    foot.setValue(*static_cast<const float*>(_cell->xpos()->datap(r)) + off[0],
                  DgFloorBox::floorLevel(_cell, off[1]),
                  *static_cast<const float*>(_cell->zpos()->datap(r)) + off[2]);
    return true;
}

void DgBrancolBar::rayPick(SoRayPickAction* action)
{
    const unsigned r = oneRow();
    SbVec3f foot;
    float h;
    if (!rowFoot(r, foot, h)) return;
    // Picking ignores the complexity: the bands are the field's own.
    float t0, t1;
    DgBandWalk::thresholds(LODThresholds, 1.0, t0, t1);
    const float d = *static_cast<const float*>(_cell->dist()->datap(r));
    // The near threshold plays no part. With the default 30 and 70, a row at distance 50 is picked
    // as a box although it may be drawn as two quads, and one at 70 as a line.
    _pick->pick(action, _children, d < t1, foot, h);
}

void DgBrancolBar::getBoundingBox(SoGetBoundingBoxAction* action)
{
    const unsigned r = oneRow();
    SbVec3f foot;
    float h;
    if (rowFoot(r, foot, h)) DgFloorBox::bound(action, foot, h);
}

SbBox3f DgBrancolBar::maxBox(DvTable* table)
{
    const float scale = vScale.getValue();
    // Starts as the flat footprint at y 0, so the floor stays inside the box whatever the heights
    // are.
    SbBox3f box;
    box.extendBy(SbVec3f(-0.5f, 0.0f, -0.5f));
    box.extendBy(SbVec3f(0.5f, 0.0f, 0.5f));
    bool failed = false;
    if (DvColumn* hcol = findColumn(table, heights, ColumnKind::NUMBER, false, failed)) {
        double value;
        // Heights from -2 to 5 with scale 2 give y from -4 to 10; heights from 1 to 5 give 0 to
        // 10, as the floor is already in. Extending by both ends also copes with a negative scale,
        // which swaps them.
        if (dgColumnMin(hcol, value)) box.extendBy(SbVec3f(0.5f, float(value * scale), 0.5f));
        if (dgColumnMax(hcol, value)) box.extendBy(SbVec3f(0.5f, float(value * scale), 0.5f));
    } else if (!failed) {
        box.extendBy(SbVec3f(0.5f, defaultHeight.getValue() * scale, 0.5f));
    }
    const SbVec3f off = offset.getValue();
    // Shifting both corners by the same offset moves the box without changing its size.
    return SbBox3f(box.getMin() + off, box.getMax() + off);
}
