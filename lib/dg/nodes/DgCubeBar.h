// A glyph that stands a cube at every row's position: its volume follows a
// size column (the edge is the cube root of the value), its colour a
// colour column. All rows are drawn in one quad batch; picking moves one
// shared cube shape from row to row.
#ifndef DGCUBEBAR_H
#define DGCUBEBAR_H

#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFString.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/misc/SoChildList.h>

#include "lib/dg/nodes/DgBar.h"

class DgCube;
class DgSimpleCube;

//! Cube glyph.
class DgCubeBar : public DgBar {
    SO_NODE_HEADER(DgCubeBar);

public:
    SoSFString colors;         //!< colour column (colour vectors); required to draw
    SoSFString sizes;          //!< size column (floats); required to draw and pick
    SoSFVec3f offset;          //!< added to every row's position
    SoMFFloat LODThresholds;   //!< kept for scene files; nothing reads it
    SoSFFloat visThreshold;    //!< kept for scene files; nothing reads it
    SoSFFloat scale;           //!< factor on the edge

    //! Registers "DgCubeBar" under "DgBar" (once).
    static void initClass();
    DgCubeBar();

    //! Draws every row of the cell centred on its position.
    void GLRender(SoGLRenderAction* action) override;
    //! Picks the cell's one row.
    void rayPick(SoRayPickAction* action) override;
    SoChildList* getChildren() const override;
    //! The cube of the largest size, centred on the row's position.
    SbBox3f maxBox(DvTable* table) override;

protected:
    ~DgCubeBar() override;

private:
    SoChildList* _children;        //!< the shared pick cube

    static DgSimpleCube* _simCube;  //!< shared drawer, bottom face on
    static DgCube* _cube;           //!< shared pick shape (held, notification off)
};

#endif
