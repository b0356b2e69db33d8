// Base of the glyphs: one mark per table row, drawn for a chart. A glyph
// does not stand in the scene by itself: a chart keeps it in its bars
// field, and the chart's cell hands it the table, rows, positions and
// camera distances (through _cell) just before each call, so that one call
// draws, picks or bounds all rows of the cell.
#ifndef DGBAR_H
#define DGBAR_H

#include <Inventor/SbBox3f.h>
#include <Inventor/nodes/SoNode.h>
#include <Inventor/nodes/SoSubNode.h>

#include "lib/dg/misc/DgWarnOnce.h"

class DgCell;
class DgWriteVrmlAction;
class DvColumn;
class DvTable;
class SoSFString;
class SoSFUInt32;

//! Base of the glyph nodes.
class DgBar : public SoNode {
    SO_NODE_ABSTRACT_HEADER(DgBar);

public:
    //! Registers the class under "Node" (once) and gives every glyph type
    //! a VRML writer that writes nothing unless the type adds its own.
    static void initClass();

    //! A box, relative to a row's position, holding the glyph of every row
    //! of table; sized from the table's column maxima and the glyph's
    //! fields. Runs outside traversals: it does not use _cell.
    virtual SbBox3f maxBox(DvTable* table) = 0;

    //! Writes the glyph's VRML text; nothing here.
    void writeVrml(DgWriteVrmlAction* action);
    //! The VRML action's method for glyph types.
    static void writeVrmlCB(SoAction* action, SoNode* node);

    //! Set by the cell before it runs the glyph.
    void setCell(DgCell* cell) { _cell = cell; }
    //! The cell being served (null before the first use).
    DgCell* getCell() const { return _cell; }

    //! How a glyph's data column must be typed.
    enum class ColumnKind {
        FLOAT,   //!< one float per row
        COLOR,   //!< three floats (red, green, blue) per row
        NUMBER,  //!< any type that converts its cells to double
        FLOAT_VECTOR,  //!< a fixed number of floats per row
        TEXT,    //!< strings
        ANY,     //!< any type
    };

protected:
    DgBar();
    ~DgBar() override;

    //! The column of table that a name field names. Null when the name is
    //! "" or names no column, or when the column is not of kind. A missing
    //! required column or a wrongly typed one fails the glyph's
    //! precondition: failed is set and one warning per node and cause is
    //! posted. failed is left alone otherwise.
    DvColumn* findColumn(DvTable* table, const SoSFString& field, ColumnKind kind, bool required,
                         bool& failed);
    //! The same for an index field (0xffffffff: no column); an index at or
    //! past the column count fails the precondition.
    DvColumn* findColumn(DvTable* table, const SoSFUInt32& field, ColumnKind kind, bool required,
                         bool& failed);

    //! The rows a render serves: every row of the cell's table without a
    //! row list, else the list's one row (a longer list stops the program).
    void servedRows(unsigned& begin, unsigned& end) const;
    //! The one row of a cell made for picking or bounding; the cell must
    //! have a list of exactly one row.
    unsigned oneRow() const;

    //! A row's colour, or the dark grey of null colours.
    static const float* colorOrNull(const float* cell);

    DgCell* _cell;  //!< the cell served; not held

private:
    DgWarnOnce _warnings;  //!< column warnings posted
};

#endif
