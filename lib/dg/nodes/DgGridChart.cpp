/*
 * Turns up to three integer columns of a table into positions on a lattice. data picks the table
 * from the traversal state and vets the grid columns; the position methods then scale each column
 * by its spacing through a cache per axis, and the extents size the bounding box. The x, y and z
 * methods all go through helpers that take an axis number, so the axes differ only in their field
 * and in the sign of z.
 */
#include "lib/dg/nodes/DgGridChart.h"

#include <Inventor/actions/SoAction.h>

#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/DgTableElement.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTable.h"

RCSID("$Id: DgGridChart.cpp,v 1.1 $");

SO_NODE_SOURCE(DgGridChart);

void DgGridChart::initClass()
{
    DG_NODE_INIT_CLASS(DgGridChart, DgBarChart, "DgBarChart");
}

DgGridChart::DgGridChart()
{
    SO_NODE_CONSTRUCTOR(DgGridChart);
    SO_NODE_ADD_FIELD(tableIndex, (0));
    SO_NODE_ADD_FIELD(gridSize, (2.0f, 2.0f, 2.0f));
    // With no grid columns named, every row stands at the origin.
    SO_NODE_ADD_FIELD(gxPosition, (DgGridPositions::kNoColumn));
    SO_NODE_ADD_FIELD(gyPosition, (DgGridPositions::kNoColumn));
    SO_NODE_ADD_FIELD(gzPosition, (DgGridPositions::kNoColumn));
}

DgGridChart::~DgGridChart() = default;

const SoSFUInt32& DgGridChart::gridField(int axis) const
{
    return axis == 0 ? gxPosition : axis == 1 ? gyPosition : gzPosition;
}

DvColumn* DgGridChart::gridColumn(DvTable* table, int axis)
{
    // The flag is dropped here; data is the place where a bad column rejects the whole table.
    bool bad = false;
    return DgGridPositions::gridColumn(table, gridField(axis), this, _warnings, bad);
}

DvTable* DgGridChart::data(SoAction* action)
{
    DvTable* t = const_cast<DvTable*>(DgTableElement::get(action->getState(), int(tableIndex.getValue())));
    if (!t) return nullptr;
    // A bad grid column charts nothing rather than reading from it.
    bool bad = false;
    // All three axes are looked at before the decision, so each bad column can post its own
    // warning.
    for (int axis = 0; axis < 3; axis++) DgGridPositions::gridColumn(t, gridField(axis), this, _warnings, bad);
    return bad ? nullptr : t;
}

DvColumn* DgGridChart::positions(DvTable* table, int axis)
{
    DvColumn* column = gridColumn(table, axis);
    // One zero per row, so the chart is flat along this axis.
    if (!column) return zeroColumn(int(table->nRows()));
    // z grows away from the viewer.
    const float factor = axis == 2 ? -gridSize.getValue()[2] : gridSize.getValue()[axis];
    // The update must come before the positions are fetched, or they could belong to an earlier
    // column or spacing.
    _positions[axis].update(column, factor);
    return _positions[axis].positions();
}

DvColumn* DgGridChart::xPositions(SoAction*, DvTable* table)
{
    return positions(table, 0);
}

DvColumn* DgGridChart::yPositions(SoAction*, DvTable* table)
{
    return positions(table, 1);
}

DvColumn* DgGridChart::zPositions(SoAction*, DvTable* table)
{
    return positions(table, 2);
}

DvIndexList* DgGridChart::renderRows(SoGLRenderAction*, DvTable*)
{
    return nullptr;
}

DvIndexList* DgGridChart::pickRows(SoRayPickAction*, DvTable* table)
{
    return allRows(table);
}

DvColumn* DgGridChart::distances(SoAction* action, DvTable*, DvColumn* x, DvColumn* y, DvColumn* z, DvIndexList*)
{
    // The row list is not used; the distances follow from the position columns alone.
    return lodDistances(action, x, y, z);
}

int DgGridChart::renderRowsAreSortedByDist()
{
    // Rows are given in table order. An override that sorts them by distance has to change this
    // answer too.
    return 0;
}

int DgGridChart::pickRowsAreSortedByDist()
{
    return 0;
}

int DgGridChart::extent(DvTable* table, int axis)
{
    DvColumn* column = gridColumn(table, axis);
    // An axis without a column still counts one cell, matching the zero column that positions
    // supplies.
    return column ? DgGridPositions::extent(column) : 1;
}

int DgGridChart::xExtent(DvTable* table)
{
    return extent(table, 0);
}

int DgGridChart::yExtent(DvTable* table)
{
    return extent(table, 1);
}

int DgGridChart::zExtent(DvTable* table)
{
    return extent(table, 2);
}

SbBox3f DgGridChart::boundingBox(SoAction* action)
{
    DvTable* table = data(action);
    const SbVec3f& size = gridSize.getValue();
    // With a largest cell of 2 and a spacing of 2, the last row stands at 4 and the box ends at 6,
    // one full spacing further.
    const float x = float(xExtent(table)) * size[0];
    const float y = float(yExtent(table)) * size[1];
    const float z = float(zExtent(table)) * size[2];
    return SbBox3f(0.0f, 0.0f, -z, x, y, 0.0f);
}
