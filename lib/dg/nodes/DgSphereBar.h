// A glyph that draws every row as a lit sphere whose volume follows a size
// column (the radius is the cube root of the value) and whose colour comes
// from a colour column. It draws and picks through one sphere shape that
// all instances share, so it needs a level-of-detail node above its chart.
#ifndef DGSPHEREBAR_H
#define DGSPHEREBAR_H

#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFString.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/misc/SoChildList.h>

#include "lib/dg/nodes/DgBar.h"

class DgSphere;

//! Sphere glyph.
class DgSphereBar : public DgBar {
    SO_NODE_HEADER(DgSphereBar);

public:
    SoSFString colors;  //!< colour column (colour vectors); required to draw
    SoSFString sizes;   //!< size column (floats); required to draw and pick
    SoSFFloat scale;    //!< factor on every radius
    SoSFVec3f offset;   //!< added to every row's position

    //! Registers "DgSphereBar" under "DgBar" (once).
    static void initClass();
    DgSphereBar();

    //! Draws every row in front of the camera as a lit sphere.
    void GLRender(SoGLRenderAction* action) override;
    //! Picks the cell's one row.
    void rayPick(SoRayPickAction* action) override;
    SoChildList* getChildren() const override;
    //! The sphere of the largest size, centred on the row's position.
    SbBox3f maxBox(DvTable* table) override;

protected:
    ~DgSphereBar() override;

private:
    SoChildList* _children;  //!< the shared sphere

    static DgSphere* _sphere;  //!< shared shape (held, notification off)
};

#endif
