/*
 * Places rows by two integer columns and keeps a cell-to-row lookup for picking. update() feeds
 * both columns to the position helpers and rebuilds the lookup when either reports a change; the
 * position getters and row() call it first, so none depends on another having run. Cell (0, 0) is
 * centred on the origin and the grid grows towards +x and -z, unlike the centred grid of the base
 * class, which is why both boxes are replaced here.
 */
#include "lib/dg/nodes/Dg2dSparseChart.h"

#include <Inventor/actions/SoAction.h>
#include <Inventor/errors/SoDebugError.h>

#include <algorithm>

#include "lib/dg/misc/DgCellReader.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/DgTableElement.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTable.h"

RCSID("$Id: Dg2dSparseChart.cpp,v 1.1 $");

SO_NODE_SOURCE(Dg2dSparseChart);

void Dg2dSparseChart::initClass()
{
    DG_NODE_INIT_CLASS(Dg2dSparseChart, Dg2dGridChart, "Dg2dGridChart");
}

Dg2dSparseChart::Dg2dSparseChart()
{
    SO_NODE_CONSTRUCTOR(Dg2dSparseChart);
    SO_NODE_ADD_FIELD(tableIndex, (0));
    SO_NODE_ADD_FIELD(gxPosition, (DgGridPositions::kNoColumn));
    SO_NODE_ADD_FIELD(gzPosition, (DgGridPositions::kNoColumn));
}

Dg2dSparseChart::~Dg2dSparseChart() = default;

DvColumn* Dg2dSparseChart::gridColumn(DvTable* table, const SoSFUInt32& field)
{
    // The flag is dropped: callers go by the null result alone.
    bool bad = false;
    return DgGridPositions::gridColumn(table, field, this, _warnings, bad);
}

DvTable* Dg2dSparseChart::data(SoAction* action)
{
    DvTable* t = const_cast<DvTable*>(DgTableElement::get(action->getState(), int(tableIndex.getValue())));
    if (!t) return nullptr;
    // Both columns are needed: without one the rows have no cell.
    DvColumn* x = gridColumn(t, gxPosition);
    // Looked up even if x is null, so that problems with both columns come to light in one pass.
    DvColumn* z = gridColumn(t, gzPosition);
    return x && z ? t : nullptr;
}

void Dg2dSparseChart::update(DvTable* table)
{
    const SbVec2f& size = gridSize.getValue();
    bool grid = false;
    // Both helpers must be updated on each call, so the two results are gathered instead of being
    // joined in one short-circuiting test.
    if (_x.update(gridColumn(table, gxPosition), size[0])) grid = true;
    // Grid row k stands at z = -k * gridSize[1].
    if (_z.update(gridColumn(table, gzPosition), -size[1])) grid = true;
    if (grid || !_gridValid) updateGrid(table);
}

void Dg2dSparseChart::updateGrid(DvTable* table)
{
    // Set before the early returns, so a grid that is empty or too large is not tried again until
    // a grid column changes.
    _gridValid = true;
    _grid.clear();
    _gridColumns = _gridRows = 0;
    const int nx = xExtent(table), nz = zExtent(table);
    if (nx <= 0 || nz <= 0) return;
    // The limit is 67108864 cells: 8192 x 8192 just passes, 10000 x 10000 does not. Rows beyond it
    // keep their positions, but row() then finds none of them.
    if (long(nx) * long(nz) > kMaxGridCells) {
        if (!_warnedGridSize)
            SoDebugError::postWarning("Dg2dSparseChart", "a grid of %d x %d cells is too large to pick in", nx, nz);
        _warnedGridSize = true;
        return;
    }
    _grid.assign(size_t(nx) * size_t(nz), 0);
    _gridColumns = nx;
    _gridRows = nz;
    DvColumn* xs = _x.source();
    DvColumn* zs = _z.source();
    const DgCellReader xCells(xs), zCells(zs);
    // Rows past the end of the shorter column get no cell.
    const unsigned n = std::min(xs->nItems(), zs->nItems());
    for (unsigned i = 0; i < n; i++) {
        const void* xc = xCells[i];
        const void* zc = zCells[i];
        if (xs->type()->isNull(xc) || zs->type()->isNull(zc)) continue;
        const int gx = xs->type()->intValue(xc), gz = zs->type()->intValue(zc);
        // Rows off the grid are drawn where they stand but cannot be looked up.
        if (gx < 0 || gz < 0 || gx >= nx || gz >= nz) continue;
        // Later rows overwrite earlier ones, so the last one wins. With nz = 3, row 5 in cell (2,
        // 1) puts 6 at index 2 * 3 + 1 = 7.
        _grid[size_t(gx) * size_t(nz) + size_t(gz)] = int(i) + 1;
    }
}

DvColumn* Dg2dSparseChart::xPositions(SoAction*, DvTable* table)
{
    update(table);
    return _x.positions();
}

DvColumn* Dg2dSparseChart::zPositions(SoAction*, DvTable* table)
{
    update(table);
    return _z.positions();
}

DvColumn* Dg2dSparseChart::distances(SoAction* action, DvTable*, DvColumn* x, DvColumn* y, DvColumn* z,
                                     DvIndexList*)
{
    return lodDistances(action, x, y, z);
}

int Dg2dSparseChart::row(DvTable* table, int x, int z)
{
    update(table);
    // Tested against the size of the built lookup, not xExtent() and zExtent(), which can be
    // positive while the lookup is empty.
    if (x < 0 || z < 0 || x >= _gridColumns || z >= _gridRows) return -1;
    // Taking off the stored 1 turns the 0 of a vacant cell into -1.
    return _grid[size_t(x) * size_t(_gridRows) + size_t(z)] - 1;
}

int Dg2dSparseChart::xExtent(DvTable* table)
{
    DvColumn* column = gridColumn(table, gxPosition);
    return column ? DgGridPositions::extent(column) : 0;
}

int Dg2dSparseChart::zExtent(DvTable* table)
{
    DvColumn* column = gridColumn(table, gzPosition);
    return column ? DgGridPositions::extent(column) : 0;
}

SbBox3f Dg2dSparseChart::boundingBox(SoAction* action)
{
    DvTable* table = data(action);
    SbBox3f box;
    const SbBox3f glyphs = glyphBox(table);
    const int nx = xExtent(table), nz = zExtent(table);
    if (glyphs.isEmpty() || nx <= 0 || nz <= 0) return box;
    const float gx = gridSize.getValue()[0], gz = gridSize.getValue()[1];
    // 4 columns and 3 grid rows of size 2 give x from -1 to 7 and z from -5 to 1. Only the height
    // comes from the glyphs; their width is not added.
    box.setBounds(-0.5f * gx, glyphs.getMin()[1], -gz * (float(nz) - 0.5f), gx * (float(nx) - 0.5f),
                  glyphs.getMax()[1], 0.5f * gz);
    return box;
}

SbBox3f Dg2dSparseChart::chartBoundingBox(SoAction* action)
{
    return boundingBox(action);
}
