// Traversals along paths through a chart's cells, and the conversions
// between scene paths (chart, cell, glyph) and data paths (table, row).
#include "lib/dg/nodes/DgBarChart.h"

#include "lib/dg/misc/DgDvPathToSoPathAction.h"
#include "lib/dg/misc/DgFullPath.h"
#include "lib/dg/misc/DgSoPathToDvPathAction.h"
#include "lib/dg/misc/DgTraverseChild.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dg/nodes/DgCell.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/misc/DvPath.h"
#include "lib/dv/tables/DvTable.h"
#include "lib/dv/tables/DvTableRowPathEntry.h"
#include "platform/base/FatalAssert.h"

// The conversions hand the action on to the cells, so one walk over the scene builds the chart's
// part of a path and then the cell's.
RCSID("$Id: DgBarChartPaths.cpp,v 1.1 $");

namespace {

// Traverses every child; the path's own rules decide which are visited.
void traverseAll(SoAction* action, SoChildList* children)
{
    children->traverse(action, 0, children->getLength() - 1);
}

}  // namespace

// Positions are asked for anew on each call, because a cell kept alive by a path may still hold
// columns from an earlier state of the table. The path code's indices count in _children, so they
// hold only while children keep their places.
void DgBarChart::traversePaths(SoAction* action)
{
    DvTable* table = data(action);
    if (!hasRows(table)) return;
    DvColumn* x = xPositions(action, table);
    DvColumn* y = yPositions(action, table);
    DvColumn* z = zPositions(action, table);
    // The chart may hand out columns with a count of 0. Without these references a column could be
    // freed when one cell lets go of it while later cells still need it.
    x->ref();
    y->ref();
    z->ref();
    int num;
    const int* indices;
    action->getPathCode(num, indices);
    for (int i = 0; i < num && !action->hasTerminated(); i++) {
        SoNode* child = (*_children)[indices[i]];
        // A path index that lands on the placeholder stops the program here, since the cast below
        // needs a real cell.
        FATAL_ASSERT(child->isOfType(DgCell::getClassTypeId()));
        DgCell* cell = static_cast<DgCell*>(child);
        cell->setPositions(x, y, z);
        // Computed per cell, as each cell has its own row list: the drawing cell's may cover the
        // table, a picked cell's holds one row.
        cell->setDist(distances(action, table, x, y, z, cell->rows()));
        dgTraverseChild(action, _children, indices[i]);
    }
    x->unref();
    y->unref();
    z->unref();
}

void DgBarChart::soPathToDvPath(DgSoPathToDvPathAction* action)
{
    FATAL_ASSERT(action->getWhatAppliedTo() == SoAction::PATH);
    const SoPath* fp = action->getPathAppliedTo();
    FATAL_ASSERT(fp);
    const SoAction::PathCode code = action->getCurPathCode();
    // The table is named when the path runs through the chart or ends exactly on it. A path that
    // ended at a node above gets no table from here.
    if (code == SoAction::IN_PATH ||
        (code == SoAction::BELOW_PATH && dgFullTail(fp) == this)) {
        // Must precede the traversal: the cell appends its row after the table, which gives the
        // order (table, row).
        if (DvTable* table = data(action)) action->addToPath(table);
    }
    traverseAll(action, _children);
}

void DgBarChart::dvPathToSoPath(DgDvPathToSoPathAction* action)
{
    const SoAction::PathCode code = action->getCurPathCode();
    if (code == SoAction::IN_PATH || code == SoAction::OFF_PATH) {
        traverseAll(action, _children);
        return;
    }
    DvTable* table = data(action);
    DvPath* path = action->getDvPath();
    DvPathEntry* entry = path->getEntry(action->getCurIndex());
    // Tables are compared by address, so an equal copy of the table does not match.
    if (!table || entry != table) {
        traverseAll(action, _children);
        return;
    }
    if (action->incIndexCheck()) {
        action->setTerminated(TRUE);
        return;
    }
    DvPathEntry* next = path->getEntry(action->getCurIndex());
    if (!next->isSubClass(DvTableRowPathEntry::getClassTypeId())) {
        traverseAll(action, _children);
        return;
    }
    const int row = int(static_cast<DvTableRowPathEntry*>(next)->getRow());
    // Reusing a cell lets several paths to one row share it. The search starts at index 1, so the
    // drawing cell is never returned.
    int index = findRowCell(row, _children->getLength());
    DgCell* cell;
    if (index >= 0) {
        cell = static_cast<DgCell*>((*_children)[index]);
        cell->setTable(table);
    } else {
        const SbBool was = enableNotify(FALSE);
        cell = new DgCell;
        cell->setParent(this);
        // Positions are not set here; traversePaths supplies them when a path leads through the
        // cell.
        cell->setTable(table);
        cell->setRow(row);
        index = _children->getLength();
        _children->append(cell);
        // Drops the count the new cell holds through the child list, so the list alone does not
        // keep it alive.
        cell->unrefNoDelete();
        enableNotify(was);
    }
    // A cell the result path does not keep goes again here.
    cell->ref();
    dgTraverseChild(action, _children, index);
    cell->unref();
}

void DgBarChart::soPathToDvPathCB(SoAction* action, SoNode* node)
{
    FATAL_ASSERT(action->isOfType(DgSoPathToDvPathAction::getClassTypeId()));
    FATAL_ASSERT(node->isOfType(getClassTypeId()));
    static_cast<DgBarChart*>(node)->soPathToDvPath(static_cast<DgSoPathToDvPathAction*>(action));
}

void DgBarChart::dvPathToSoPathCB(SoAction* action, SoNode* node)
{
    FATAL_ASSERT(action->isOfType(DgDvPathToSoPathAction::getClassTypeId()));
    FATAL_ASSERT(node->isOfType(getClassTypeId()));
    static_cast<DgBarChart*>(node)->dvPathToSoPath(static_cast<DgDvPathToSoPathAction*>(action));
}
