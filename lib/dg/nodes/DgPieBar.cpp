/*
 * Draws one pie per table row, with radius, height and slice values read from columns named by the
 * fields. One static pie node serves every bar: its fields are overwritten for a row and it is
 * then traversed, so nothing may count on what it held before. GLRender does this for the served
 * rows, while the bounding box and pick methods handle the single row given by oneRow. maxBox
 * reads no single row and works from the column maxima.
 */
#include "lib/dg/nodes/DgPieBar.h"

#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoRayPickAction.h>

#include "lib/dg/misc/DgCellReader.h"
#include "lib/dg/misc/DgColumnRange.h"
#include "lib/dg/misc/DgGLState.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/DgTraverseChild.h"
#include "lib/dg/misc/DgWriteVrmlAction.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dg/nodes/DgCell.h"
#include "lib/dg/nodes/DgSimplePie.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvFixedVectorType.h"

RCSID("$Id: DgPieBar.cpp,v 1.1 $");

SO_NODE_SOURCE(DgPieBar);

DgSimplePie* DgPieBar::_pie = nullptr;

void DgPieBar::initClass()
{
    // Returning early keeps the VRML method from being registered a second time.
    if (getClassTypeId() != SoType::badType()) return;
    DG_NODE_INIT_CLASS(DgPieBar, DgBar, "DgBar");
    DgWriteVrmlAction::addMethod(getClassTypeId(), writeVrmlCB);
}

DgPieBar::DgPieBar() : _children(new SoChildList(this))
{
    SO_NODE_CONSTRUCTOR(DgPieBar);
    SO_NODE_ADD_FIELD(slices, (""));
    SO_NODE_ADD_FIELD(radii, (""));
    SO_NODE_ADD_FIELD(heights, (""));
    SO_NODE_ADD_FIELD(labels, (""));
    SO_NODE_ADD_FIELD(offset, (0.0f, 0.0f, 0.0f));
    SO_NODE_ADD_FIELD(scale, (1.0f));
    SO_NODE_ADD_FIELD(LODThresholds, (0.0f));
    const float thresholds[2] = {30.0f, 70.0f};
    // The field macro takes a single value, so the second threshold is added here; setDefault then
    // marks the pair as the default, so that it is not written out as a user's setting.
    LODThresholds.setValues(0, 2, thresholds);
    LODThresholds.setDefault(TRUE);
    if (!_pie) {
        _pie = new DgSimplePie;
        // This extra reference keeps the shared pie alive when the last bar deletes its child
        // list.
        _pie->ref();
        // Its fields change for every row during rendering, which must not count as scene changes.
        _pie->enableNotify(FALSE);
    }
    _children->append(_pie);
}

DgPieBar::~DgPieBar()
{
    delete _children;
}

SoChildList* DgPieBar::getChildren() const
{
    return _children;
}

// Farther pies get fewer segments: with the defaults, distance 50 gives 0.4 and 100 gives 0.15. A
// distance equal to a threshold still belongs to the nearer, finer step.
float DgPieBar::complexityAt(float distance) const
{
    // Missing thresholds keep their defaults.
    const int n = LODThresholds.getNum();
    const float t0 = n > 0 ? LODThresholds[0] : 30.0f;
    const float t1 = n > 1 ? LODThresholds[1] : 70.0f;
    return distance > t1 ? 0.15f : distance > t0 ? 0.4f : 0.8f;
}

