// A glyph that stands an upright beam of square base on every row's
// position: its height follows a height column (or a default height), its
// colour a colour column, and a third column can hide rows. All rows are
// drawn in one quad batch; picking moves the glyph's own cube shape.
#ifndef DGBEAMBAR_H
#define DGBEAMBAR_H

#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFString.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/misc/SoChildList.h>

#include "lib/dg/nodes/DgBar.h"

class DgCube;
class DgSimpleCube;

//! Beam glyph.
class DgBeamBar : public DgBar {
    SO_NODE_HEADER(DgBeamBar);

public:
    SoSFString colors;             //!< colour column (colour vectors); required to draw
    SoSFString heights;            //!< height column (floats); optional
    SoSFFloat defaultHeight;       //!< every beam's height without a height column
    SoSFFloat scale;               //!< factor on heights
    SoSFString nullDisplayColumn;  //!< without a height column: rows null here are hidden
    SoSFFloat base;                //!< side of the square footprint
    SoSFVec3f offset;              //!< added to every row's position

    //! Registers "DgBeamBar" under "DgBar" (once).
    static void initClass();
    DgBeamBar();

    //! Draws every row of the cell standing on its position.
    void GLRender(SoGLRenderAction* action) override;
    //! Picks the cell's one row.
    void rayPick(SoRayPickAction* action) override;
    //! Bounds the cell's one row (low and high corners ordered).
    void getBoundingBox(SoGetBoundingBoxAction* action) override;
    SoChildList* getChildren() const override;
    //! The beam of the largest height standing on the row's position.
    SbBox3f maxBox(DvTable* table) override;

protected:
    ~DgBeamBar() override;

private:
    //! Height (times scale) and position of the cell's one row; false when
    //! a column precondition fails. hidden: the null-display column hides it.
    bool rowBeam(unsigned r, float& height, SbVec3f& position, bool& hidden);

    SoChildList* _children;  //!< _pickCube
    DgCube* _pickCube;       //!< pick shape; width and depth follow base

    static DgSimpleCube* _simCube;  //!< shared drawer, bottom face off
};

#endif
