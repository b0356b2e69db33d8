// A glyph that draws every row as a thin upright triangle in outline,
// standing on the row's position: its height follows a size column, its
// tilt and colour a colour column; a null size is a wire cube. On request
// it records the drawing of a whole table in a display list and replays it
// while the glyph, the table, its columns, the row positions and the GL
// context stay the same (the camera does not count).
#ifndef DGDIAMONDBAR_H
#define DGDIAMONDBAR_H

#include <Inventor/fields/SoSFBool.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFString.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/misc/SoChildList.h>

#include "lib/dg/misc/DgRecordedDrawing.h"
#include "lib/dg/nodes/DgBar.h"

class DgSimpleCube;
class SoCoordinate3;
class SoLineSet;
class SoRotation;
class SoScale;
class SoSeparator;
class SoTranslation;

//! Diamond glyph.
class DgDiamondBar : public DgBar {
    SO_NODE_HEADER(DgDiamondBar);

public:
    SoSFString colors;       //!< colour column (colour vectors); required
    SoSFString sizes;        //!< size column (floats); required
    SoSFFloat scale;         //!< factor on every size; side of a null row's cube
    SoSFVec3f offset;        //!< moves the whole drawing
    SoSFBool renderCaching;  //!< record whole-table drawings in display lists

    //! Registers "DgDiamondBar" under "DgBar" (once).
    static void initClass();
    DgDiamondBar();

    //! Drops the recorded drawings, then notifies as any node.
    void notify(SoNotList* list) override;
    //! Draws (or replays) every row in outline.
    void GLRender(SoGLRenderAction* action) override;
    //! Picks the cell's one row: its triangle, or its cube when the size is null.
    void rayPick(SoRayPickAction* action) override;
    SoChildList* getChildren() const override;
    //! The cube of half-side the largest size times scale.
    SbBox3f maxBox(DvTable* table) override;

    //! Lets every recorded drawing go.
    void resetRenderCache();

protected:
    ~DgDiamondBar() override;

private:
    //! Draws rows begin..end-1 (all when recording) as triangles or cubes.
    void drawRows(const float* const pos[3], const float* dist, DvColumn* scol, DvColumn* ccol, unsigned begin,
                  unsigned end, bool recording);

    SoChildList* _children;         //!< the null cube's and the triangle's separators
    DgRecordedDrawing _recorded;    //!< the display lists

    static SoTranslation* _trans;   //!< a picked row's position
    static SoRotation* _rot;        //!< its tilt
    static SoScale* _scale;         //!< its size
    static SoSeparator* _sep;       //!< the triangle outline (held)
    static SoScale* _nullScale;     //!< the wire cube's side
    static SoSeparator* _nullSep;   //!< the wire cube (held)
    static DgSimpleCube* _nullCube; //!< draws null rows
};

#endif
