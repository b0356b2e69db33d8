/*
 * Draws the rows of a table as blended splats by moving a single child splat from row to row.
 * GLRender checks the columns, takes the view rotation from get_rotations, has sortRows rebuild
 * the cached sorted table when it is out of date, and then walks that table backwards. Colour,
 * opacity and rotation reach the splat through its public members, position and radius through its
 * fields. The exponential table and the point size range are shared by all glyphs: the first
 * constructor fills the one, and the first render reads the other before get_rotations needs it.
 */
#include "lib/dg/nodes/DgSplatBar.h"

#include <GL/gl.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/errors/SoDebugError.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "lib/dg/misc/DgCellReader.h"
#include "lib/dg/misc/DgGLState.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/DgReplaceHeld.h"
#include "lib/dg/misc/DgTraverseChild.h"
#include "lib/dg/misc/DgWriteVrmlAction.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dg/nodes/DgCell.h"
#include "lib/dg/nodes/DgSplatConstant.h"
#include "lib/dg/nodes/DgSplatGaussian.h"
#include "lib/dg/nodes/DgSplatLinear.h"
#include "lib/dg/nodes/DgSplatTexture.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/ops/DvSortOp.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvColorVectorType.h"

RCSID("$Id: DgSplatBar.cpp,v 1.1 $");

SO_NODE_SOURCE(DgSplatBar);

float DgSplatBar::_expTable[1000];
float DgSplatBar::_ptSizeRange[2] = {1.0f, 1.0f};
bool DgSplatBar::_ptSizeRangeRead = false;

namespace {

// The new node has no reference yet; the child list it is appended to takes one and so keeps it
// alive.
DgSplat* newSplat(DgSplatBar::Style style)
{
    switch (style) {
    case DgSplatBar::CONSTANT:
        return new DgSplatConstant;
    case DgSplatBar::GAUSSIAN:
        return new DgSplatGaussian;
    case DgSplatBar::TEXTURE:
        return new DgSplatTexture;
    default:
        return new DgSplatLinear;
    }
}

}  // namespace

void DgSplatBar::initClass()
{
    // A second call ends here, so the class and its VRML method are registered once.
    if (getClassTypeId() != SoType::badType()) return;
    DG_NODE_INIT_CLASS(DgSplatBar, DgBar, "DgBar");
    DgWriteVrmlAction::addMethod(getClassTypeId(), writeVrmlCB);
}

DgSplatBar::DgSplatBar(Style style)
    : _children(new SoChildList(this)), _splat(nullptr), _style(style), _pointSize(0), _sortedTable(nullptr),
      _lastTable(nullptr), _xIndex(0), _yIndex(0), _zIndex(0)
{
    SO_NODE_CONSTRUCTOR(DgSplatBar);
    SO_NODE_ADD_FIELD(colors, (""));
    SO_NODE_ADD_FIELD(opacities, (""));
    SO_NODE_ADD_FIELD(size, (1.33f));
    SO_NODE_ADD_FIELD(opacityScale, (1.0f));
    // One fill serves every glyph. Entry i holds exp(-i / 100), so entry 50 is about 0.607. The
    // last entry is set to exactly 0 instead of about 0.00005, which makes the strongest rows
    // fully opaque.
    static bool filled = false;
    if (!filled) {
        filled = true;
        _expTable[0] = 1.0f;
        for (int i = 1; i < 999; i++) _expTable[i] = float(std::exp(-10.0 * i / 1000.0));
        _expTable[999] = 0.0f;
    }
    // Corrected before newSplat runs, so that _style, which also steers the point size and the
    // VRML prototype, agrees with the node built.
    if (style < CONSTANT || style > TEXTURE) {
        SoDebugError::postWarning("DgSplatBar::DgSplatBar", "unknown splat style %d: drawing linear splats",
                                  int(style));
        _style = LINEAR;
    }
    _lastRotation.makeIdentity();
    _splat = newSplat(_style);
    // Set row by row while drawing: nobody is to hear of it.
    _splat->enableNotify(FALSE);
    _children->append(_splat);
}

