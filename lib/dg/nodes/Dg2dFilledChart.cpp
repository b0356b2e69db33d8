/*
 * Works out where each row of a table stands from the row count, the extent fields, the cell size
 * and origin(), and keeps the result as three float columns. The position getters all go through
 * update(), which compares those inputs with the cached ones and rebuilds only the columns they
 * affect, so the getters may be called in any order. xExtent() and zExtent() fix the grid's shape
 * for positions, distances, row lookup and the base class's boxes alike. The base class centres
 * its boxes on zero, so the overrides here shift them by origin().
 */
#include "lib/dg/nodes/Dg2dFilledChart.h"

#include <Inventor/actions/SoAction.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "lib/dg/misc/DgLODElement.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/DgReplaceHeld.h"
#include "lib/dg/misc/DgTableElement.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dg/nodes/DgLOD.h"
#include "lib/dv/columns/DvColumn.h"
#include "lib/dv/tables/DvTable.h"

RCSID("$Id: Dg2dFilledChart.cpp,v 1.1 $");

SO_NODE_SOURCE(Dg2dFilledChart);

void Dg2dFilledChart::initClass()
{
    DG_NODE_INIT_CLASS(Dg2dFilledChart, Dg2dGridChart, "Dg2dGridChart");
}

Dg2dFilledChart::Dg2dFilledChart()
{
    SO_NODE_CONSTRUCTOR(Dg2dFilledChart);
    SO_NODE_ADD_FIELD(tableIndex, (0));
    SO_NODE_ADD_FIELD(extentAxis, (0));
    SO_NODE_ADD_FIELD(extent, (0));
}

Dg2dFilledChart::~Dg2dFilledChart()
{
    dgReplaceHeld<DvColumn>(_xPositionColumn, nullptr);
    dgReplaceHeld<DvColumn>(_yPositionColumn, nullptr);
    dgReplaceHeld<DvColumn>(_zPositionColumn, nullptr);
}

DvTable* Dg2dFilledChart::data(SoAction* action)
{
    return const_cast<DvTable*>(DgTableElement::get(action->getState(), int(tableIndex.getValue())));
}

// Virtual, so a derived chart can stand its grid elsewhere; update() compares the value on every
// call and so notices a moved origin. The result is a reference, which is why the point is static.
const SbVec3f& Dg2dFilledChart::origin()
{
    static const SbVec3f zero(0.0f, 0.0f, 0.0f);
    return zero;
}

int Dg2dFilledChart::xExtent(DvTable* table)
{
    const unsigned n = table ? table->nRows() : 0;
    if (n == 0) return 0;
    // Read as signed, so values from 0x80000000 up act like 0 and give the square layout.
    const int32_t e = int32_t(extent.getValue());
    if (e <= 0) return int(std::ceil(std::sqrt(double(n))));
    if (extentAxis.getValue() == 0) return int(std::min(n, unsigned(e)));
    // Rounded up so that e grid rows can hold the whole table: 10 rows with e = 4 give (10 + 3) /
    // 4 = 3 columns.
    return int((n + unsigned(e) - 1) / unsigned(e));
}

int Dg2dFilledChart::zExtent(DvTable* table)
{
    const unsigned n = table ? table->nRows() : 0;
    if (n == 0) return 0;
    const int32_t e = int32_t(extent.getValue());
    if (e > 0 && extentAxis.getValue() != 0) return int(std::min(n, unsigned(e)));
    const unsigned nx = unsigned(xExtent(table));
    // nx is at least 1 here because n is not 0. In the square layout 10 rows give ceil(3.16) = 4
    // columns and (10 + 3) / 4 = 3 grid rows, the last holding 2 rows.
    return int((n + nx - 1) / nx);
}

// Expects x below xExtent(): a larger x is not rejected but lands in a later grid row. The cells
// left over after the table's last row give -1.
int Dg2dFilledChart::row(DvTable* table, int x, int z)
{
    const unsigned r = unsigned(xExtent(table)) * unsigned(z) + unsigned(x);
    return r < table->nRows() ? int(r) : -1;
}

// The table itself is not among the cached inputs: positions depend on its row count only, so
// another table of equal size reuses the same columns.
void Dg2dFilledChart::update(DvTable* table)
{
    const unsigned n = table->nRows();
    const int nx = xExtent(table), nz = zExtent(table);
    bool x = false, y = false, z = false;
    if (n != _cachedRowCount) {
        _cachedRowCount = n;
        x = y = z = true;  // every column has one cell per row
    }
    // Still -1 on the very first call. An empty table matches the initial row count of 0, so
    // without this test its y column would stay null; x and z are caught by the extent test below.
    if (_cachedXExtent < 0) y = true;
    if (nx != _cachedXExtent) {
        _cachedXExtent = nx;
        x = z = true;  // a row's grid row depends on nx
    }
    if (nz != _cachedZExtent) {
        _cachedZExtent = nz;
        z = true;
    }
    const SbVec2f& size = gridSize.getValue();
    if (size[0] != _cachedGridSize[0]) {
        _cachedGridSize[0] = size[0];
        x = true;
    }
    if (size[1] != _cachedGridSize[1]) {
        _cachedGridSize[1] = size[1];
        z = true;
    }
    const SbVec3f& o = origin();
    bool* changed[3] = {&x, &y, &z};
    for (int axis = 0; axis < 3; axis++) {
        if (o[axis] != _cachedOrigin[axis]) {
            _cachedOrigin[axis] = o[axis];
            *changed[axis] = true;
        }
    }
    // Whatever changed has to be rebuilt in this same call, whichever getter asked, because the
    // cached inputs are already overwritten and the next call would see no difference.
    if (x) updateXPositions(n);
    if (y) updateYPositions(n);
    if (z) updateZPositions(n);
}

