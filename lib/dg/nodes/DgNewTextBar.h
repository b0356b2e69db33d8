// A text glyph that names its text column by name and labels every row at
// its own position in three bands: 3-D text up to the first threshold,
// stroke text up to the second, frames up to the third, then nothing (a
// missing threshold lies at the largest float). A cut label ends in "+".
#ifndef DGNEWTEXTBAR_H
#define DGNEWTEXTBAR_H

#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoSFColor.h>
#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFString.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/misc/SoChildList.h>

#include "lib/dg/misc/DgLabels.h"
#include "lib/dg/misc/DgWarnOnce.h"
#include "lib/dg/nodes/DgBar.h"

class SoBaseColor;
class SoText3;

//! Label glyph at the rows' own positions with 3-D text near the camera.
class DgNewTextBar : public DgBar {
    SO_NODE_HEADER(DgNewTextBar);

public:
    SoSFString strings;       //!< text column name; "": nothing is drawn
    SoSFFloat rotation;       //!< turn of the text about x, in radians
    SoSFFloat size;           //!< text size: a font unit is size / 9; 0 or less draws nothing
    SoMFFloat LODThreshold;   //!< ends of the 3-D text, stroke text and frame bands
    SoSFEnum justification;   //!< 0 from the row, 1 about it, 2 up to it (set by number)
    SoSFColor color;          //!< text colour
    SoSFVec3f offset;         //!< added to every row's position
    SoSFFloat maxWidth;       //!< widest label in world units; 0 or less cuts nothing

    //! Registers "DgNewTextBar" under "DgBar" (once).
    static void initClass();
    DgNewTextBar();

    //! Draws the labels of the rows within the thresholds.
    void GLRender(SoGLRenderAction* action) override;
    //! The 3-D text's colour and text nodes.
    SoChildList* getChildren() const override;
    //! The box of the widest label about a row.
    SbBox3f maxBox(DvTable* table) override;
    //! The larger of maxWidth and the widest label of table.
    float getMaxTextWidth(DvTable* table);

    static const int textColorIndex = 0;  //!< the colour node's index in the children
    static const int textNodeIndex = 1;   //!< the text node's

protected:
    ~DgNewTextBar() override;

private:
    //! The text column of table, or null (with one warning).
    DvColumn* textColumn(DvTable* table);
    //! The band of a row at distance d.
    DgLabels::Band bandOf(float d) const;

    SoChildList* _children;     //!< the colour and the text
    SoBaseColor* _textColor;    //!< colour of the 3-D text, from color (notification off)
    SoText3* _text;             //!< the 3-D text, rewritten per row (held, notification off)
    DgWarnOnce _textWarnings;   //!< a text column that gives no text
};

#endif
