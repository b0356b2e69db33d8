// A glyph that draws every row of its chart as a translucent splat at the
// row's position, in the row's colour, with an opacity that grows with the
// row's opacity value (1 - exp(-value x opacityScale)); rows under three
// hundredths are left out. Blended splats are drawn farthest first: the
// glyph keeps the table sorted by camera distance and sorts again only
// when the view turns or the table changes. Each glyph draws through its
// own splat node, of the kind chosen when it is built, facing the viewer.
// It also writes its rows as VRML 2.0 splat instances.
#ifndef DGSPLATBAR_H
#define DGSPLATBAR_H

#include <Inventor/SbLinear.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFString.h>
#include <Inventor/misc/SoChildList.h>

#include <ostream>

#include "lib/dg/nodes/DgBar.h"

class DgSplat;
class SoState;

//! Splat glyph.
class DgSplatBar : public DgBar {
    SO_NODE_HEADER(DgSplatBar);

public:
    //! The splat kind drawn.
    enum Style {
        CONSTANT = 0,  //!< a point
        LINEAR = 1,    //!< a fan fading linearly
        GAUSSIAN = 2,  //!< rings fading with a Gaussian curve
        TEXTURE = 3,   //!< a textured square
    };

    SoSFString colors;      //!< colour column (colour vectors); required
    SoSFString opacities;   //!< opacity column (floats); required
    SoSFFloat size;         //!< splat radius; base of the point size
    SoSFFloat opacityScale; //!< factor on every opacity value

    //! Registers "DgSplatBar" under "DgBar" and its VRML writer (once).
    static void initClass();
    //! A glyph drawing splats of style; another value builds LINEAR and warns.
    explicit DgSplatBar(Style style = LINEAR);

    //! The kind drawn.
    Style getStyle() const { return _style; }
    //! The point size the last render of a CONSTANT glyph set.
    unsigned getPointSize() const { return _pointSize; }

    //! Draws every row of the cell's table, farthest first.
    void GLRender(SoGLRenderAction* action) override;
    //! Runs the splat's pick for the cell's one row (which never hits).
    void rayPick(SoRayPickAction* action) override;
    SoChildList* getChildren() const override;
    //! A cube of edge size centred on the row's position.
    SbBox3f maxBox(DvTable* table) override;

    //! The view rotation (from the GL matrices) and, for CONSTANT, the
    //! point size for the depth of the point (10, 10, 10).
    SbMatrix get_rotations(SoState* state);

    //! Writes the prototype declaration and every row of the cell's table
    //! with an opacity of 3 hundredths or more, last row first.
    void writeVrml(DgWriteVrmlAction* action);
    //! Writes the prototype declaration of the style's splat.
    virtual void headerVrml(std::ostream& out);
    //! The VRML action's method for this type.
    static void writeVrmlCB(SoAction* action, SoNode* node);

    //! Prints, for debugging, the column's index and the table's row count,
    //! then the text of the column's first 200 cells at most ("***" for a
    //! type without text), each followed by a tab, then two newlines. A
    //! column past the table's is reported on standard error.
    static void printColumn(DvTable* table, unsigned column);

protected:
    ~DgSplatBar() override;

private:
    //! Copies the table with the cell's positions and distances and sorts
    //! it by distance; remembers rot and table.
    void sortRows(DvTable* table, const SbMatrix& rot);

    SoChildList* _children;  //!< holds _splat
    DgSplat* _splat;         //!< this glyph's splat (notification off)
    Style _style;            //!< the kind of _splat
    unsigned _pointSize;     //!< last point size of the CONSTANT kind
    DvTable* _sortedTable;   //!< rows by increasing distance (held), or null
    DvTable* _lastTable;     //!< the table sorted (held), or null
    SbMatrix _lastRotation;  //!< the view rotation sorted for
    unsigned _xIndex, _yIndex, _zIndex;  //!< position columns in _sortedTable

    static float _expTable[1000];   //!< exp(-i / 100); the last entry 0
    static float _ptSizeRange[2];   //!< GL line-width range, bounds of the point size
    static bool _ptSizeRangeRead;   //!< read at the first render
};

#endif
