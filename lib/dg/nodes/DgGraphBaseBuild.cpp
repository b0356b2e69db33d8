// Building a graph base's children (block and graph) and placing, sizing
// and colouring them from the summary row.
#include "lib/dg/nodes/DgGraphBase.h"

#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/errors/SoDebugError.h>
#include <Inventor/misc/SoChildList.h>

#include "lib/dg/misc/DgFullPath.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dg/nodes/DgCube.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvColorVectorType.h"
#include "lib/dv/types/DvDataType.h"
#include "platform/base/FatalAssert.h"

RCSID("$Id: DgGraphBaseBuild.cpp,v 1.1 $");

namespace {

constexpr unsigned kNoColumn = 0xffffffffu;
// The graph stands this far above the block's top.
constexpr float kGraphLift = 0.02f;

// Each value is a bit of its own, because warnOnce collects the causes in _warned with OR; the
// next cause to be added would be 16.
enum WarnCause : unsigned {
    WARN_SHAPE = 1,
    WARN_COLUMN = 2,
    WARN_COLOR = 4,
    WARN_POSITION = 8,
};

}  // namespace

void DgGraphBase::warnOnce(unsigned cause, const char* text)
{
    if (_warned & cause) return;
    _warned |= cause;
    SoDebugError::postWarning("DgGraphBase", "%s", text);
}

DgCube* DgGraphBase::defaultShape()
{
    // The cube is returned with no reference held; generateChildren appends it to _children, which
    // takes one and keeps it alive.
    DgCube* cube = new DgCube;
    cube->enableNotify(FALSE);
    return cube;
}

SbBox3f DgGraphBase::measureGraph(SoAction* action)
{
    SoNode* child = usableGraph();
    if (!child) return SbBox3f(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    _measuringGraph = true;
    SoPath* path = dgCopyFullPath(action->getCurPath());
    path->ref();
    // The path must end at this node, since the graph is appended to it as child 0 below.
    if (path->getTail() != this) {
        // Applied elsewhere than along a traversal of this node.
        path->unref();
        path = new SoPath(this);
        path->ref();
    }
    // The graph becomes child 0 for the length of the measurement, so that index 0 of the path
    // leads to it. This needs an empty _children, which generateChildren provides by truncating
    // first.
    _children->append(child);
    path->append(0);
    SoGetBoundingBoxAction measure(SbViewportRegion{});
    // Resetting just before the path's tail, the graph, drops the transforms and boxes gathered
    // above it, so the box does not depend on where this node stands in the scene.
    measure.setResetPath(path, TRUE, SoGetBoundingBoxAction::ALL);
    measure.apply(path);
    path->unref();
    _measuringGraph = false;
    // The graph is taken out again so that generateChildren can append the block first and the
    // graph second.
    _children->truncate(0);
    SbBox3f box = measure.getBoundingBox();
    if (box.isEmpty()) return SbBox3f(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    return box;
}

void DgGraphBase::generateChildren(SoAction* action)
{
    int numIndices;
    const int* indices;
    // An action applied to a path through this node must find the children its indices refer to,
    // so nothing is rebuilt; _outOfDate stays set and a later traversal does the work.
    if (action->getPathCode(numIndices, indices) == SoAction::IN_PATH) return;
    FATAL_ASSERT(_outOfDate);
    _children->truncate(0);
    _shape = nullptr;
    const int built = effectiveParts();
    if (built & BASE) {
        const SbBox3f box = measureGraph(action);
        SoNode* first = shapes.getNum() > 0 ? shapes[0] : nullptr;
        if (first && !first->isOfType(DgCube::getClassTypeId())) {
            warnOnce(WARN_SHAPE, "shapes: the block shape is not a DgCube; the default block is drawn");
            first = nullptr;
        }
        _shape = first ? static_cast<DgCube*>(first) : defaultShape();
        const SbBool notifying = _shape->enableNotify(FALSE);
        // The margin is added once to each extent, not once per side: a graph from x = -3 to 5
        // with margin 1 gives a width of 9. A cube taken from shapes is itself resized.
        _shape->width = (box.getMax()[0] - box.getMin()[0]) + margin.getValue();
        _shape->depth = (box.getMax()[2] - box.getMin()[2]) + margin.getValue();
        _shape->enableNotify(notifying);
        _children->append(_shape);
    }
    // Without BASE the graph is child 0 instead of 1, which is why the path methods test the BASE
    // bit along with the child index.
    if ((built & GRAPH) && usableGraph()) _children->append(usableGraph());
    relayout();
    _outOfDate = false;
}

bool DgGraphBase::summaryColumn(const SoMFUInt32& field, unsigned& column)
{
    DvTable* table = _tableSummary.getTable();
    if (!table || field.getNum() < 1 || field[0] == kNoColumn) return false;
    // Valid indices end one below the count: with 4 columns, 3 is accepted and 4 is refused. On a
    // false return column is left unset, so callers must not read it.
    if (field[0] >= table->nColumns() || _tableSummary.getRow() >= table->nRows()) {
        warnOnce(WARN_COLUMN, "a height or colour column is not in the summary row; the default is used");
        return false;
    }
    column = field[0];
    return true;
}

void DgGraphBase::relayout()
{
    const int built = effectiveParts();
    const SbVec3f p = position.getValue();
    // Only a cell read from the height column can change this style; a 0 from zeroHeight or
    // defaultHeight stays SOLID.
    _baseStyle = SOLID;
    float h = 0.0f;
    if ((built & BASE) && _shape) {
        unsigned column;
        if (zeroHeight.getValue()) {
            h = 0.0f;
        } else if (!summaryColumn(heights, column)) {
            h = defaultHeight.getValue();
        } else {
            DvColumn* c = _tableSummary.getTable()->column(column);
            const void* cell = c->datap(_tableSummary.getRow());
            const double value = c->type()->doubleValue(cell);
            // The self-comparison is true only for NaN, which is thus treated like a null cell.
            if (c->type()->isNull(cell) || value != value) {
                h = 0.0f;
                _baseStyle = nullStyle.getValue();
            } else {
                h = float(value);
                // The test follows the narrowing to float, so a tiny double such as 1e-60 also
                // counts as zero.
                if (h == 0.0f) _baseStyle = zeroStyle.getValue();
            }
        }
        h *= vScale.getValue();
        const SbBool notifying = _shape->enableNotify(FALSE);
        _shape->height = h;
        _shape->position = p;
        // The default goes in first, so a missing or wrongly typed colour column leaves a defined
        // colour behind.
        _shape->_color = defaultColor.getValue().getValue();
        if (summaryColumn(colors, column)) {
            DvColumn* c = _tableSummary.getTable()->column(column);
            if (c->type()->isSubClass(DvColorVectorType::getClassTypeId())) {
                _shape->_color = static_cast<const float*>(c->datap(_tableSummary.getRow()));
            } else {
                warnOnce(WARN_COLOR, "colors: the column is not a colour column; defaultColor is drawn");
            }
        }
        _shape->enableNotify(notifying);
    }
    SoNode* child = usableGraph();
    if ((built & GRAPH) && child) {
        SoField* field = child->getField("position");
        if (field && field->isOfType(SoSFVec3f::getClassTypeId())) {
            // Uses the scaled height: with p[1] = 1, a cell of 1.5 and vScale 2, the graph is set
            // at y = 4.02. Without a block h is 0 and only the lift remains.
            static_cast<SoSFVec3f*>(field)->setValue(p[0], p[1] + h + kGraphLift, p[2]);
        } else {
            warnOnce(WARN_POSITION, "graph: the graph has no position field; it is not moved");
        }
    }
    _layoutOutOfDate = false;
}
