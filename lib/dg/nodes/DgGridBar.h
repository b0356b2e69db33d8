// A glyph that draws a lattice of lines through the points of a regular
// grid covering every position of the chart's table, reaching half a cell
// beyond the outermost points, in the colour with alpha 0.2. The walk is
// by integer counts; an axis whose cell size is not a positive finite
// number has no lines of its own and is crossed at one place, and a
// family of more than 4,194,304 lines is left out with a warning, so that
// no scene can stall the viewer.
#ifndef DGGRIDBAR_H
#define DGGRIDBAR_H

#include <Inventor/fields/SoSFColor.h>
#include <Inventor/fields/SoSFVec3f.h>

#include <cstdint>

#include "lib/dg/nodes/DgBar.h"

//! Grid glyph over the table's extent.
class DgGridBar : public DgBar {
    SO_NODE_HEADER(DgGridBar);

public:
    SoSFVec3f gridSize;  //!< cell size along x, y, z
    SoSFColor color;     //!< line colour (drawn with alpha 0.2)

    //! Registers "DgGridBar" under "DgBar" (once).
    static void initClass();
    DgGridBar();

    //! Draws the lattice over the positions' extent.
    void GLRender(SoGLRenderAction* action) override;
    //! Half a cell either way.
    SbBox3f maxBox(DvTable* table) override;

    //! The most lines one family (the lines along one axis) may have.
    static constexpr int64_t kMaxLines = 4194304;

protected:
    ~DgGridBar() override;

    //! The lattice along one axis: where its own lines run, and where the
    //! lines of the other axes cross it.
    struct Axis {
        bool lines = false;   //!< draw lines along this axis
        float from = 0.0f;    //!< their start
        float to = 0.0f;      //!< their end
        double first = 0.0;   //!< the first crossing
        double step = 0.0;    //!< between crossings
        int64_t count = 0;    //!< crossings
    };

    //! True when the cell size g is a positive finite number.
    static bool usable(float g) { return g > 0.0f && g < 3.4e38f; }
    //! Draws the three families of lines in one GL_LINES batch and resets
    //! the toolkit's GL state.
    void drawLattice(SoGLRenderAction* action, const Axis axes[3]);

private:
    int _warned;  //!< families already warned about (bits 0..2)
};

#endif
