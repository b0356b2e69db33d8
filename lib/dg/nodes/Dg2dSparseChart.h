// A floor-grid chart whose rows choose their cells: two integer columns
// give each row's grid column and grid row, so cells may stay empty or hold
// several rows. A lookup grid from cell to row (the last row claiming a
// cell wins) serves the cell-by-cell pick walk.
#ifndef DG2DSPARSECHART_H
#define DG2DSPARSECHART_H

#include <Inventor/fields/SoSFUInt32.h>

#include <vector>

#include "lib/dg/misc/DgGridPositions.h"
#include "lib/dg/misc/DgWarnOnce.h"
#include "lib/dg/nodes/Dg2dGridChart.h"

//! Chart of rows at cells from columns.
class Dg2dSparseChart : public Dg2dGridChart {
    SO_NODE_HEADER(Dg2dSparseChart);

public:
    SoSFUInt32 tableIndex;  //!< which table of the state to chart
    SoSFUInt32 gxPosition;  //!< integer column of each row's grid column
    SoSFUInt32 gzPosition;  //!< integer column of each row's grid row

    //! Registers "Dg2dSparseChart" under "Dg2dGridChart" (once).
    static void initClass();
    Dg2dSparseChart();

    //! The state's table; null when there is none or a grid column is
    //! missing or unusable (warned once).
    DvTable* data(SoAction* action) override;
    DvColumn* xPositions(SoAction* action, DvTable* table) override;
    DvColumn* zPositions(SoAction* action, DvTable* table) override;
    //! Each row's distance through the DgLOD above; 0 without one.
    DvColumn* distances(SoAction* action, DvTable* table, DvColumn* x, DvColumn* y, DvColumn* z,
                        DvIndexList* rows) override;
    //! Half a cell beyond the outermost cell centres; empty without cells.
    SbBox3f boundingBox(SoAction* action) override;
    //! The same box: picking walks exactly the cells.
    SbBox3f chartBoundingBox(SoAction* action) override;
    //! The last row of the table standing in cell (x, z), or -1.
    int row(DvTable* table, int x, int z) override;
    int xExtent(DvTable* table) override;
    int zExtent(DvTable* table) override;

    //! The largest lookup grid built, in cells.
    static constexpr long kMaxGridCells = 1L << 26;

protected:
    ~Dg2dSparseChart() override;

private:
    //! Brings positions and lookup grid up to date.
    void update(DvTable* table);
    //! Rebuilds the lookup grid from the two grid columns.
    void updateGrid(DvTable* table);
    //! The grid column field names in table, or null.
    DvColumn* gridColumn(DvTable* table, const SoSFUInt32& field);

    DgGridPositions _x, _z;   //!< positions and the grid columns built from
    std::vector<int> _grid;   //!< row + 1 per cell (0: empty), column by column
    int _gridColumns = 0;     //!< grid columns in _grid
    int _gridRows = 0;        //!< grid rows in _grid
    bool _gridValid = false;  //!< _grid follows the grid columns held
    DgWarnOnce _warnings;     //!< column warnings posted
    bool _warnedGridSize = false;  //!< the too-large grid was reported
};

#endif
