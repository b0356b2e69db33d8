// A glyph that draws the links of a second table (taken from the table
// element at tableIndex) between rows of the chart's table: each link is
// a cubic curve rising from its origin row and falling to its destination
// row, in the link's colour (originColor for a null one). It adds nothing to a chart's extent and
// cannot be picked.
#ifndef DGARCBAR_H
#define DGARCBAR_H

#include <Inventor/fields/SoSFColor.h>
#include <Inventor/fields/SoSFUInt32.h>

#include "lib/dg/misc/DgWarnOnce.h"
#include "lib/dg/nodes/DgBar.h"

class SoCoordinate3;
class SoMaterial;
class SoNurbsCurve;

//! Arc link glyph.
class DgArcBar : public DgBar {
    SO_NODE_HEADER(DgArcBar);

public:
    SoSFUInt32 tableIndex;    //!< the link table's index in the state's tables; 0xffffffff: none
    SoSFUInt32 origins;       //!< link table column of origin rows; 0xffffffff: none
    SoSFUInt32 destinations;  //!< link table column of destination rows; 0xffffffff: none
    SoSFUInt32 colors;        //!< link table column of colours; 0xffffffff: none
    SoSFColor originColor;    //!< colour of links whose colour is null
    SoSFColor destColor;      //!< kept for scene files; nothing reads it

    //! Registers "DgArcBar" under "DgBar" (once).
    static void initClass();
    DgArcBar();

    //! Draws every link that joins two rows of the chart's table.
    void GLRender(SoGLRenderAction* action) override;
    //! Empty: the curves never widen a chart.
    SbBox3f maxBox(DvTable* table) override;

protected:
    ~DgArcBar() override;

private:
    DgWarnOnce _linkWarnings;  //!< warnings about the link table

    static SoCoordinate3* _coords;  //!< the current link's four control points
    static SoNurbsCurve* _curve;    //!< one cubic segment over them
    static SoMaterial* _material;   //!< the links' material
};

#endif
