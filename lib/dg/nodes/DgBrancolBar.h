// The box glyph of the hierarchy viewer's charts: a unit box centred on
// each row's x and z, standing on the floor (row 0's y) with the row's
// height times vScale, in the row's colour. Rows of height 0 and of null
// height have their own style (solid, outline or hidden). Near rows are
// boxes, middle rows two quads, far rows lines; the thresholds grow with
// the scene's complexity.
#ifndef DGBRANCOLBAR_H
#define DGBRANCOLBAR_H

#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoSFColor.h>
#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFUInt32.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/misc/SoChildList.h>

#include "lib/dg/nodes/DgBar.h"

class DgFloorBox;
class DgSimpleCube;

//! Hierarchy box glyph.
class DgBrancolBar : public DgBar {
    SO_NODE_HEADER(DgBrancolBar);

public:
    //! How rows of height 0 or null are drawn.
    enum ZeroStyle { SOLID = 0, OUTLINE = 1, HIDDEN = 2 };

    SoSFUInt32 colors;         //!< colour column index (colour vectors); 0xffffffff: defaultColor
    SoSFUInt32 heights;        //!< height column index (floats); 0xffffffff: defaultHeight
    SoSFVec3f offset;          //!< added to x and z and to the floor
    SoMFFloat LODThresholds;   //!< near and far thresholds at complexity 0.5
    SoSFFloat visThreshold;    //!< kept for scene files; nothing reads it
    SoSFColor defaultColor;    //!< colour without a colour column
    SoSFFloat defaultHeight;   //!< height without a height column
    SoSFFloat vScale;          //!< factor on every height
    SoSFEnum zeroStyle;        //!< style of rows of height 0
    SoSFEnum nullStyle;        //!< style of rows of null height

    //! Registers "DgBrancolBar" under "DgBar" (once).
    static void initClass();
    DgBrancolBar();

    //! Draws every row in its distance band and style.
    void GLRender(SoGLRenderAction* action) override;
    //! Bounds the cell's one row.
    void getBoundingBox(SoGetBoundingBoxAction* action) override;
    //! Picks the cell's one row, whatever its style, as a box or (beyond
    //! the unscaled far threshold) a line.
    void rayPick(SoRayPickAction* action) override;
    SoChildList* getChildren() const override;
    //! From the lowest scaled height (at most 0) to the highest (at least 0).
    SbBox3f maxBox(DvTable* table) override;

protected:
    ~DgBrancolBar() override;

private:
    //! Row r's foot (x, floor, z) and scaled height; false when a column fails.
    bool rowFoot(unsigned r, SbVec3f& foot, float& h);

    SoChildList* _children;  //!< the class's pick nodes

    static DgSimpleCube* _simCube;  //!< shared drawer of near rows
    static DgFloorBox* _pick;       //!< shared pick nodes
};

#endif
