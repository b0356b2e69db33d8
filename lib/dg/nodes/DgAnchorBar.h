// A glyph that ties every row's point to a common floor: a line from the
// row's position, parallel to one axis, to the smallest coordinate any row
// has along it. Only rows nearer than a threshold get their line. It adds
// nothing to a chart's extent and cannot be picked.
#ifndef DGANCHORBAR_H
#define DGANCHORBAR_H

#include <Inventor/fields/SoSFColor.h>
#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFFloat.h>

#include "lib/dg/nodes/DgBar.h"

//! Anchor line glyph.
class DgAnchorBar : public DgBar {
    SO_NODE_HEADER(DgAnchorBar);

public:
    SoSFFloat LODThreshold;  //!< only rows nearer than this get a line
    SoSFColor color;         //!< colour of every line
    SoSFEnum axis;           //!< 0 x, 1 y, 2 z (set by number; others act as 0)

    //! Registers "DgAnchorBar" under "DgBar" (once).
    static void initClass();
    DgAnchorBar();

    //! Draws the lines of the rows within the threshold.
    void GLRender(SoGLRenderAction* action) override;
    //! Empty: the lines never widen a chart.
    SbBox3f maxBox(DvTable* table) override;

protected:
    ~DgAnchorBar() override;
};

#endif
