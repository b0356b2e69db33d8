/*
 * Draws, bounds and writes a chart's rows by loading table, positions, rows and distances into one
 * drawing cell and traversing it as child 0. The table, positions and row choice come from methods
 * called on the chart for each traversal, so nothing is kept between frames. When an action's path
 * leads on below the chart, the work goes to traversePaths instead. Further children are one-row
 * cells that paths name; they come and go while the drawing cell stays for the chart's lifetime.
 */
#include "lib/dg/nodes/DgBarChart.h"

#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/elements/SoCacheElement.h>

#include <Inventor/actions/SoRayPickAction.h>

#include <cstdlib>

#include "lib/dg/misc/DgDvPathToSoPathAction.h"
#include "lib/dg/misc/DgLODElement.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/DgSoPathToDvPathAction.h"
#include "lib/dg/misc/DgTraverseChild.h"
#include "lib/dg/misc/DgWriteVrmlAction.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dg/nodes/DgCell.h"
#include "lib/dg/nodes/DgDummyNode.h"
#include "lib/dg/nodes/DgLOD.h"
#include "lib/dv/columns/DvArrayColumnStorage.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvIndexList.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/types/DvFloatType.h"
#include "platform/base/FatalAssert.h"

RCSID("$Id: DgBarChart.cpp,v 1.1 $");

SO_NODE_ABSTRACT_SOURCE(DgBarChart);

void DgBarChart::initClass()
{
    if (getClassTypeId() != SoType::badType()) return;
    DG_NODE_INIT_ABSTRACT_CLASS(DgBarChart, SoNode, "Node");
    DgSoPathToDvPathAction::addMethod(getClassTypeId(), soPathToDvPathCB);
    DgDvPathToSoPathAction::addMethod(getClassTypeId(), dvPathToSoPathCB);
    DgWriteVrmlAction::addMethod(getClassTypeId(), writeVrmlCB);
    // The toolkit sends ray picks of plain nodes to pick(); these pick rows.
    SoRayPickAction::addMethod(getClassTypeId(), SoNode::rayPickS);
    dgDummyChildInit();
}

DgBarChart::DgBarChart() : _children(new SoChildList(this)), _drawCell(new DgCell)
{
    SO_NODE_CONSTRUCTOR(DgBarChart);
    SO_NODE_ADD_FIELD(bars, ());
    SO_NODE_ADD_FIELD(nullPosition, (0.0f, 0.0f, 0.0f));
    SO_NODE_ADD_FIELD(showNullPosition, (FALSE));
    _drawCell->setParent(this);
    // The drawing cell must be the first child: traversals address it as index 0, and the
    // destructor's loop starts after it.
    _children->append(_drawCell);
}

DgBarChart::~DgBarChart()
{
    enableNotify(FALSE);
    // One-row cells that paths still name outlive the chart: they forget
    // it, and each gets back the reference the child list is about to
    // release (the list's own one never counted for them).
    for (int i = 1; i < _children->getLength(); i++) {
        SoNode* child = (*_children)[i];
        if (!child->isOfType(DgCell::getClassTypeId())) continue;
        DgCell* cell = static_cast<DgCell*>(child);
        // A surviving cell must not keep a pointer to the destroyed chart.
        cell->clearParent();
        cell->ref();
    }
    // The drawing cell's reference is the list's: its destroy takes it out.
    _drawCell->unref();
    // Deleted last, since the drawing cell is still taken out of this list while it is destroyed.
    delete _children;
}

SbBool DgBarChart::affectsState() const
{
    // The chart leaves nothing in the traversal state for its siblings, so actions following a
    // path may skip it when it is off that path.
    return FALSE;
}

SoChildList* DgBarChart::getChildren() const
{
    return _children;
}

bool DgBarChart::hasRows(const DvTable* table)
{
    // Accepts a null table, so callers can pass the result of data() unchecked.
    return table && table->nRows() > 0;
}

DvDataType* DgBarChart::floatType()
{
    // Made on first use and shared by all columns built here. The extra reference is never
    // released, so the type outlives every column that uses it.
    static DvFloatType* type = [] {
        DvFloatType* t = new DvFloatType;
        t->ref();
        return t;
    }();
    return type;
}

DvColumn* DgBarChart::zeroColumn(int length)
{
    FATAL_ASSERT(length > 0);
    return new DvColumn(DvName(), new DvArrayColumnStorage(floatType(), unsigned(length), nullptr));
}

DvColumn* DgBarChart::floatColumn(float* values, int length)
{
    return new DvColumn(DvName(), new DvArrayColumnStorage(floatType(), unsigned(length), values));
}

