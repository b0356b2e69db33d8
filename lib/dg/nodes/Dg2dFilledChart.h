// A floor-grid chart that lays its rows into the grid in table order, along
// x first and then grid row by grid row towards -z, centred on origin(). It
// reads no table cells: positions follow from the row count and the grid's
// shape, and each row's camera distance is estimated from the grid's four
// corner cells.
#ifndef DG2DFILLEDCHART_H
#define DG2DFILLEDCHART_H

#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFUInt32.h>

#include "lib/dg/nodes/Dg2dGridChart.h"

//! Chart of rows filling a floor grid.
class Dg2dFilledChart : public Dg2dGridChart {
    SO_NODE_HEADER(Dg2dFilledChart);

public:
    SoSFUInt32 tableIndex;  //!< which table of the state to chart
    SoSFUInt32 extent;      //!< 0: as square as possible; else cells along extentAxis
    SoSFEnum extentAxis;    //!< 0: extent counts grid columns; else grid rows

    //! Registers "Dg2dFilledChart" under "Dg2dGridChart" (once).
    static void initClass();
    Dg2dFilledChart();

    DvTable* data(SoAction* action) override;
    DvColumn* xPositions(SoAction* action, DvTable* table) override;
    DvColumn* yPositions(SoAction* action, DvTable* table) override;
    DvColumn* zPositions(SoAction* action, DvTable* table) override;
    //! Interpolated from the corner cells' distances; 0 without a DgLOD.
    DvColumn* distances(SoAction* action, DvTable* table, DvColumn* x, DvColumn* y, DvColumn* z,
                        DvIndexList* rows) override;
    //! The grid's boxes moved to origin().
    SbBox3f boundingBox(SoAction* action) override;
    SbBox3f chartBoundingBox(SoAction* action) override;
    //! The point origin().
    SbBox3f emptyBoundingBox() override;
    //! x + xExtent * z when below the row count, else -1.
    int row(DvTable* table, int x, int z) override;
    int xExtent(DvTable* table) override;
    int zExtent(DvTable* table) override;
    //! The point the grid is centred on: (0, 0, 0).
    virtual const SbVec3f& origin();

protected:
    ~Dg2dFilledChart() override;

private:
    //! Rebuilds the position columns whose inputs changed.
    void update(DvTable* table);
    void updateXPositions(unsigned n);
    void updateYPositions(unsigned n);
    void updateZPositions(unsigned n);

    DvColumn* _xPositionColumn = nullptr;  //!< held
    DvColumn* _yPositionColumn = nullptr;  //!< held
    DvColumn* _zPositionColumn = nullptr;  //!< held
    int _cachedXExtent = -1;               //!< grid columns the positions were built for
    int _cachedZExtent = -1;               //!< grid rows likewise
    unsigned _cachedRowCount = 0;          //!< rows likewise
    float _cachedGridSize[2] = {-1.0f, -1.0f};  //!< cell size likewise
    SbVec3f _cachedOrigin{0.0f, 0.0f, 0.0f};    //!< origin likewise
};

#endif
