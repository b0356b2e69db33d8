// A text glyph like the floor labels of the stroke-font glyph with a
// further, nearest band drawn as 3-D text: 3-D text up to the first
// threshold, stroke text up to the second, frames up to the third, then
// nothing. A cut label ends in "...".
#ifndef DGTEXTBAR3D_H
#define DGTEXTBAR3D_H

#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoSFColor.h>
#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFUInt32.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/misc/SoChildList.h>

#include "lib/dg/misc/DgLabels.h"
#include "lib/dg/misc/DgWarnOnce.h"
#include "lib/dg/nodes/DgBar.h"

class SoBaseColor;
class SoText3;

//! Label glyph with 3-D text near the camera.
class DgTextBar3D : public DgBar {
    SO_NODE_HEADER(DgTextBar3D);

public:
    SoSFUInt32 strings;       //!< text column index; 0xffffffff: nothing is drawn
    SoSFFloat rotation;       //!< turn of the text plane about x, in radians
    SoSFFloat size;           //!< text size: a font unit is size / 9; 0 or less draws nothing
    SoMFFloat LODThreshold;   //!< ends of the 3-D text, stroke text and frame bands
    SoSFEnum justification;   //!< 0 from the row, 1 about it, 2 up to it (set by number)
    SoSFColor color;          //!< text colour
    SoSFVec3f offset;         //!< added to every row's position
    SoSFFloat maxWidth;       //!< widest label in world units; below 0 nothing is cut

    //! Registers "DgTextBar3D" under "DgBar" (once).
    static void initClass();
    DgTextBar3D();

    //! Draws the labels of the rows within the thresholds.
    void GLRender(SoGLRenderAction* action) override;
    //! The 3-D text's colour and text nodes.
    SoChildList* getChildren() const override;
    //! The box of the widest label about a row.
    SbBox3f maxBox(DvTable* table) override;
    //! The larger of maxWidth and the widest label of table.
    float getMaxTextWidth(DvTable* table);

protected:
    ~DgTextBar3D() override;

private:
    //! The text column of table, or null (with one warning).
    DvColumn* textColumn(DvTable* table);
    //! The band of a row at distance d.
    DgLabels::Band bandOf(float d) const;

    SoChildList* _children;     //!< the group (colour, text), then the text
    SoBaseColor* _textColor;    //!< colour of the 3-D text, from color
    SoText3* _text;             //!< the 3-D text, rewritten per row (notification off)
    int _groupIndex;            //!< the group's index in _children
    DgWarnOnce _textWarnings;   //!< a text column that gives no text
};

#endif
