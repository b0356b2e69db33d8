// A glyph for charts whose rows stand on one floor: a unit box centred on
// each row's x and z, rising from the floor (row 0's y) by the row's
// height, in the row's colour. Near rows are whole boxes, middle rows only
// their front face, far rows an upright line.
#ifndef DG2DCUBEBAR_H
#define DG2DCUBEBAR_H

#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoSFColor.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFUInt32.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/misc/SoChildList.h>

#include "lib/dg/nodes/DgBar.h"

class DgFloorBox;
class DgSimpleCube;

//! Floor box glyph.
class Dg2dCubeBar : public DgBar {
    SO_NODE_HEADER(Dg2dCubeBar);

public:
    SoSFUInt32 colors;         //!< colour column index (colour vectors); 0xffffffff: defaultColor
    SoSFUInt32 heights;        //!< height column index (floats); 0xffffffff: defaultHeight
    SoSFVec3f offset;          //!< added to x and z and to the floor
    SoMFFloat LODThresholds;   //!< near and far distance thresholds
    SoSFFloat visThreshold;    //!< kept for scene files; nothing reads it
    SoSFColor defaultColor;    //!< colour without a colour column
    SoSFFloat defaultHeight;   //!< height without a height column

    //! Registers "Dg2dCubeBar" under "DgBar" (once).
    static void initClass();
    Dg2dCubeBar();

    //! Draws every row in its distance band.
    void GLRender(SoGLRenderAction* action) override;
    //! Bounds the cell's one row.
    void getBoundingBox(SoGetBoundingBoxAction* action) override;
    //! Picks the cell's one row as a box, or as a line beyond the far threshold.
    void rayPick(SoRayPickAction* action) override;
    SoChildList* getChildren() const override;
    //! From the lowest height (at most 0) to the highest (at least 0).
    SbBox3f maxBox(DvTable* table) override;

protected:
    ~Dg2dCubeBar() override;

private:
    //! Row r's foot (x, floor, z) and height; false when a column fails.
    bool rowFoot(unsigned r, SbVec3f& foot, float& h);

    SoChildList* _children;  //!< the class's pick nodes

    static DgSimpleCube* _simCube;  //!< shared drawer of near rows
    static DgFloorBox* _pick;       //!< shared pick nodes
};

#endif