// The identity list: a table of 3 rows gives 0, 1, 2.
DvIndexList* DgBarChart::allRows(const DvTable* table)
{
    const unsigned n = table->nRows();
    DvIndexList* rows = new DvIndexList(n, n);
    for (unsigned i = 0; i < n; i++) rows->indices()[i] = i;
    return rows;
}

// Gives one distance per row, from the level-of-detail node in the state, or the zero column if
// there is none. The arrays are read as plain floats, so all three columns must hold floats, and y
// and z at least as many as x.
DvColumn* DgBarChart::lodDistances(SoAction* action, DvColumn* x, DvColumn* y, DvColumn* z)
{
    const int n = int(x->nItems());
    const DgLOD* lod = DgLODElement::get(action->getState());
    if (!lod) return zeroColumn(n);
    float* out = static_cast<float*>(std::malloc(sizeof(float) * size_t(n)));
    lod->cameraZDist(static_cast<const float*>(x->array()), static_cast<const float*>(y->array()),
                     static_cast<const float*>(z->array()), out, n);
    // The malloc'd buffer is handed on to the column and not freed here.
    return floatColumn(out, n);
}

SbBox3f DgBarChart::emptyBoundingBox()
{
    // A single point at the origin, which isEmpty() does not count as empty. A chart without rows
    // therefore still adds the origin to the bounds and sets a centre.
    return SbBox3f(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
}

void DgBarChart::GLRender(SoGLRenderAction* action)
{
    // Table contents change without notices: no render cache may keep
    // what the rows looked like.
    SoCacheElement::invalidate(action->getState());
    int num;
    const int* indices;
    // IN_PATH means the path goes on to a child, so only what it names is drawn. A path that ends
    // at the chart falls through and draws all of it.
    if (action->getPathCode(num, indices) == SoAction::IN_PATH) {
        traversePaths(action);
        return;
    }
    DvTable* table = data(action);
    if (!hasRows(table)) return;
    DvColumn* x = xPositions(action, table);
    DvColumn* y = yPositions(action, table);
    DvColumn* z = zPositions(action, table);
    DvIndexList* rows = renderRows(action, table);
    // Distances come last because they are computed from the positions and the chosen rows.
    DvColumn* dist = distances(action, table, x, y, z, rows);
    const int sorted = renderRowsAreSortedByDist();
    _drawCell->setupForTraversal(table, x, y, z, rows, dist, sorted);
    dgTraverseChild(action, _children, 0);
}

void DgBarChart::getBoundingBox(SoGetBoundingBoxAction* action)
{
    SoCacheElement::invalidate(action->getState());
    int num;
    const int* indices;
    if (action->getPathCode(num, indices) == SoAction::IN_PATH) {
        traversePaths(action);
        return;
    }
    const SbBox3f box = hasRows(data(action)) ? boundingBox(action) : emptyBoundingBox();
    // An empty box (no glyphs) adds nothing, not even a centre.
    if (box.isEmpty()) return;
    action->extendBy(box);
    action->setCenter(box.getCenter(), TRUE);
}

bool DgBarChart::removeCell(DgCell* cell)
{
    // Notices are off so that changing the child list does not set off the chart's auditors. The
    // former setting is put back, not TRUE, so a caller that had them off, as the destructor does,
    // keeps them off.
    const SbBool was = enableNotify(FALSE);
    const int index = _children->find(cell);
    // A cell that is not in the list is left alone, and the result is then false.
    if (index >= 0) dgDummyChildRemoveChild(_children, index);
    enableNotify(was);
    return index >= 0;
}

void DgBarChart::writeVrml(DgWriteVrmlAction* action)
{
    int num;
    const int* indices;
    if (action->getPathCode(num, indices) == SoAction::IN_PATH) {
        traversePaths(action);
        return;
    }
    DvTable* table = data(action);
    if (!hasRows(table)) return;
    DvColumn* x = xPositions(action, table);
    DvColumn* y = yPositions(action, table);
    DvColumn* z = zPositions(action, table);
    // With no row list the glyphs serve every row of the table; distances are left out and the
    // rows are passed as unsorted.
    _drawCell->setupForTraversal(table, x, y, z, nullptr, nullptr, 0);
    dgTraverseChild(action, _children, 0);
}

void DgBarChart::writeVrmlCB(SoAction* action, SoNode* node)
{
    FATAL_ASSERT(action->isOfType(DgWriteVrmlAction::getClassTypeId()));
    FATAL_ASSERT(node->isOfType(getClassTypeId()));
    static_cast<DgBarChart*>(node)->writeVrml(static_cast<DgWriteVrmlAction*>(action));
}
