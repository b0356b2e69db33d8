/*
 * Draws and picks table rows by loading one shared DgSphere with a row's position and radius, then
 * traversing it as a child. Because the shape is shared, its fields must be set just before each
 * traversal and hold nothing lasting between rows or glyphs. Drawing also lends it a colour
 * pointer and sets up a lighting state in which that colour drives the diffuse material. Both
 * paths read positions and distances from _cell, which must be set beforehand, and skip rows whose
 * distance is not positive.
 */
#include "lib/dg/nodes/DgSphereBar.h"

#include <GL/gl.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoRayPickAction.h>

#include <cmath>

#include "lib/dg/misc/DgCellReader.h"
#include "lib/dg/misc/DgColumnRange.h"
#include "lib/dg/misc/DgGLState.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/DgTraverseChild.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dg/nodes/DgCell.h"
#include "lib/dg/nodes/DgSphere.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvColorVectorType.h"
#include "lib/dv/types/DvFloatType.h"

RCSID("$Id: DgSphereBar.cpp,v 1.1 $");

SO_NODE_SOURCE(DgSphereBar);

DgSphere* DgSphereBar::_sphere = nullptr;

namespace {

const float kNullGrey[3] = {0.2f, 0.2f, 0.2f};

// The radius of a size: its cube root, or 1 for a null size.
float radiusOf(const float* size)
{
    // The cube root makes volume proportional to size: 8 gives radius 2 and 27 gives radius 3.
    return DvFloatType::isNullFloat(size) ? 1.0f : float(std::cbrt(double(*size)));
}

}  // namespace

void DgSphereBar::initClass()
{
    DG_NODE_INIT_CLASS(DgSphereBar, DgBar, "DgBar");
}

DgSphereBar::DgSphereBar() : _children(new SoChildList(this))
{
    SO_NODE_CONSTRUCTOR(DgSphereBar);
    SO_NODE_ADD_FIELD(colors, (""));
    SO_NODE_ADD_FIELD(sizes, (""));
    SO_NODE_ADD_FIELD(scale, (1.0f));
    SO_NODE_ADD_FIELD(offset, (0.0f, 0.0f, 0.0f));
    // The first instance creates the sphere, and the extra reference keeps it alive when glyphs
    // and their child lists go away. Notification is off because rendering rewrites its fields for
    // row after row, and each write would otherwise be reported to the glyphs holding it.
    if (!_sphere) {
        _sphere = new DgSphere;
        _sphere->ref();
        _sphere->enableNotify(FALSE);
    }
    _children->append(_sphere);
}

DgSphereBar::~DgSphereBar()
{
    delete _children;
}

SoChildList* DgSphereBar::getChildren() const
{
    return _children;
}

void DgSphereBar::GLRender(SoGLRenderAction* action)
{
    DvTable* table = _cell->table();
    bool failed = false;
    DvColumn* scol = findColumn(table, sizes, ColumnKind::FLOAT, true, failed);
    DvColumn* ccol = findColumn(table, colors, ColumnKind::COLOR, true, failed);
    // This return comes before any GL state is touched, so a failed lookup leaves nothing to undo.
    if (failed) return;
    unsigned begin, end;
    servedRows(begin, end);
    const DgCellReader size(scol);
    const DgCellReader color(ccol);
    const float* x = static_cast<const float*>(_cell->xpos()->array());
    const float* y = static_cast<const float*>(_cell->ypos()->array());
    const float* z = static_cast<const float*>(_cell->zpos()->array());
    const float* dist = static_cast<const float*>(_cell->dist()->array());
    const float s = scale.getValue();
    const SbVec3f off = offset.getValue();

    SoState* state = action->getState();
    // The toolkit's pending state goes out before the direct GL calls, and its record is reset
    // after the attributes are popped. Later shapes then do not rely on values changed here.
    dgSendLazyGLState(state);
    // The light model and material set here go back with the enable bits.
    glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT);
    glEnable(GL_LIGHTING);
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
    glMaterialfv(GL_FRONT, GL_EMISSION, black);
    glMaterialfv(GL_FRONT, GL_AMBIENT, black);
    // The tracked parameter is chosen before tracking is enabled. In the other order GL's default
    // mode would copy the current colour into ambient as well, undoing the black set above.
    glColorMaterial(GL_FRONT, GL_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    for (unsigned r = begin; r < end; r++) {
        // Written as a negation so that a NaN distance is skipped too.
        if (!(dist[r] > 0.0f)) continue;
        _sphere->position.setValue(x[r] + off[0], y[r] + off[1], z[r] + off[2]);
        const float* c = color.floats(r);
        // The sphere borrows this pointer and reads it during the traversal below, where its
        // glColor call feeds the diffuse material.
        _sphere->_color = DvColorVectorType::isNullColor(c) ? kNullGrey : c;
        _sphere->radius = radiusOf(size.floats(r)) * s;
        dgTraverseChild(action, _children, 0);
    }
    glPopAttrib();
    dgResetLazyGLState(state);
}

void DgSphereBar::rayPick(SoRayPickAction* action)
{
    const unsigned r = oneRow();
    if (!(*static_cast<const float*>(_cell->dist()->datap(r)) > 0.0f)) return;
    bool failed = false;
    // Picking needs no colour, so a failed colour lookup does not stop it.
    DvColumn* scol = findColumn(_cell->table(), sizes, ColumnKind::FLOAT, true, failed);
    if (failed) return;
    const SbVec3f off = offset.getValue();
    _sphere->position.setValue(*static_cast<const float*>(_cell->xpos()->datap(r)) + off[0],
                               *static_cast<const float*>(_cell->ypos()->datap(r)) + off[1],
                               *static_cast<const float*>(_cell->zpos()->datap(r)) + off[2]);
    _sphere->radius = radiusOf(static_cast<const float*>(scol->datap(r))) * scale.getValue();
    dgTraverseChild(action, _children, 0);
}

SbBox3f DgSphereBar::maxBox(DvTable* table)
{
    float r0 = 1.0f;
    bool failed = false;
    double largest;
    // The radius stays 1 if the column is not found or has no maximum. A largest size of 27 with
    // scale 2 gives a box from -6 to 6.
    if (DvColumn* scol = findColumn(table, sizes, ColumnKind::FLOAT, false, failed))
        if (dgColumnMax(scol, largest)) r0 = float(std::cbrt(largest));
    const float s = r0 * scale.getValue();
    SbBox3f box;
    // Extending by both corners keeps the box valid for a negative scale, where s and -s change
    // places.
    box.extendBy(SbVec3f(-s, -s, -s));
    box.extendBy(SbVec3f(s, s, s));
    return box;
}
