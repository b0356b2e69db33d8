// A glyph that draws every row nearer than a threshold as a flat
// horizontal disc of a fixed radius, lifted above the floor (row 0's y) by
// the row's height; rows of height 0 and of null height have their own
// style (solid, outline or hidden). It cannot be picked or bounded.
#ifndef DGDISCBAR_H
#define DGDISCBAR_H

#include <Inventor/fields/SoSFColor.h>
#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFUInt32.h>

#include "lib/dg/nodes/DgBar.h"

//! Disc glyph.
class DgDiscBar : public DgBar {
    SO_NODE_HEADER(DgDiscBar);

public:
    //! How rows of height 0 or null are drawn.
    enum ZeroStyle { SOLID = 0, OUTLINE = 1, HIDDEN = 2 };

    SoSFUInt32 heights;       //!< height column index (numbers); 0xffffffff: defaultHeight
    SoSFUInt32 colors;        //!< colour column index (colour vectors); 0xffffffff: defaultColor
    SoSFFloat radius;         //!< disc radius
    SoSFFloat LODThreshold;   //!< only rows nearer than this are drawn
    SoSFFloat defaultHeight;  //!< height without a height column
    SoSFColor defaultColor;   //!< colour without a colour column
    SoSFEnum zeroStyle;       //!< style of rows of height 0
    SoSFEnum nullStyle;       //!< style of rows of null height
    SoSFFloat vScale;         //!< factor on every height

    //! Registers "DgDiscBar" under "DgBar" (once).
    static void initClass();
    DgDiscBar();

    //! Draws the rows within the threshold.
    void GLRender(SoGLRenderAction* action) override;
    //! The radius across, from 0 up to the largest scaled height.
    SbBox3f maxBox(DvTable* table) override;

protected:
    ~DgDiscBar() override;
};

#endif
