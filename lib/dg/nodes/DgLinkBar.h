// A glyph that draws the links of a second table (taken from the table
// element at tableIndex) as straight lines between rows of the chart's
// table; a link longer than twice maxLength becomes two stubs of that
// length, one at each end. It adds nothing to a chart's extent and cannot
// be picked.
#ifndef DGLINKBAR_H
#define DGLINKBAR_H

#include <Inventor/fields/SoSFColor.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFUInt32.h>

#include "lib/dg/misc/DgWarnOnce.h"
#include "lib/dg/nodes/DgBar.h"

//! Straight link glyph.
class DgLinkBar : public DgBar {
    SO_NODE_HEADER(DgLinkBar);

public:
    SoSFUInt32 tableIndex;    //!< the link table's index in the state's tables; 0xffffffff: none
    SoSFUInt32 origins;       //!< link table column of origin rows; 0xffffffff: none
    SoSFUInt32 destinations;  //!< link table column of destination rows; 0xffffffff: none
    SoSFColor originColor;    //!< kept for scene files; nothing reads it
    SoSFColor destColor;      //!< kept for scene files; nothing reads it
    SoSFUInt32 colors;        //!< link table column of colours; 0xffffffff: defaultColor
    SoSFColor defaultColor;   //!< colour of every link without a colour column
    SoSFFloat maxLength;      //!< length of the end stubs of a long link

    //! Registers "DgLinkBar" under "DgBar" (once).
    static void initClass();
    DgLinkBar();

    //! Draws every link that joins two rows of the chart's table.
    void GLRender(SoGLRenderAction* action) override;
    //! Empty: the links never widen a chart.
    SbBox3f maxBox(DvTable* table) override;

protected:
    ~DgLinkBar() override;

private:
    DgWarnOnce _linkWarnings;  //!< warnings about the link table
};

#endif