DgSplatBar::~DgSplatBar()
{
    // Deleting the list releases the splat, so _splat needs no unref of its own.
    delete _children;
    if (_sortedTable) _sortedTable->unref();
    if (_lastTable) _lastTable->unref();
}

SoChildList* DgSplatBar::getChildren() const
{
    return _children;
}

SbMatrix DgSplatBar::get_rotations(SoState*)
{
    const SbMatrix m = dgModelViewProjection();
    // The rotation part of the factored matrix (the toolkit's own factor()
    // is not implemented; getTransform gives the same rotation).
    SbVec3f translation, scale;
    SbRotation rotation, scaleOrientation;
    m.getTransform(translation, rotation, scale, scaleOrientation);
    SbMatrix u;
    rotation.getValue(u);
    if (_style == CONSTANT) {
        // The eye-space depth of the point (10, 10, 10) sets the size.
        float mv[16];
        // GL stores matrices by column, so elements 2, 6, 10 and 14 form the row that yields
        // eye-space z.
        glGetFloatv(GL_MODELVIEW_MATRIX, mv);
        const float z = float(10.0 * mv[2] + 10.0 * mv[6] + 10.0 * mv[10] + double(mv[14]));
        // The size shrinks with the distance from z = -5. With size 1.33 and z = -10 this is 3990
        // / 5 = 798, before the bounds below are applied.
        const double p = std::trunc(double(size.getValue() * 3000.0f) / std::fabs(double(z) + 5.0));
        // At z = -5 the division gives infinity, which is cut to 1e9 and then to the upper bound;
        // a size of 0 there gives NaN, which takes the lower bound. The cast to unsigned thus
        // never sees NaN or infinity from the division.
        float bounded = std::isnan(p) ? _ptSizeRange[0] : p > 1e9 ? 1e9f : float(p);
        if (bounded < _ptSizeRange[0]) bounded = _ptSizeRange[0];
        if (bounded > _ptSizeRange[1]) bounded = _ptSizeRange[1];
        _pointSize = unsigned(bounded);
    }
    return u;
}

void DgSplatBar::sortRows(DvTable* table, const SbMatrix& rot)
{
    // The transpose of a rotation is its inverse, so it cancels the view's rotation and turns the
    // splat towards the viewer.
    _splat->_matrix = rot.transpose();
    // Works on a copy, so that the added columns and the new row order do not touch the cell's own
    // table.
    DvTable* unsorted = table->copy(4, DvName("unsortedTable"));
    unsorted->ref();
    // The indices are kept because GLRender fetches the positions from the sorted table by index.
    _xIndex = unsorted->addColumn(_cell->xpos());
    _yIndex = unsorted->addColumn(_cell->ypos());
    _zIndex = unsorted->addColumn(_cell->zpos());
    const unsigned distIndex = unsorted->addColumn(_cell->dist());
    DvSortOp* sort = new DvSortOp(distIndex, DV_COMPARE_ORDER, DV_ASCENDING);
    sort->ref();
    dgReplaceHeld(_sortedTable, sort->operate(unsorted, "sortedTable"));
    sort->unref();
    unsorted->unref();
    // Rotation and table are remembered together with the sorted result; GLRender compares both to
    // decide whether that result still holds.
    _lastRotation = rot;
    dgReplaceHeld(_lastTable, table);
}

