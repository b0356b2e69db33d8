// Reference geometry: a lattice of lines through the centres of a box of
// integer cells, one line along each axis through every row of cells,
// reaching half a cell beyond the outermost centres. Drawn in the current
// material; never picked.
#ifndef DGFIXEDGRID_H
#define DGFIXEDGRID_H

#include <Inventor/fields/SoSFInt32.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/nodes/SoNode.h>
#include <Inventor/nodes/SoSubNode.h>

//! Lattice of lines over integer cells.
class DgFixedGrid : public SoNode {
    SO_NODE_HEADER(DgFixedGrid);

public:
    SoSFInt32 xMin;      //!< first cell number along x
    SoSFInt32 yMin;      //!< likewise y
    SoSFInt32 zMin;      //!< likewise z
    SoSFInt32 xMax;      //!< last cell number along x
    SoSFInt32 yMax;      //!< likewise y
    SoSFInt32 zMax;      //!< likewise z
    SoSFVec3f cellSize;  //!< cell size along x, y, z

    //! The most lines drawn along one axis; a larger family is left out.
    static constexpr long long kMaxLinesPerFamily = 4194304;

    //! Registers "DgFixedGrid" under "Node" (once).
    static void initClass();
    DgFixedGrid();

    void GLRender(SoGLRenderAction* action) override;
    //! The lattice's box, from half a cell before the first centres to
    //! half a cell past the last.
    void getBoundingBox(SoGetBoundingBoxAction* action) override;

protected:
    ~DgFixedGrid() override;

private:
    //! The lattice's ends along each axis.
    void extent(SbVec3f& low, SbVec3f& high) const;
    //! Cells along each axis (0 or less: none).
    void counts(long long n[3]) const;

    bool _warned = false;  //!< a family too large was reported
};

#endif
