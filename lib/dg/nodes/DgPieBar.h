// A glyph that shows every row's vector of part sizes as a pie at the
// row's position: radius and height from two float columns, wedges from a
// column of fixed-length float vectors, in the current material's diffuse
// colours. Far pies are drawn with fewer segments. All rows are drawn
// through one pie shape shared by every instance. It also writes its rows
// as VRML 2.0 pie instances.
#ifndef DGPIEBAR_H
#define DGPIEBAR_H

#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFString.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/misc/SoChildList.h>

#include <ostream>

#include "lib/dg/nodes/DgBar.h"

class DgSimplePie;
class DgVrmlText;

//! Pie glyph.
class DgPieBar : public DgBar {
    SO_NODE_HEADER(DgPieBar);

public:
    SoSFString slices;        //!< slice column (fixed-length float vectors); required
    SoSFString radii;         //!< radius column (floats); required
    SoSFString heights;       //!< height column (floats); required
    SoSFString labels;        //!< label column (strings); required by the export only
    SoSFVec3f offset;         //!< added to every row's position
    SoSFFloat scale;          //!< factor on every height
    SoMFFloat LODThresholds;  //!< distances beyond which pies get coarser

    //! Registers "DgPieBar" under "DgBar" and its VRML writer (once).
    static void initClass();
    DgPieBar();

    //! Draws every served row of a radius above 0.
    void GLRender(SoGLRenderAction* action) override;
    //! Bounds the cell's one row (nothing for a radius of 0 or less).
    void getBoundingBox(SoGetBoundingBoxAction* action) override;
    //! Picks the cell's one row when it lies in front of the camera.
    void rayPick(SoRayPickAction* action) override;
    SoChildList* getChildren() const override;
    //! The pie of the largest radius and height.
    SbBox3f maxBox(DvTable* table) override;

    //! Writes the prototype declarations and a pie of every row of the
    //! cell's table with a radius above 0.
    void writeVrml(DgWriteVrmlAction* action);
    //! Writes the declarations of the pie and slice prototypes.
    virtual void headerVrml(std::ostream& out);
    //! Writes the declarations of a pie-like prototype name (at shapeUrl)
    //! and of its slice prototype (at sliceUrl).
    static void writeProtoHeader(std::ostream& out, const char* name, const char* shapeUrl, const char* sliceUrl);
    //! Writes the rim points and face of a slice of angle a.
    static void dumpSlice(float a, DgVrmlText& out);
    //! The VRML action's method for this type.
    static void writeVrmlCB(SoAction* action, SoNode* node);

protected:
    ~DgPieBar() override;

private:
    //! The complexity of a pie at distance.
    float complexityAt(float distance) const;

    SoChildList* _children;  //!< holds _pie

    static DgSimplePie* _pie;  //!< shared shape (held, notification off)
};

#endif
