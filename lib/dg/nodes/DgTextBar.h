// A glyph that labels every row with the text of a column, in the stroke
// font, on one floor (row 0's y) in a plane turned about the x axis. Rows
// nearer than the first threshold get their text, rows up to the second
// only the frame where the text would be, farther rows nothing. A label
// longer than maxWidth allows is cut and ends in the font's cut mark.
#ifndef DGTEXTBAR_H
#define DGTEXTBAR_H

#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoSFColor.h>
#include <Inventor/fields/SoSFEnum.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFUInt32.h>
#include <Inventor/fields/SoSFVec3f.h>

#include <string>

#include "lib/dg/misc/DgLabels.h"
#include "lib/dg/misc/DgWarnOnce.h"
#include "lib/dg/nodes/DgBar.h"

//! Stroke-font label glyph.
class DgTextBar : public DgBar {
    SO_NODE_HEADER(DgTextBar);

public:
    SoSFUInt32 strings;       //!< text column index; 0xffffffff: nothing is drawn
    SoSFFloat rotation;       //!< turn of the text plane about x, in radians
    SoSFFloat size;           //!< text size: a font unit is size / 9; 0 or less draws nothing
    SoMFFloat LODThreshold;   //!< text below the first, frames up to the second
    SoSFEnum justification;   //!< 0 from the row, 1 about it, 2 up to it (set by number)
    SoSFColor color;          //!< text colour
    SoSFVec3f offset;         //!< added to every row's position
    SoSFFloat maxWidth;       //!< widest label in world units; below 0 nothing is cut

    //! Registers "DgTextBar" under "DgBar" (once).
    static void initClass();
    DgTextBar();

    //! Draws the labels of the rows within the thresholds.
    void GLRender(SoGLRenderAction* action) override;
    //! The box of the widest label about a row.
    SbBox3f maxBox(DvTable* table) override;
    //! The larger of maxWidth and the widest label of table.
    float getMaxTextWidth(DvTable* table);

protected:
    ~DgTextBar() override;

    //! The text column of table, or null (with one warning) when it is
    //! missing or gives no text.
    DvColumn* textColumn(DvTable* table);
    //! The band of a row at distance d.
    DgLabels::Band bandOf(float d) const;
    //! What the rows need besides the text column; false draws nothing.
    virtual bool prepare(DvTable* table);
    //! Sets up the frame the labels are placed in (k: world units a font unit).
    virtual void beginLabels(float k);
    //! Moves the current matrix to row r's label origin; text is the
    //! drawn label and n its length for placement.
    virtual void placeLabel(unsigned r, const std::string& text, int n, float k);
    //! Undoes beginLabels.
    virtual void endLabels();

private:
    DgWarnOnce _textWarnings;  //!< a text column that gives no text
};

#endif
