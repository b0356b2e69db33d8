// Reference lines in spherical coordinates: radius, latitude and longitude
// (radians); the point (r, phi, lambda) lies at
// r (cos phi cos lambda, sin phi, -cos phi sin lambda). Radial lines,
// meridian arcs and parallel arcs at every radius.
#ifndef DGSPHERICALMESH_H
#define DGSPHERICALMESH_H

#include "lib/dg/nodes/DgAxisMesh.h"

//! Spherical reference mesh.
class DgSphericalMesh : public DgAxisMesh {
    SO_NODE_HEADER(DgSphericalMesh);

public:
    //! Registers "DgSphericalMesh" under "DgAxisMesh" (once).
    static void initClass();
    //! Radius 0 to 100, latitude -pi/2 to pi/2 in 12 steps, the whole
    //! longitude circle in 24.
    DgSphericalMesh();

    void GLRender(SoGLRenderAction* action) override;
    //! The cube around the larger radius.
    void getBoundingBox(SoGetBoundingBoxAction* action) override;

protected:
    ~DgSphericalMesh() override;
};

#endif
