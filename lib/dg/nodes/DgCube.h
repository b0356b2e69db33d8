// A box standing on its position (the centre of its bottom face), drawn in
// immediate mode as five flat faces (no bottom) in a colour its owner
// hands it directly; picking and the callback actions see tessellated
// triangles of all six faces. Box glyphs keep one and move it from row to
// row to pick; landscape blocks draw with it.
#ifndef DGCUBE_H
#define DGCUBE_H

#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/nodes/SoShape.h>
#include <Inventor/nodes/SoSubNode.h>

//! Box shape on a base point.
class DgCube : public SoShape {
    SO_NODE_HEADER(DgCube);

public:
    SoSFFloat width;     //!< extent along x
    SoSFFloat height;    //!< extent along y from position (negative: downward)
    SoSFFloat depth;     //!< extent along z
    SoSFVec3f position;  //!< centre of the bottom face

    //! Registers "DgCube" under "Shape" (once).
    static void initClass();
    DgCube();

    //! Low corner (x, y, z) before ordering and the extents (w, h, d).
    void getSize(float& x, float& y, float& z, float& w, float& h, float& d) const;
    //! Divisions of each face edge for the state's complexity (at least 1).
    int computeNumDivisions(SoAction* action) const;
    //! TRUE when the material binding is per part or per face.
    SbBool isMaterialPerFace(SoAction* action) const;

    void GLRender(SoGLRenderAction* action) override;
    //! Always with one division (12 triangles); parts are face numbers.
    void rayPick(SoRayPickAction* action) override;
    //! Draws all six faces in the state's materials, tessellated by the
    //! complexity: material 0, then face number f's before the left and the
    //! top face (the last material when there are fewer). Not used by
    //! GLRender.
    void GLRenderNvertTnone(SoGLRenderAction* action);

    //! Face numbers, used as the part of pick details.
    enum Face { FRONT = 0, BACK = 1, LEFT = 2, RIGHT = 3, TOP = 4, BOTTOM = 5 };

    const float* _color;  //!< drawing colour (three floats), not owned; null: the state's diffuse colour

protected:
    ~DgCube() override;
    //! The box, its low and high corners ordered, whatever the height's sign.
    void computeBBox(SoAction* action, SbBox3f& box, SbVec3f& center) override;
    void generatePrimitives(SoAction* action) override;
    SoDetail* createTriangleDetail(SoRayPickAction* action, const SoPrimitiveVertex* v1,
                                   const SoPrimitiveVertex* v2, const SoPrimitiveVertex* v3,
                                   SoPickedPoint* pp) override;
};

#endif