void DgSplatBar::GLRender(SoGLRenderAction* action)
{
    SoState* state = action->getState();
    DvTable* table = _cell->table();
    bool failed = false;
    findColumn(table, colors, ColumnKind::COLOR, true, failed);
    findColumn(table, opacities, ColumnKind::FLOAT, true, failed);
    // Leaves before any GL state is changed, so there is nothing to restore.
    if (failed || !_cell->xpos() || !_cell->ypos() || !_cell->zpos() || !_cell->dist()) return;
    if (!_ptSizeRangeRead) {
        // Read here, where a GL context is current.
        _ptSizeRangeRead = true;
        glGetFloatv(GL_LINE_WIDTH_RANGE, _ptSizeRange);
    }

    const SbMatrix rot = get_rotations(state);
    // The rotations are compared element by element, so a turn that changes none by more than 0.01
    // keeps both the old order and the old facing. _lastTable is held, so its address cannot pass
    // to a new table and be mistaken for the old one.
    if (!_sortedTable || table != _lastTable || !rot.equals(_lastRotation, 0.01f)) sortRows(table, rot);
    // Looked up again, because the columns checked above belong to the unsorted table and their
    // rows are in another order.
    const DgCellReader color(findColumn(_sortedTable, colors, ColumnKind::COLOR, true, failed));
    const DgCellReader opacity(findColumn(_sortedTable, opacities, ColumnKind::FLOAT, true, failed));
    const DgCellReader x(_sortedTable->column(_xIndex));
    const DgCellReader y(_sortedTable->column(_yIndex));
    const DgCellReader z(_sortedTable->column(_zIndex));
    const unsigned n = _sortedTable->nRows();

    _splat->initGLRender(action);
    // Set inside the run, so that restoreGLRender also brings back the caller's point size.
    if (_style == CONSTANT) glPointSize(float(_pointSize));
    _splat->radius = size.getValue();
    const float s = float(double(opacityScale.getValue()) * 100.0);
    // Distances increase with the row index, so counting down draws the farthest first. The test
    // comes before the decrement, which keeps the unsigned index from wrapping when there are no
    // rows.
    for (unsigned i = n; i-- > 0;) {
        const float k = s * *opacity.floats(i);
        // Written as a negation so that a NaN opacity is skipped as well and never reaches the
        // integer cast below.
        if (!(k >= 3.0f)) continue;
        _splat->position.setValue(*x.floats(i), *y.floats(i), *z.floats(i));
        const float* c = color.floats(i);
        _splat->_color = DvColorVectorType::isNullColor(c) ? DgSplat::GREY : c;
        // An opacity value of 0.5 with a scale of 1 gives k = 50 and an alpha of 1 - 0.607 =
        // 0.393. From 999 upwards the last entry is used, which gives 1 and keeps the index inside
        // the table.
        _splat->_alpha = float(1.0 - double(_expTable[k >= 999.0f ? 999 : int(k)]));
        dgTraverseChild(action, _children, 0);
    }
    _splat->restoreGLRender(action);
    dgResetLazyGLState(state);
}

void DgSplatBar::rayPick(SoRayPickAction* action)
{
    const unsigned r = oneRow();
    // A distance that is zero, negative or NaN ends the pick here.
    if (!(_cell->distance(r) > 0.0f)) return;
    _splat->position = _cell->position(r);
    _splat->radius = size.getValue();
    dgTraverseChild(action, _children, 0);
}

void DgSplatBar::printColumn(DvTable* table, unsigned column)
{
    const unsigned rows = table ? table->nRows() : 0;
    std::printf("colindex = %d the number of rows is %d\n", int(column), int(rows));
    if (!table || column >= table->nColumns()) {
        std::fprintf(stderr, "printColumn: the table has no column %u\n", column);
        return;
    }
    const DvColumn* cells = table->column(column);
    const DvDataType* type = cells->type();
    // Bounded by the column's own item count too, in case it holds fewer cells than the table has
    // rows.
    const unsigned shown = std::min({rows, cells->nItems(), 200u});
    for (unsigned i = 0; i < shown; i++) {
        const char* text = type->supportsStringValue() ? type->stringValue(cells->datap(i), DV_STRING_PRECISE, nullptr)
                                                       : "***";
        std::printf("%s\t", text ? text : "");
    }
    std::printf("\n\n");
}

SbBox3f DgSplatBar::maxBox(DvTable*)
{
    const float half = float(double(size.getValue()) / 2.0);
    return SbBox3f(-half, -half, -half, half, half, half);
}
