/*
 * Draws the rows of the cell's table as flat discs in immediate OpenGL, each lifted above row 0's
 * y by its scaled height. GLRender rules out tables, radii and columns it can't draw before it
 * changes any GL state, then walks the served rows once and settles distance, height and style row
 * by row. The discs share one unit rim, which a single scale brings to the radius. maxBox works
 * from the largest height without drawing.
 */
#include "lib/dg/nodes/DgDiscBar.h"

#include <GL/gl.h>
#include <Inventor/actions/SoGLRenderAction.h>

#include <cmath>

#include "lib/dg/misc/DgCellReader.h"
#include "lib/dg/misc/DgColumnRange.h"
#include "lib/dg/misc/DgGLState.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dg/nodes/DgCell.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTable.h"

RCSID("$Id: DgDiscBar.cpp,v 1.1 $");

SO_NODE_SOURCE(DgDiscBar);

namespace {

const unsigned kNoColumn = 0xffffffffu;

// 17 points on the unit circle in the x-z plane, 22.5 degrees apart; the
// last repeats the first.
struct Rim {
    float points[17][3];
    Rim()
    {
        // Index 16 wraps to angle 0, so the closing point equals the first exactly; the sine of a
        // rounded full turn would not be quite 0. Step 4 is 90 degrees, the point on +z.
        for (int k = 0; k < 17; k++) {
            const double a = double(k % 16) * 22.5 * M_PI / 180.0;
            points[k][0] = float(std::cos(a));
            points[k][1] = 0.0f;
            points[k][2] = float(std::sin(a));
        }
    }
};

const Rim& rim()
{
    static const Rim r;
    return r;
}

}  // namespace

void DgDiscBar::initClass()
{
    DG_NODE_INIT_CLASS(DgDiscBar, DgBar, "DgBar");
}

DgDiscBar::DgDiscBar()
{
    SO_NODE_CONSTRUCTOR(DgDiscBar);
    SO_NODE_ADD_FIELD(heights, (kNoColumn));
    SO_NODE_ADD_FIELD(colors, (kNoColumn));
    SO_NODE_ADD_FIELD(radius, (0.5f));
    SO_NODE_ADD_FIELD(LODThreshold, (20.0f));
    SO_NODE_ADD_FIELD(defaultHeight, (1.0f));
    SO_NODE_ADD_FIELD(defaultColor, (0.3f, 0.3f, 0.3f));
    SO_NODE_ADD_FIELD(vScale, (1.0f));
    SO_NODE_ADD_FIELD(zeroStyle, (SOLID));
    SO_NODE_ADD_FIELD(nullStyle, (OUTLINE));
    SO_NODE_DEFINE_ENUM_VALUE(ZeroStyle, SOLID);
    SO_NODE_DEFINE_ENUM_VALUE(ZeroStyle, OUTLINE);
    SO_NODE_DEFINE_ENUM_VALUE(ZeroStyle, HIDDEN);
    SO_NODE_SET_SF_ENUM_TYPE(zeroStyle, ZeroStyle);
    SO_NODE_SET_SF_ENUM_TYPE(nullStyle, ZeroStyle);
}

DgDiscBar::~DgDiscBar() {}

