// Base of the charts that stand their rows on a floor grid of xExtent
// columns by zExtent grid rows of gridSize cells, all at height 0. It
// answers heights, row lists and boxes, and picks by walking the ray
// through the grid front to back, offering only the rows in the cells it
// crosses, nearest first, so that the first hit ends the pick.
#ifndef DG2DGRIDCHART_H
#define DG2DGRIDCHART_H

#include <Inventor/fields/SoSFVec2f.h>

#include "lib/dg/nodes/DgBarChart.h"

//! Abstract floor-grid chart.
class Dg2dGridChart : public DgBarChart {
    SO_NODE_ABSTRACT_HEADER(Dg2dGridChart);

public:
    SoSFVec2f gridSize;  //!< cell size: [0] along x, [1] along z

    //! Registers "Dg2dGridChart" under "DgBarChart" (once).
    static void initClass();

    //! Zeros: every row at height 0.
    DvColumn* yPositions(SoAction* action, DvTable* table) override;
    //! All rows.
    DvIndexList* renderRows(SoGLRenderAction* action, DvTable* table) override;
    //! The rows in the cells the ray crosses, in ray order; null when it
    //! misses the grid.
    DvIndexList* pickRows(SoRayPickAction* action, DvTable* table) override;
    int renderRowsAreSortedByDist() override;
    int pickRowsAreSortedByDist() override;
    //! Every cell's square and the glyphs' largest box at its centre, on a
    //! grid centred on the origin.
    SbBox3f boundingBox(SoAction* action) override;

    //! The grid's own box, which picking walks.
    virtual SbBox3f chartBoundingBox(SoAction* action);
    //! The row in cell (x, z) (x from the -x side, z from the +z side), or
    //! a negative value for an empty cell.
    virtual int row(DvTable* table, int x, int z) = 0;
    //! Grid columns.
    virtual int xExtent(DvTable* table) = 0;
    //! Grid rows.
    virtual int zExtent(DvTable* table) = 0;

protected:
    Dg2dGridChart();
    ~Dg2dGridChart() override;

    //! The union of the glyphs' largest boxes for table (empty without glyphs).
    SbBox3f glyphBox(DvTable* table);
};

#endif
