#include "lib/dg/nodes/DgRectangularMesh.h"

#include <GL/gl.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/bundles/SoMaterialBundle.h>

#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgRectangularMesh.cpp,v 1.1 $");

SO_NODE_SOURCE(DgRectangularMesh);

void DgRectangularMesh::initClass()
{
    DG_NODE_INIT_CLASS(DgRectangularMesh, DgAxisMesh, "DgAxisMesh");
}

DgRectangularMesh::DgRectangularMesh()
{
    SO_NODE_CONSTRUCTOR(DgRectangularMesh);
    // first z is +50 like last z: the default mesh lies in the plane z = 50.
    first.setValue(-50.0f, -50.0f, 50.0f);
    last.setValue(50.0f, 50.0f, 50.0f);
    nIntervals.setValue(10.0f, 10.0f, 10.0f);
}

DgRectangularMesh::~DgRectangularMesh() = default;

void DgRectangularMesh::GLRender(SoGLRenderAction* action)
{
    SoMaterialBundle mb(action);
    mb.sendFirst();
    const std::vector<float>* p[3];
    if (!positions(false, p[0], p[1], p[2])) return;
    const SbVec3f& f0 = first.getValue();
    const SbVec3f& f1 = last.getValue();
    glBegin(GL_LINES);
    // Family a along axis a, at every position of b (outside) and c (inside).
    for (int a = 0; a < 3; a++) {
        if (!familyOn(a)) continue;
        const int b = a == 0 ? 1 : 0, c = a == 2 ? 1 : 2;
        SbVec3f v0, v1;
        v0[a] = f0[a];
        v1[a] = f1[a];
        for (float vb : *p[b]) {
            for (float vc : *p[c]) {
                v0[b] = v1[b] = vb;
                v0[c] = v1[c] = vc;
                glVertex3f(v0[0], v0[1], v0[2]);
                glVertex3f(v1[0], v1[1], v1[2]);
            }
        }
    }
    glEnd();
}

void DgRectangularMesh::getBoundingBox(SoGetBoundingBoxAction* action)
{
    // The corners as they stand.
    SbBox3f box;
    box.setBounds(first.getValue(), last.getValue());
    extendBy(action, box);
}
