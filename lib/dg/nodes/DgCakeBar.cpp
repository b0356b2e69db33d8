/*
 * Draws, bounds and picks table rows by loading their values into one cake shape and traversing it
 * as the only child. The cell supplies the table, the row positions and the distances, so it must
 * have been set on the glyph before any of these actions. Because all instances write to the same
 * cake, each action fills in the fields it needs just before it traverses.
 */
#include "lib/dg/nodes/DgCakeBar.h"

#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoRayPickAction.h>

#include <cstdio>

#include "lib/dg/misc/DgCellReader.h"
#include "lib/dg/misc/DgColumnRange.h"
#include "lib/dg/misc/DgGLState.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/DgTraverseChild.h"
#include "lib/dg/misc/DgWriteVrmlAction.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dg/nodes/DgCake.h"
#include "lib/dg/nodes/DgCell.h"
#include "lib/dg/nodes/DgPieBar.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvFixedVectorType.h"
#include "platform/base/FatalAssert.h"

RCSID("$Id: DgCakeBar.cpp,v 1.1 $");

SO_NODE_SOURCE(DgCakeBar);

DgCake* DgCakeBar::_cake = nullptr;

void DgCakeBar::initClass()
{
    // Without this return a second call would register the VRML method again.
    if (getClassTypeId() != SoType::badType()) return;
    DG_NODE_INIT_CLASS(DgCakeBar, DgBar, "DgBar");
    DgWriteVrmlAction::addMethod(getClassTypeId(), writeVrmlCB);
}

DgCakeBar::DgCakeBar() : _children(new SoChildList(this))
{
    SO_NODE_CONSTRUCTOR(DgCakeBar);
    SO_NODE_ADD_FIELD(heights, (""));
    SO_NODE_ADD_FIELD(slices, (""));
    SO_NODE_ADD_FIELD(labels, (""));
    SO_NODE_ADD_FIELD(offset, (0.0f, 0.0f, 0.0f));
    SO_NODE_ADD_FIELD(scale, (1.0f));
    SO_NODE_ADD_FIELD(length, (2.0f));
    SO_NODE_ADD_FIELD(width, (1.0f));
    // The first instance makes the cake. Its own ref() keeps the cake alive when the last child
    // list naming it is deleted, so the static pointer stays valid for later instances.
    if (!_cake) {
        _cake = new DgCake;
        _cake->ref();
        // The cake's fields are written in the middle of traversals; with notification on, every
        // write would travel up to the cake's parents as a scene change.
        _cake->enableNotify(FALSE);
    }
    _children->append(_cake);
}

DgCakeBar::~DgCakeBar()
{
    delete _children;
}

SoChildList* DgCakeBar::getChildren() const
{
    return _children;
}

void DgCakeBar::GLRender(SoGLRenderAction* action)
{
    DvTable* table = _cell->table();
    bool failed = false;
    DvColumn* hcol = findColumn(table, heights, ColumnKind::FLOAT, true, failed);
    DvColumn* scol = findColumn(table, slices, ColumnKind::FLOAT_VECTOR, true, failed);
    if (failed) return;
    // The number of strips belongs to the column's type, so it is the same for all rows and is
    // read once.
    const int n = int(static_cast<DvFixedVectorType*>(scol->type())->nElements(nullptr));
    const DgCellReader height(hcol), slice(scol);
    const SbVec3f off = offset.getValue();
    const float s = scale.getValue();
    unsigned begin, end;
    servedRows(begin, end);
    // setValues() below can lengthen the field but not shorten it, so strips left by a glyph with
    // longer vectors have to be cut off here.
    _cake->slices.setNum(n);
    _cake->length = length.getValue();
    _cake->width = width.getValue();
    for (unsigned r = begin; r < end; r++) {
        // Length and width hold for the whole glyph; position, height and slices change with each
        // row and are set before its traversal.
        _cake->position = _cell->position(r) + off;
        _cake->height = s * *height.floats(r);
        _cake->slices.setValues(0, n, slice.floats(r));
        dgTraverseChild(action, _children, 0);
    }
    dgResetLazyGLState(action->getState());
}

void DgCakeBar::getBoundingBox(SoGetBoundingBoxAction* action)
{
    const unsigned r = oneRow();
    bool failed = false;
    DvColumn* hcol = findColumn(_cell->table(), heights, ColumnKind::FLOAT, true, failed);
    if (failed) return;
    // The row's own foot, where it is drawn.
    const SbVec3f p = _cell->position(r) + offset.getValue();
    const float h = scale.getValue() * *static_cast<const float*>(hcol->datap(r));
    SbBox3f box;
    // Two opposite corners are enough, and extendBy() puts them in order: with a negative height
    // the box reaches down from the foot instead of turning inside out.
    box.extendBy(SbVec3f(p[0], p[1], p[2] - width.getValue()));
    box.extendBy(SbVec3f(p[0] + length.getValue(), p[1] + h, p[2]));
    action->extendBy(box);
    // TRUE has the action transform the centre, which is given here in local coordinates.
    action->setCenter(box.getCenter(), TRUE);
}

void DgCakeBar::rayPick(SoRayPickAction* action)
{
    const unsigned r = oneRow();
    // Written as a negated comparison so that a NaN distance is turned away along with the
    // negative ones. Without a distance column the cell answers 0, and the row can be picked.
    if (!(_cell->distance(r) >= 0.0f)) return;
    bool failed = false;
    DvColumn* hcol = findColumn(_cell->table(), heights, ColumnKind::FLOAT, true, failed);
    if (failed) return;
    // The shared cake may still hold another row's or glyph's values, so every field that its
    // primitives read is set again. The slices are left alone because those primitives do not use
    // them.
    _cake->position = _cell->position(r) + offset.getValue();
    _cake->height = scale.getValue() * *static_cast<const float*>(hcol->datap(r));
    _cake->length = length.getValue();
    _cake->width = width.getValue();
    dgTraverseChild(action, _children, 0);
}

SbBox3f DgCakeBar::maxBox(DvTable* table)
{
    bool failed = false;
    double value;
    // Stays 0 when the column is not found or has no maximum, which gives a flat box of the full
    // length and width.
    float hmax = 0.0f;
    if (DvColumn* hcol = findColumn(table, heights, ColumnKind::FLOAT, false, failed))
        if (dgColumnMax(hcol, value)) hmax = float(value);
    return SbBox3f(0.0f, 0.0f, -width.getValue(), length.getValue(), scale.getValue() * hmax, 0.0f);
}

void DgCakeBar::writeVrmlCB(SoAction* action, SoNode* node)
{
    FATAL_ASSERT(action->isOfType(DgWriteVrmlAction::getClassTypeId()));
    FATAL_ASSERT(node->isOfType(getClassTypeId()));
    std::fputs("DgCakeBar:writeVrmlCB\n", stdout);
    static_cast<DgCakeBar*>(node)->writeVrml(static_cast<DgWriteVrmlAction*>(action));
}

void DgCakeBar::writeVrml(DgWriteVrmlAction* action)
{
    FATAL_ASSERT(action->isOfType(DgWriteVrmlAction::getClassTypeId()));
    std::fputs("not implemented yet\n", stdout);
}

void DgCakeBar::headerVrml(std::ostream& out)
{
    DgPieBar::writeProtoHeader(out, "Cake", "protos/cakes/CakeProto.wrl#Cake", "protos/cakes/SliceProto.wrl#Slice");
}
