// Picking: every row to try gets a one-row cell (reusing one that a path
// still names), the cell's glyphs pick it, and each picked point through
// it gets a detail naming the table row. Cells that no picked point keeps
// leave the child list when the pick ends.
#include "lib/dg/nodes/DgBarChart.h"

#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/lists/SoBaseList.h>
#include <Inventor/lists/SoPickedPointList.h>

#include "lib/dg/misc/DgBarChartDetail.h"
#include "lib/dg/misc/DgTraverseChild.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dg/nodes/DgCell.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvIndexList.h"
#include "lib/dv/tables/DvTable.h"
#include "platform/base/FatalAssert.h"

RCSID("$Id: DgBarChartPick.cpp,v 1.1 $");

DgCell* DgBarChart::newPickCell(DvTable* table, DvColumn* x, DvColumn* y, DvColumn* z, DvIndexList* one,
                                DvColumn* dist, SoBaseList& keep, int& index)
{
    DgCell* cell = new DgCell;
    cell->setParent(this);
    cell->setupForTraversal(table, x, y, z, one, dist, pickRowsAreSortedByDist());
    index = _children->getLength();
    _children->append(cell);
    keep.append(cell);
    // Only keep and the picked paths hold it from now on.
    cell->unrefNoDelete();
    return cell;
}

int DgBarChart::findRowCell(int row, int end) const
{
    for (int i = 1; i < end; i++) {
        SoNode* child = (*_children)[i];
        if (child->isOfType(DgCell::getClassTypeId()) && static_cast<DgCell*>(child)->row() == row) return i;
    }
    return -1;
}

void DgBarChart::rayPick(SoRayPickAction* action)
{
    int num;
    const int* indices;
    if (action->getPathCode(num, indices) == SoAction::IN_PATH) {
        traversePaths(action);
        return;
    }
    DvTable* table = data(action);
    if (!hasRows(table)) return;

    // Cells come and go below: no redraw for that.
    const SbBool was = enableNotify(FALSE);
    DvIndexList* rows = pickRows(action, table);
    if (!rows) {
        enableNotify(was);
        return;
    }
    rows->ref();
    const unsigned n = rows->count();
    DvColumn* x = xPositions(action, table);
    x->ref();
    DvColumn* y = yPositions(action, table);
    y->ref();
    DvColumn* z = zPositions(action, table);
    z->ref();
    DvColumn* dist = distances(action, table, x, y, z, rows);
    dist->ref();

    SoBaseList keep;  // holds every cell made here until the pick ends
    DvIndexList* one = new DvIndexList(1, 1);
    int newestIndex;
    DgCell* newest = newPickCell(table, x, y, z, one, dist, keep, newestIndex);
    const SoPickedPointList& points = action->getPickedPointList();
    const int before = points.getLength();

    for (unsigned k = 0; k < n; k++) {
        const int r = int((*rows)[k]);
        one->indices()[0] = unsigned(r);
        int usedIndex = findRowCell(r, newestIndex);
        DgCell* used = newest;
        if (usedIndex >= 0) {
            used = static_cast<DgCell*>((*_children)[usedIndex]);
            used->setTable(table);
            used->setPositions(x, y, z);
            used->setDist(dist);
        } else {
            usedIndex = newestIndex;
        }
        dgTraverseChild(action, _children, usedIndex);

        bool hit = false;
        for (int i = 0; i < points.getLength(); i++) {
            SoPickedPoint* pp = points[i];
            if (!pp->getPath()->containsNode(used)) continue;
            hit = true;
            FATAL_ASSERT(pp->getPath()->containsNode(this));
            if (!pp->getDetail(this)) pp->setDetail(new DgBarChartDetail(table, r), this);
        }
        if (hit && used == newest) {
            // The picked path keeps this cell: the next row gets a new one.
            one = new DvIndexList(1, 1);
            newest = newPickCell(table, x, y, z, one, dist, keep, newestIndex);
        }
        if (pickRowsAreSortedByDist() && points.getLength() > before) break;
    }

    x->unref();
    y->unref();
    z->unref();
    dist->unref();
    rows->unref();
    // Cells that no picked path holds are destroyed here and leave the
    // child list.
    keep.truncate(0);
    enableNotify(was);
}
