// A glyph that shows every row's vector of part sizes as a cake at the
// row's position: a box whose height comes from a float column and whose
// top is cut into strips by a column of fixed-length float vectors, in
// the current material's diffuse colours. All rows are drawn through one
// cake shape shared by every instance. Its VRML export writes nothing.
#ifndef DGCAKEBAR_H
#define DGCAKEBAR_H

#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFString.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/misc/SoChildList.h>

#include <ostream>

#include "lib/dg/nodes/DgBar.h"

class DgCake;

//! Cake glyph.
class DgCakeBar : public DgBar {
    SO_NODE_HEADER(DgCakeBar);

public:
    SoSFString heights;  //!< height column (floats); required
    SoSFString slices;   //!< slice column (fixed-length float vectors); required to draw
    SoSFString labels;   //!< a label column; unused
    SoSFVec3f offset;    //!< added to every row's position
    SoSFFloat scale;     //!< factor on every height
    SoSFFloat length;    //!< the cake's x extent
    SoSFFloat width;     //!< the cake's z extent

    //! Registers "DgCakeBar" under "DgBar" and its VRML writer (once).
    static void initClass();
    DgCakeBar();

    //! Draws every served row.
    void GLRender(SoGLRenderAction* action) override;
    //! Bounds the cell's one row.
    void getBoundingBox(SoGetBoundingBoxAction* action) override;
    //! Picks the cell's one row unless it lies behind the camera.
    void rayPick(SoRayPickAction* action) override;
    SoChildList* getChildren() const override;
    //! The cake of the largest height.
    SbBox3f maxBox(DvTable* table) override;

    //! Says on standard output that cakes are not exported; writes nothing.
    void writeVrml(DgWriteVrmlAction* action);
    //! Writes the declarations of the cake and slice prototypes.
    virtual void headerVrml(std::ostream& out);
    //! The VRML action's method for this type.
    static void writeVrmlCB(SoAction* action, SoNode* node);

protected:
    ~DgCakeBar() override;

private:
    SoChildList* _children;  //!< holds _cake

    static DgCake* _cake;  //!< shared shape (held, notification off)
};

#endif
