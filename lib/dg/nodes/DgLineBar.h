// A glyph that draws every row as a poly-line through the row's values in
// a list of float columns: point j lies at (value of column j / 10, j, 0),
// so each column is one level and the row's values are joined from level
// to level. The points live in the glyph's vertex property, built from
// the table (all its rows) and kept until the table, the column names or
// the row count change; a shared line set draws and picks one row at a
// time, over everything else.
#ifndef DGLINEBAR_H
#define DGLINEBAR_H

#include <Inventor/fields/SoMFString.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/misc/SoChildList.h>

#include <string>
#include <vector>

#include "lib/dg/misc/DgWarnOnce.h"
#include "lib/dg/nodes/DgBar.h"

class SoLineSet;
class SoVertexProperty;

//! Poly-line glyph.
class DgLineBar : public DgBar {
    SO_NODE_HEADER(DgLineBar);

public:
    SoMFString coords;  //!< float columns giving each level's value, in level order
    SoSFFloat scale;    //!< opacity, used clamped to 0..0.99; 0 draws nothing

    //! Registers "DgLineBar" under "DgBar" (once).
    static void initClass();
    DgLineBar();

    //! Draws the served rows' poly-lines over everything.
    void GLRender(SoGLRenderAction* action) override;
    //! Bounds the cell's one row.
    void getBoundingBox(SoGetBoundingBoxAction* action) override;
    //! Picks the cell's one row.
    void rayPick(SoRayPickAction* action) override;
    SoChildList* getChildren() const override;
    //! From the lowest value / 10 to the highest / 10 along x, the levels
    //! along y.
    SbBox3f maxBox(DvTable* table) override;

protected:
    ~DgLineBar() override;

private:
    //! The named columns of table, in order; false (with a warning) when
    //! one is missing or holds no floats.
    bool levelColumns(DvTable* table, std::vector<DvColumn*>& columns);
    //! Builds the points from the cell's table unless they are current;
    //! false when a column fails.
    bool buildPoints();
    //! Points the shared line set at row r's poly-line.
    void aimLine(unsigned r) const;
    //! The box of the levels from low / 10 to high / 10 along x.
    SbBox3f levelBox(double low, double high) const;

    SoVertexProperty* _points;         //!< every row's points (held)
    DvTable* _builtFrom;               //!< the table the points come from (held)
    std::vector<std::string> _builtNames;  //!< the column names they come from
    unsigned _builtRows;               //!< the rows they cover
    SoChildList* _children;            //!< the shared line set
    DgWarnOnce _levelWarnings;         //!< warnings about the coords columns

    static SoLineSet* _line;  //!< shared drawer (held, notification off)
};

#endif