void DgPieBar::GLRender(SoGLRenderAction* action)
{
    DvTable* table = _cell->table();
    bool failed = false;
    DvColumn* rcol = findColumn(table, radii, ColumnKind::FLOAT, true, failed);
    DvColumn* hcol = findColumn(table, heights, ColumnKind::FLOAT, true, failed);
    DvColumn* scol = findColumn(table, slices, ColumnKind::FLOAT_VECTOR, true, failed);
    // One flag serves all three lookups and is tested before the columns are used.
    if (failed) return;
    const int n = int(static_cast<DvFixedVectorType*>(scol->type())->nElements(nullptr));
    const DgCellReader radius(rcol), height(hcol), slice(scol);
    const SbVec3f off = offset.getValue();
    const float s = scale.getValue();
    unsigned begin, end;
    servedRows(begin, end);
    // setValues does not shorten a field, so without this, slices left by a longer vector, perhaps
    // another bar's, would stay in the pie.
    _pie->slices.setNum(n);
    for (unsigned r = begin; r < end; r++) {
        const float rad = *radius.floats(r);
        // Skips zero, negative and NaN radii.
        if (!(rad > 0.0f)) continue;
        _pie->position = _cell->position(r) + off;
        _pie->radius = rad;
        // scale applies to the height alone: a height of 3 at scale 2 draws 6 high, with the
        // radius unchanged.
        _pie->height = s * *height.floats(r);
        _pie->slices.setValues(0, n, slice.floats(r));
        _pie->complexity = complexityAt(_cell->distance(r));
        dgTraverseChild(action, _children, 0);
    }
    dgResetLazyGLState(action->getState());
}

void DgPieBar::getBoundingBox(SoGetBoundingBoxAction* action)
{
    const unsigned r = oneRow();
    bool failed = false;
    DvColumn* rcol = findColumn(_cell->table(), radii, ColumnKind::FLOAT, true, failed);
    DvColumn* hcol = findColumn(_cell->table(), heights, ColumnKind::FLOAT, true, failed);
    if (failed) return;
    const float rad = *static_cast<const float*>(rcol->datap(r));
    // The same test as in GLRender, so a row that draws no pie adds no box.
    if (!(rad > 0.0f)) return;
    // The row's own foot, where it is drawn.
    const SbVec3f p = _cell->position(r) + offset.getValue();
    const float h = scale.getValue() * *static_cast<const float*>(hcol->datap(r));
    SbBox3f box;
    // Extending by two opposite corners also works for a negative height. A foot at (1, 0, 2) with
    // radius 0.5 and height 3 gives (0.5, 0, 1.5) to (1.5, 3, 2.5).
    box.extendBy(SbVec3f(p[0] - rad, p[1], p[2] - rad));
    box.extendBy(SbVec3f(p[0] + rad, p[1] + h, p[2] + rad));
    action->extendBy(box);
    // TRUE has the centre transformed by the action's current matrix, as the box is.
    action->setCenter(box.getCenter(), TRUE);
}

void DgPieBar::rayPick(SoRayPickAction* action)
{
    const unsigned r = oneRow();
    // Rows at distance 0, below it or NaN cannot be picked.
    if (!(_cell->distance(r) > 0.0f)) return;
    bool failed = false;
    DvColumn* rcol = findColumn(_cell->table(), radii, ColumnKind::FLOAT, true, failed);
    DvColumn* hcol = findColumn(_cell->table(), heights, ColumnKind::FLOAT, true, failed);
    if (failed) return;
    // The shared pie may still hold another row or another bar's values, so place and size are set
    // again. Slices and complexity are not touched here.
    _pie->position = _cell->position(r) + offset.getValue();
    _pie->height = scale.getValue() * *static_cast<const float*>(hcol->datap(r));
    _pie->radius = *static_cast<const float*>(rcol->datap(r));
    dgTraverseChild(action, _children, 0);
}

SbBox3f DgPieBar::maxBox(DvTable* table)
{
    bool failed = false;
    double value;
    float rmax = 0.0f, hmax = 0.0f;
    // A missing column or one without a maximum leaves 0, which flattens the box in that
    // direction. The box is relative to a row's foot: neither position nor offset enters.
    if (DvColumn* rcol = findColumn(table, radii, ColumnKind::FLOAT, false, failed))
        if (dgColumnMax(rcol, value)) rmax = float(value);
    if (DvColumn* hcol = findColumn(table, heights, ColumnKind::FLOAT, false, failed))
        if (dgColumnMax(hcol, value)) hmax = float(value);
    return SbBox3f(-rmax, 0.0f, -rmax, rmax, scale.getValue() * hmax, rmax);
}
