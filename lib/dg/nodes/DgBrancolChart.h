// A filled chart centred on its position field, whose distances change
// only from grid row to grid row: every row of a grid row gets the same
// estimate, so the rows come in distance order and can be drawn sorted.
#ifndef DGBRANCOLCHART_H
#define DGBRANCOLCHART_H

#include <Inventor/fields/SoSFVec3f.h>

#include "lib/dg/nodes/Dg2dFilledChart.h"

//! Filled chart placed anywhere.
class DgBrancolChart : public Dg2dFilledChart {
    SO_NODE_HEADER(DgBrancolChart);

public:
    SoSFVec3f position;  //!< the point the grid is centred on

    //! Registers "DgBrancolChart" under "Dg2dFilledChart" (once).
    static void initClass();
    DgBrancolChart();

    //! One value per grid row, from the first grid row's middle to the
    //! last's; 0 without a DgLOD.
    DvColumn* distances(SoAction* action, DvTable* table, DvColumn* x, DvColumn* y, DvColumn* z,
                        DvIndexList* rows) override;
    //! True: the distances step monotonically by grid row.
    int renderRowsAreSortedByDist() override;
    //! The position field.
    const SbVec3f& origin() override;

protected:
    ~DgBrancolChart() override;
};

#endif
