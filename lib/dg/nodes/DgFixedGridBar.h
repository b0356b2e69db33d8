// A grid glyph over a fixed integer range of cells given by its fields
// rather than the table's extent: along each axis the cells min..max of
// the cell size, lines through their centres reaching the outer cell
// edges.
#ifndef DGFIXEDGRIDBAR_H
#define DGFIXEDGRIDBAR_H

#include <Inventor/fields/SoSFInt32.h>

#include "lib/dg/nodes/DgGridBar.h"

//! Grid glyph over fixed cells.
class DgFixedGridBar : public DgGridBar {
    SO_NODE_HEADER(DgFixedGridBar);

public:
    SoSFInt32 xMin;  //!< first cell along x
    SoSFInt32 yMin;  //!< first cell along y
    SoSFInt32 zMin;  //!< first cell along z
    SoSFInt32 xMax;  //!< last cell along x
    SoSFInt32 yMax;  //!< last cell along y
    SoSFInt32 zMax;  //!< last cell along z

    //! Registers "DgFixedGridBar" under "DgGridBar" (once).
    static void initClass();
    DgFixedGridBar();

    //! Draws the lattice of the fixed cells.
    void GLRender(SoGLRenderAction* action) override;

protected:
    ~DgFixedGridBar() override;
};

#endif