void Dg2dFilledChart::updateXPositions(unsigned n)
{
    const unsigned nx = unsigned(_cachedXExtent);
    const float gx = _cachedGridSize[0];
    // Centre of the first column: 4 columns of width 2 start at 2 * 0.5 * (1 - 4) = -3 and go on
    // to -1, 1 and 3.
    const float x0 = _cachedOrigin[0] + gx * 0.5f * float(1 - _cachedXExtent);
    // The array is not freed here; floatColumn() receives it. An extent of 0 occurs only with n =
    // 0, so the loop never steps by 0.
    float* values = static_cast<float*>(std::malloc(sizeof(float) * n));
    // Every grid row, the last (partly filled) one included, starts again at x0.
    for (unsigned start = 0; start < n; start += nx) {
        float x = x0;
        for (unsigned r = start; r < std::min(n, start + nx); r++, x += gx) values[r] = x;
    }
    dgReplaceHeld(_xPositionColumn, floatColumn(values, int(n)));
}

void Dg2dFilledChart::updateYPositions(unsigned n)
{
    float* values = static_cast<float*>(std::malloc(sizeof(float) * n));
    std::fill(values, values + n, _cachedOrigin[1]);
    dgReplaceHeld(_yPositionColumn, floatColumn(values, int(n)));
}

// Every row of a grid row shares one z. With 3 grid rows of depth 2 the first stands at 2 * 0.5 *
// (3 - 1) = 2 and the next ones at 0 and -2, relative to the origin.
void Dg2dFilledChart::updateZPositions(unsigned n)
{
    const unsigned nx = unsigned(_cachedXExtent);
    const float gz = _cachedGridSize[1];
    float* values = static_cast<float*>(std::malloc(sizeof(float) * n));
    // The first grid row lies on the +z side.
    float z = _cachedOrigin[2] + gz * 0.5f * float(_cachedZExtent - 1);
    for (unsigned start = 0; start < n; start += nx, z -= gz)
        std::fill(values + start, values + std::min(n, start + nx), z);
    dgReplaceHeld(_zPositionColumn, floatColumn(values, int(n)));
}

// Returns the held column itself, which a later update() may replace.
DvColumn* Dg2dFilledChart::xPositions(SoAction*, DvTable* table)
{
    update(table);
    return _xPositionColumn;
}

DvColumn* Dg2dFilledChart::yPositions(SoAction*, DvTable* table)
{
    update(table);
    return _yPositionColumn;
}

DvColumn* Dg2dFilledChart::zPositions(SoAction*, DvTable* table)
{
    update(table);
    return _zPositionColumn;
}

DvColumn* Dg2dFilledChart::distances(SoAction* action, DvTable* table, DvColumn*, DvColumn*, DvColumn*,
                                     DvIndexList*)
{
    const unsigned n = table->nRows();
    const DgLOD* lod = DgLODElement::get(action->getState());
    if (!lod) return zeroColumn(int(n));
    const int nx = xExtent(table), nz = zExtent(table);
    const SbVec2f& size = gridSize.getValue();
    // Half the span between the outermost cell centres, not the cell edges: 4 by 3 cells of size 2
    // give hx = 3 and hz = 2, the same corners the position columns use.
    const float hx = size[0] * 0.5f * float(nx - 1), hz = size[1] * 0.5f * float(nz - 1);
    const SbVec3f& o = origin();
    // The first cell, the end of the first grid row, the end and the start
    // of the last grid row.
    const float cx[4] = {o[0] - hx, o[0] + hx, o[0] + hx, o[0] - hx};
    const float cy[4] = {o[1], o[1], o[1], o[1]};
    const float cz[4] = {o[2] + hz, o[2] + hz, o[2] - hz, o[2] - hz};
    float d[4];
    lod->cameraZDist(cx, cy, cz, d, 4);

    float* values = static_cast<float*>(std::malloc(sizeof(float) * n));
    const unsigned full = unsigned(nz - 1) * unsigned(nx);
    float step = (d[1] - d[0]) / float(nx);
    const float growth = (d[0] - d[1] + d[2] - d[3]) / float(nx);
    for (unsigned start = 0, j = 0; start < std::min(full, n); start += unsigned(nx), j++, step += growth) {
        float value = d[0] + (d[3] - d[0]) * float(j) / float(nz);
        for (unsigned r = start; r < start + unsigned(nx); r++, value += step) values[r] = value;
    }
    const float last = d[0] + (d[3] - d[0]) * float(nz - 1) / float(nz);
    for (unsigned r = full; r < n; r++) values[r] = last;
    return floatColumn(values, int(n));
}

SbBox3f Dg2dFilledChart::boundingBox(SoAction* action)
{
    // The base class calls back into data(), xExtent() and zExtent() of this class. An empty box
    // is returned as it is, since it has no real corners to move.
    SbBox3f box = Dg2dGridChart::boundingBox(action);
    if (!box.isEmpty()) box.setBounds(box.getMin() + origin(), box.getMax() + origin());
    return box;
}

// pickRows() walks this box, so it has to be shifted by the same origin as the positions, or the
// cells crossed would not match the rows drawn.
SbBox3f Dg2dFilledChart::chartBoundingBox(SoAction* action)
{
    SbBox3f box = Dg2dGridChart::chartBoundingBox(action);
    if (!box.isEmpty()) box.setBounds(box.getMin() + origin(), box.getMax() + origin());
    return box;
}

SbBox3f Dg2dFilledChart::emptyBoundingBox()
{
    return SbBox3f(origin(), origin());
}
