/*
 * Draws up to three families of lines from the radii, heights and angles the base class supplies:
 * radial and vertical lines in one batch, then arcs as separate strips. The arcs are unit circles
 * stretched by the matrix, while the straight lines compute their end points directly; both must
 * keep the same sign for z to meet at the crossings.
 */
#include "lib/dg/nodes/DgCylindricalMesh.h"

#include <GL/gl.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/bundles/SoMaterialBundle.h>

#include <cmath>

#include "lib/dg/misc/DgMeshRules.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgCylindricalMesh.cpp,v 1.1 $");

SO_NODE_SOURCE(DgCylindricalMesh);

void DgCylindricalMesh::initClass()
{
    DG_NODE_INIT_CLASS(DgCylindricalMesh, DgAxisMesh, "DgAxisMesh");
}

DgCylindricalMesh::DgCylindricalMesh()
{
    SO_NODE_CONSTRUCTOR(DgCylindricalMesh);
    first.setValue(0.0f, -50.0f, 0.0f);
    last.setValue(100.0f, 50.0f, kDgMeshTwoPi);
    nIntervals.setValue(10.0f, 10.0f, 24.0f);
}

DgCylindricalMesh::~DgCylindricalMesh() = default;

void DgCylindricalMesh::GLRender(SoGLRenderAction* action)
{
    SoMaterialBundle mb(action);
    mb.sendFirst();
    const std::vector<float>*radii, *heights, *angles;
    if (!positions(true, radii, heights, angles)) return;
    const SbVec3f& f0 = first.getValue();
    const SbVec3f& f1 = last.getValue();

    glBegin(GL_LINES);
    for (float a : *angles) {
        // Angles form the outer loop so that one sine and cosine serve all lines at that angle.
        const float c = std::cos(a), s = std::sin(a);
        if (familyOn(0)) {
            for (float y : *heights) {
                glVertex3f(f0[0] * c, y, -(f0[0] * s));
                glVertex3f(f1[0] * c, y, -(f1[0] * s));
            }
        }
        if (familyOn(1)) {
            for (float r : *radii) {
                glVertex3f(r * c, f0[1], -(r * s));
                glVertex3f(r * c, f1[1], -(r * s));
            }
        }
    }
    glEnd();

    if (!familyOn(2)) return;
    // The arc is worked out once for the angle range and reused at each radius and height.
    const DgMeshArc arc = dgMeshArc(f0[2], f1[2]);
    for (float r : *radii) {
        glPushMatrix();
        // Maps a unit point (c, y, s) to (r c, y, -r s): with radius 50, the point at angle pi/2
        // lands at z = -50. Heights are not scaled.
        glScaled(r, 1.0, -r);
        for (float y : *heights) {
            glBegin(GL_LINE_STRIP);
            dgMeshArcPoints(arc, [y](double c, double s) { glVertex3d(c, y, s); });
            glEnd();
        }
        glPopMatrix();
    }
}

void DgCylindricalMesh::getBoundingBox(SoGetBoundingBoxAction* action)
{
    const SbVec3f& f0 = first.getValue();
    const SbVec3f& f1 = last.getValue();
    // The box takes the full circle even when the angles cover only part of it; the default mesh
    // gives -100 to 100 in x and z.
    const float r = f1[0] < f0[0] ? f0[0] : f1[0];
    SbBox3f box;
    box.setBounds(-r, f0[1], -r, r, f1[1], r);
    extendBy(action, box);
}