void DgDiscBar::GLRender(SoGLRenderAction* action)
{
    DvTable* table = _cell->table();
    if (table->nRows() == 0) return;  // the floor is row 0's
    const float* dist = static_cast<const float*>(_cell->dist()->array());
    const float t = LODThreshold.getValue();
    // Sorted rows: the nearest is beyond the threshold, so are all.
    if (_cell->distSorted() && dist[0] > t) return;
    const float r = radius.getValue();
    // The division 1 / r below needs a nonzero, finite radius; NaN is turned away here as well.
    if (!(r != 0.0f && std::isfinite(r))) return;
    bool failed = false;
    // A null column with failed still false means that the field names none, and the default
    // height or colour serves instead.
    DvColumn* hcol = findColumn(table, heights, ColumnKind::NUMBER, false, failed);
    DvColumn* ccol = findColumn(table, colors, ColumnKind::COLOR, false, failed);
    if (failed) return;
    unsigned begin, end;
    servedRows(begin, end);
    const DgCellReader height(hcol);
    const DgCellReader color(ccol);
    const float* x = static_cast<const float*>(_cell->xpos()->array());
    const float* z = static_cast<const float*>(_cell->zpos()->array());
    const double y0 = static_cast<const float*>(_cell->ypos()->array())[0];
    // Translations pass through the glScalef below, so x and z are divided by the radius first:
    // with r 0.5 and x 3 the translation is 6, which the scale brings back to 3. Heights need no
    // such factor because y is scaled by 1.
    const double k = 1.0 / r;
    const float fallback = defaultHeight.getValue();
    const double scale = vScale.getValue();
    const int zero = zeroStyle.getValue(), null = nullStyle.getValue();
    const float(*points)[3] = rim().points;

    SoState* state = action->getState();
    // The raw GL calls below bypass Inventor's record of the current state, hence this call before
    // them and the reset after the last one.
    dgSendLazyGLState(state);
    const GLboolean culling = glIsEnabled(GL_CULL_FACE);
    // A disc is a single face that must show from below too, so culling is off here and comes back
    // only if it was on.
    glDisable(GL_CULL_FACE);
    glPushMatrix();
    glScalef(r, 1.0f, r);
    if (!color) glColor3fv(defaultColor.getValue().getValue());
    for (unsigned row = begin; row < end; row++) {
        const float d = dist[row];
        // Written so that a NaN distance is skipped as well; 0 and the threshold itself are both
        // outside the range.
        if (!(d > 0.0f && d < t)) continue;
        double h = fallback;
        // Without a height column the style stays SOLID, even when defaultHeight is 0.
        int style = SOLID;
        if (height) {
            const void* cell = height[row];
            if (hcol->type()->isNull(cell)) {
                h = 0.0;
                style = null;
            } else {
                h = hcol->type()->doubleValue(cell);
                if (h == 0.0) style = zero;
            }
        }
        if (style == HIDDEN) continue;
        glPushMatrix();
        // With y0 2, height 3 and vScale 0.5 the disc lies at y 3.5.
        glTranslatef(float(x[row] * k), float(h * scale + y0), float(z[row] * k));
        if (color) glColor3fv(color.floats(row));
        if (style == SOLID) {
            // A fan counter-clockwise seen from +y.
            glBegin(GL_TRIANGLE_FAN);
            glVertex3f(0.0f, 0.0f, 0.0f);
            for (int p = 16; p >= 0; p--) glVertex3fv(points[p]);
        } else {
            glBegin(GL_LINE_LOOP);
            // A line loop closes itself, so the repeated point 16 is left out.
            for (int p = 15; p >= 0; p--) glVertex3fv(points[p]);
        }
        glEnd();
        glPopMatrix();
    }
    glPopMatrix();
    if (culling) glEnable(GL_CULL_FACE);
    dgResetLazyGLState(state);
}

SbBox3f DgDiscBar::maxBox(DvTable* table)
{
    const float r = radius.getValue();
    float top = defaultHeight.getValue();
    bool failed = false;
    if (DvColumn* hcol = findColumn(table, heights, ColumnKind::NUMBER, false, failed)) {
        double largest;
        // A height column replaces the default even when it yields no maximum; the top is then 0.
        top = dgColumnMax(hcol, largest) ? float(largest) : 0.0f;
    }
    SbBox3f box;
    box.extendBy(SbVec3f(-r, 0.0f, -r));
    // extendBy orders the corners, so a negative top gives a box reaching below 0 rather than an
    // empty one.
    box.extendBy(SbVec3f(r, top * vScale.getValue(), r));
    return box;
}
