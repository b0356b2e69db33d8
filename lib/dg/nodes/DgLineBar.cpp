/*
 * Turns the listed float columns into one vertex array and draws, picks or bounds single rows of
 * it. GLRender and rayPick first call buildPoints, which refills the array when its source has
 * changed, then aimLine, which points the shared line set at one row's stretch of vertices, then
 * traverse that line set. The bounding methods read the columns directly and need no vertices.
 * Since all glyphs of this class share the line set, it must be aimed again right before each
 * traversal.
 */
#include "lib/dg/nodes/DgLineBar.h"

#include <GL/gl.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/elements/SoLazyElement.h>
#include <Inventor/elements/SoShapeStyleElement.h>
#include <Inventor/misc/SoState.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoVertexProperty.h>

#include <cstdint>
#include <cstdio>

#include "lib/dg/misc/DgCellReader.h"
#include "lib/dg/misc/DgColumnRange.h"
#include "lib/dg/misc/DgGLState.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/DgReplaceHeld.h"
#include "lib/dg/misc/DgTraverseChild.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dg/nodes/DgCell.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvFloatType.h"

RCSID("$Id: DgLineBar.cpp,v 1.1 $");

SO_NODE_SOURCE(DgLineBar);

SoLineSet* DgLineBar::_line = nullptr;

namespace {

const uint32_t kLineColor = 0xdf7b0702u;

// The packed colour with an alpha byte for opacity s (0..0.99): as the
// drawing always did it, through a signed sum truncated toward zero, which
// rounds 256 s up.
uint32_t withAlpha(uint32_t packed, float s)
{
    // The top bit of kLineColor is set, so base is negative and truncation toward zero moves the
    // sum up: s = 0.3 adds 76.8 and gives an alpha of 77. The largest s, 0.99, adds 253.44 and
    // gives 254, which still fits the low byte.
    const int32_t base = int32_t(packed & 0xffffff00u);
    return uint32_t(int32_t(double(base) + 256.0 * double(s)));
}

}  // namespace

void DgLineBar::initClass()
{
    DG_NODE_INIT_CLASS(DgLineBar, DgBar, "DgBar");
}

DgLineBar::DgLineBar()
    : _points(new SoVertexProperty), _builtFrom(nullptr), _builtRows(0), _children(new SoChildList(this))
{
    SO_NODE_CONSTRUCTOR(DgLineBar);
    SO_NODE_ADD_FIELD(coords, (""));
    SO_NODE_ADD_FIELD(scale, (1.0f));
    _points->ref();
    _points->orderedRGBA.setValue(kLineColor);
    _points->materialBinding = SoVertexProperty::OVERALL;
    if (!_line) {
        _line = new SoLineSet;
        _line->ref();
        // The line set is changed for each row during traversal; with notification on, those
        // changes would travel up to its parents and could ask for another redraw.
        _line->enableNotify(FALSE);
    }
    _children->append(_line);
}

DgLineBar::~DgLineBar()
{
    // The class-wide reference keeps the line set alive for other glyphs when this child list
    // goes.
    delete _children;
    _points->unref();
    dgReplaceHeld<DvTable>(_builtFrom, nullptr);
}

SoChildList* DgLineBar::getChildren() const
{
    return _children;
}

// An empty name counts as missing without a lookup. An empty coords list succeeds with no columns,
// and after a failure columns may hold the ones found before it.
bool DgLineBar::levelColumns(DvTable* table, std::vector<DvColumn*>& columns)
{
    columns.clear();
    for (int j = 0; j < coords.getNum(); j++) {
        const SbString& name = coords[j];
        DvColumn* column = name.getLength() > 0
                               ? table->findColumn(DvName(name.getString()), table->getColumnLookupDirection())
                               : nullptr;
        const std::string quoted = std::string("\"") + name.getString() + "\"";
        if (!column) {
            _levelWarnings.post(this, coords, quoted, "is missing");
            return false;
        }
        if (!column->type()->isSubClass(DvFloatType::getClassTypeId())) {
            _levelWarnings.post(this, coords, quoted, "does not hold floats");
            return false;
        }
        columns.push_back(column);
    }
    return true;
}

