// Reference lines in cylindrical coordinates: radius, height along y and
// angle (radians); the point (r, y, a) lies at (r cos a, y, -r sin a).
// Radial and vertical lines, and circle arcs at every radius and height.
#ifndef DGCYLINDRICALMESH_H
#define DGCYLINDRICALMESH_H

#include "lib/dg/nodes/DgAxisMesh.h"

//! Cylindrical reference mesh.
class DgCylindricalMesh : public DgAxisMesh {
    SO_NODE_HEADER(DgCylindricalMesh);

public:
    //! Registers "DgCylindricalMesh" under "DgAxisMesh" (once).
    static void initClass();
    //! Radius 0 to 100, height -50 to 50, the whole circle in 24 steps.
    DgCylindricalMesh();

    void GLRender(SoGLRenderAction* action) override;
    //! The box around the larger radius, from first to last height.
    void getBoundingBox(SoGetBoundingBoxAction* action) override;

protected:
    ~DgCylindricalMesh() override;
};

#endif
