// The pie the pie glyph draws: a pie with its own position (the centre of
// its bottom) and complexity factor, drawn on a faster path that always
// sends normals, shades the wall in greys and gives each wedge's rim in
// the reverse order of the plain pie's.
#ifndef DGSIMPLEPIE_H
#define DGSIMPLEPIE_H

#include <Inventor/fields/SoSFVec3f.h>

#include "lib/dg/nodes/DgPie.h"

//! Positioned pie shape.
class DgSimplePie : public DgPie {
    SO_NODE_HEADER(DgSimplePie);

public:
    SoSFVec3f position;   //!< centre of the bottom face
    SoSFFloat complexity; //!< factor on the number of segments

    //! Registers "DgSimplePie" under "DgPie" (once).
    static void initClass();
    DgSimplePie();

    void GLRender(SoGLRenderAction* action) override;

protected:
    ~DgSimplePie() override;
    //! The pie's box moved to position, centred on position.
    void computeBBox(SoAction* action, SbBox3f& box, SbVec3f& center) override;
    //! The bottom and top squares around the disc at position.
    void generatePrimitives(SoAction* action) override;
    float drawSide(float angle, float start) override;
    float drawSlice(float angle, float start, long material) override;
};

#endif
