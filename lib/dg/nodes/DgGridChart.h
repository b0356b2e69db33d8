// A chart that stands every row on an integer lattice: up to three integer
// columns give each row's cell along x, y and z, gridSize the spacing. Cell
// (i, j, k) stands at (i gx, j gy, -k gz), so the lattice grows away from
// the viewer. Each axis's positions are kept until its grid column (object
// or length) or its spacing changes.
#ifndef DGGRIDCHART_H
#define DGGRIDCHART_H

#include <Inventor/fields/SoSFUInt32.h>
#include <Inventor/fields/SoSFVec3f.h>

#include "lib/dg/misc/DgGridPositions.h"
#include "lib/dg/misc/DgWarnOnce.h"
#include "lib/dg/nodes/DgBarChart.h"

//! Chart of rows on a lattice.
class DgGridChart : public DgBarChart {
    SO_NODE_HEADER(DgGridChart);

public:
    SoSFUInt32 tableIndex;  //!< which table of the state to chart
    SoSFVec3f gridSize;     //!< lattice spacing along x, y, z
    SoSFUInt32 gxPosition;  //!< integer column of the x cell; 0xffffffff: none
    SoSFUInt32 gyPosition;  //!< likewise y
    SoSFUInt32 gzPosition;  //!< likewise z

    //! Registers "DgGridChart" under "DgBarChart" (once).
    static void initClass();
    DgGridChart();

    //! The state's table; null when there is none or a named grid column
    //! is past its columns or has no integer values (warned once).
    DvTable* data(SoAction* action) override;
    DvColumn* xPositions(SoAction* action, DvTable* table) override;
    DvColumn* yPositions(SoAction* action, DvTable* table) override;
    DvColumn* zPositions(SoAction* action, DvTable* table) override;
    //! All rows.
    DvIndexList* renderRows(SoGLRenderAction* action, DvTable* table) override;
    //! Every row in row order.
    DvIndexList* pickRows(SoRayPickAction* action, DvTable* table) override;
    //! Each row's distance through the DgLOD above; 0 without one.
    DvColumn* distances(SoAction* action, DvTable* table, DvColumn* x, DvColumn* y, DvColumn* z,
                        DvIndexList* rows) override;
    int renderRowsAreSortedByDist() override;
    int pickRowsAreSortedByDist() override;
    //! The lattice box (0, 0, -Z)..(X, Y, 0); glyph sizes are not added.
    SbBox3f boundingBox(SoAction* action) override;

    //! Cells along x: 1 without a grid column, else its largest value + 1.
    virtual int xExtent(DvTable* table);
    //! Likewise y.
    virtual int yExtent(DvTable* table);
    //! Likewise z.
    virtual int zExtent(DvTable* table);

protected:
    ~DgGridChart() override;

private:
    //! The field naming axis's grid column.
    const SoSFUInt32& gridField(int axis) const;
    //! The grid column of axis in table, or null.
    DvColumn* gridColumn(DvTable* table, int axis);
    //! Positions of axis: a fresh zero column without a grid column.
    DvColumn* positions(DvTable* table, int axis);
    //! Extent of axis.
    int extent(DvTable* table, int axis);

    DgGridPositions _positions[3];  //!< x, y, z
    DgWarnOnce _warnings;           //!< column warnings posted
};

#endif
