// A sphere with its own tessellation: the unit octahedron's faces
// subdivided and pushed out to the sphere, at one of three levels chosen
// from the projected radius on the screen, drawn in a colour its owner
// hands it directly. Picking intersects the exact sphere; the callback
// actions see no triangles.
#ifndef DGSPHERE_H
#define DGSPHERE_H

#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/nodes/SoShape.h>
#include <Inventor/nodes/SoSubNode.h>

//! Sphere shape with screen-size levels of detail.
class DgSphere : public SoShape {
    SO_NODE_HEADER(DgSphere);

public:
    SoSFFloat radius;    //!< radius; 1 when the field is ignored
    SoSFVec3f position;  //!< centre

    //! Registers "DgSphere" under "Shape" (once).
    static void initClass();
    DgSphere();

    //! Draws the unit sphere at the origin at level n (1: 8 triangles,
    //! 2: 32, 3: 72) with the current GL state.
    static void drawSphere(int n);
    //! The level for a projected radius of p (twice the pixels).
    static int levelForScreenRadius(int p);

    void GLRender(SoGLRenderAction* action) override;
    //! Entry and exit points of the exact sphere between the near and far planes.
    void rayPick(SoRayPickAction* action) override;

    const float* _color;  //!< drawing colour (three floats), not owned; null: the state's diffuse colour

protected:
    ~DgSphere() override;
    void computeBBox(SoAction* action, SbBox3f& box, SbVec3f& center) override;
    //! None: the sphere gives the callback actions no triangles.
    void generatePrimitives(SoAction* action) override;

private:
    float effectiveRadius() const;  //!< radius, or 1 when ignored
};

#endif
