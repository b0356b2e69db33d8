// Reference lines along x, y and z over a rectangular box.
#ifndef DGRECTANGULARMESH_H
#define DGRECTANGULARMESH_H

#include "lib/dg/nodes/DgAxisMesh.h"

//! Rectangular reference mesh.
class DgRectangularMesh : public DgAxisMesh {
    SO_NODE_HEADER(DgRectangularMesh);

public:
    //! Registers "DgRectangularMesh" under "DgAxisMesh" (once).
    static void initClass();
    //! x and y from -50 to 50 in the plane z = 50, 10 intervals each.
    DgRectangularMesh();

    void GLRender(SoGLRenderAction* action) override;
    //! The box from first to last.
    void getBoundingBox(SoGetBoundingBoxAction* action) override;

protected:
    ~DgRectangularMesh() override;
};

#endif