bool DgLineBar::buildPoints()
{
    DvTable* table = _cell->table();
    std::vector<std::string> names;
    for (int j = 0; j < coords.getNum(); j++) names.emplace_back(coords[j].getString());
    const unsigned m = table->nRows();
    // Compares the table's address, the names and the row count, not the cell values.
    if (table == _builtFrom && names == _builtNames && m == _builtRows) return true;
    std::vector<DvColumn*> columns;
    if (!levelColumns(table, columns)) return false;

    std::printf("table oldtable %ju %ju\n", uintmax_t(uintptr_t(table)), uintmax_t(uintptr_t(_builtFrom)));
    std::fflush(stdout);
    const int n = int(columns.size());
    // This runs inside a render or pick, so the edits must not notify; the former setting comes
    // back afterwards.
    const SbBool was = _points->enableNotify(FALSE);
    _points->orderedRGBA.setValue(kLineColor);
    _points->materialBinding = SoVertexProperty::OVERALL;
    _points->vertex.setNum(n * int(m));
    SbVec3f* points = _points->vertex.startEditing();
    for (int j = 0; j < n; j++) {
        const DgCellReader values(columns[size_t(j)]);
        // A row's points lie side by side, n per row, so that one start index and one count select
        // a poly-line. With 3 columns, row 2 of column 1 goes to index 7, and a value of 25 is
        // stored there as (2.5, 1, 0).
        for (unsigned r = 0; r < m; r++)
            points[size_t(r) * n + j].setValue(float(double(*values.floats(r)) / 10.0), float(j), 0.0f);
    }
    _points->vertex.finishEditing();
    _points->enableNotify(was);
    // Holding the table keeps its address from being reused by a new one, which the pointer
    // comparison above relies on.
    dgReplaceHeld(_builtFrom, table);
    _builtNames = names;
    _builtRows = m;
    return true;
}

// buildPoints must have succeeded first. With 3 columns, row 2 starts at vertex 6 and uses 3
// vertices.
void DgLineBar::aimLine(unsigned r) const
{
    const int n = coords.getNum();
    _line->vertexProperty = _points;
    _line->numVertices.setValue(n);
    _line->startIndex = int(r) * n;
}

void DgLineBar::GLRender(SoGLRenderAction* action)
{
    float s = scale.getValue();
    // An opacity of 1 would add 256 in withAlpha and carry into the blue byte.
    if (s > 0.99f) s = 0.99f;
    if (s < 0.0f) s = 0.0f;
    unsigned begin, end;
    servedRows(begin, end);
    if (!buildPoints()) return;
    // Must follow buildPoints, which puts the plain colour back when it rebuilds.
    _points->orderedRGBA.setValue(withAlpha(kLineColor, s));

    SoState* state = action->getState();
    if (s > 0.0f) {
        // Lighting and the depth function are changed by direct GL calls, so they are saved here
        // and restored by hand after the rows.
        const GLboolean lighting = glIsEnabled(GL_LIGHTING);
        GLint depthFunc;
        glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
        glDisable(GL_LIGHTING);
        glDepthFunc(GL_ALWAYS);  // over everything
        // Blended now: a delayed transparent line would come back through
        // its path and draw every row again, after this pass.
        state->push();
        SoShapeStyleElement::setTransparencyType(state, SoGLRenderAction::BLEND);
        SoLazyElement::setTransparencyType(state, SoGLRenderAction::BLEND);
        for (unsigned r = begin; r < end; r++) {
            aimLine(r);
            dgTraverseChild(action, _children, 0);
        }
        state->pop();
        if (lighting) glEnable(GL_LIGHTING);
        glDepthFunc(GLenum(depthFunc));
    }
    dgResetLazyGLState(state);
}

void DgLineBar::rayPick(SoRayPickAction* action)
{
    const unsigned r = oneRow();
    if (!buildPoints()) return;
    aimLine(r);
    dgTraverseChild(action, _children, 0);
}

// Needs at least one column; both callers make sure of that. With 4 columns and values from 5 to
// 30 the box runs from (0.5, 0, 0) to (3, 3, 0).
SbBox3f DgLineBar::levelBox(double low, double high) const
{
    SbBox3f box;
    box.extendBy(SbVec3f(float(low / 10.0), 0.0f, 0.0f));
    box.extendBy(SbVec3f(float(high / 10.0), float(coords.getNum() - 1), 0.0f));
    return box;
}

void DgLineBar::getBoundingBox(SoGetBoundingBoxAction* action)
{
    const unsigned r = oneRow();
    std::vector<DvColumn*> columns;
    if (!levelColumns(_cell->table(), columns) || columns.empty()) return;
    double low = 0.0, high = 0.0;
    for (size_t j = 0; j < columns.size(); j++) {
        const double v = columns[j]->type()->doubleValue(columns[j]->datap(r));
        low = j == 0 || v < low ? v : low;
        high = j == 0 || v > high ? v : high;
    }
    const SbBox3f box = levelBox(low, high);
    action->extendBy(box);
    action->setCenter(box.getCenter(), TRUE);
}

SbBox3f DgLineBar::maxBox(DvTable* table)
{
    std::vector<DvColumn*> columns;
    if (!levelColumns(table, columns)) return SbBox3f();
    bool any = false;
    double low = 0.0, high = 0.0;
    // The first value sets both ends, so the initial zeros never widen the range. A column that
    // yields no minimum or maximum adds nothing.
    auto take = [&](double v) {
        low = any && low < v ? low : v;
        high = any && high > v ? high : v;
        any = true;
    };
    for (DvColumn* column : columns) {
        double v;
        if (dgColumnMin(column, v)) take(v);
        if (dgColumnMax(column, v)) take(v);
    }
    return any ? levelBox(low, high) : SbBox3f();
}
