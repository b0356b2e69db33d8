/*
 * Draws up to three families of lines, each switched by familyOn: radial lines, meridian arcs and
 * parallel arcs. The grid values come from positions(), and nothing is drawn if that fails. Radial
 * lines are computed point by point, while the arcs reuse one set of unit arc points per family
 * and let matrix scales place them. The bounding box depends on the radius limits alone.
 */
#include "lib/dg/nodes/DgSphericalMesh.h"

#include <GL/gl.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/bundles/SoMaterialBundle.h>

#include <cmath>

#include "lib/dg/misc/DgMeshRules.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgSphericalMesh.cpp,v 1.1 $");

SO_NODE_SOURCE(DgSphericalMesh);

namespace {

const float kHalfPi = 1.5707964f;

}  // namespace

void DgSphericalMesh::initClass()
{
    DG_NODE_INIT_CLASS(DgSphericalMesh, DgAxisMesh, "DgAxisMesh");
}

DgSphericalMesh::DgSphericalMesh()
{
    SO_NODE_CONSTRUCTOR(DgSphericalMesh);
    // The components are radius, latitude and longitude throughout.
    first.setValue(0.0f, -kHalfPi, 0.0f);
    last.setValue(100.0f, kHalfPi, kDgMeshTwoPi);
    // Both angles step by 15 degrees: pi over 12 and two pi over 24. The radius steps by 10.
    nIntervals.setValue(10.0f, 12.0f, 24.0f);
}

DgSphericalMesh::~DgSphericalMesh() = default;

void DgSphericalMesh::GLRender(SoGLRenderAction* action)
{
    SoMaterialBundle mb(action);
    mb.sendFirst();
    const std::vector<float>*radii, *latitudes, *longitudes;
    if (!positions(true, radii, latitudes, longitudes)) return;
    const SbVec3f& f0 = first.getValue();
    const SbVec3f& f1 = last.getValue();

    if (familyOn(0)) {
        glBegin(GL_LINES);
        for (float phi : *latitudes) {
            for (float lambda : *longitudes) {
                // This unit direction is scaled by the first and last radius to give the two ends
                // of a line; a first radius of 0 starts it at the origin.
                const double x = std::cos(phi) * std::cos(lambda), y = std::sin(phi),
                             z = -(std::cos(phi) * std::sin(lambda));
                glVertex3d(f0[0] * x, f0[0] * y, f0[0] * z);
                glVertex3d(f1[0] * x, f1[0] * y, f1[0] * z);
            }
        }
        glEnd();
    }
    if (familyOn(1)) {
        const DgMeshArc arc = dgMeshArc(f0[1], f1[1]);
        for (float lambda : *longitudes) {
            glPushMatrix();
            // The arc points are (c, s, c), so this scale turns them into (c cos lambda, s, -c sin
            // lambda). At lambda pi/2 the arc lies in the plane x 0, at (0, s, -c).
            glScaled(std::cos(lambda), 1.0, -std::sin(lambda));
            for (float r : *radii) {
                glPushMatrix();
                // The inner push and pop keep one radius from multiplying into the next.
                glScaled(r, r, r);
                glBegin(GL_LINE_STRIP);
                dgMeshArcPoints(arc, [](double c, double s) { glVertex3d(c, s, c); });
                glEnd();
                glPopMatrix();
            }
            glPopMatrix();
        }
    }
    if (familyOn(2)) {
        const DgMeshArc arc = dgMeshArc(f0[2], f1[2]);
        for (float phi : *latitudes) {
            glPushMatrix();
            // Here the arc points are (c, 1, s), and the scale fixes their height at sin phi.
            // Latitude pi/6 gives a circle of radius about 0.866 at height 0.5, before the scale
            // by r.
            glScaled(std::cos(phi), std::sin(phi), -std::cos(phi));
            for (float r : *radii) {
                glPushMatrix();
                glScaled(r, r, r);
                glBegin(GL_LINE_STRIP);
                dgMeshArcPoints(arc, [](double c, double s) { glVertex3d(c, 1.0, s); });
                glEnd();
                glPopMatrix();
            }
            glPopMatrix();
        }
    }
}

void DgSphericalMesh::getBoundingBox(SoGetBoundingBoxAction* action)
{
    const float f0 = first.getValue()[0], f1 = last.getValue()[0];
    // Taking the larger limit allows a reversed range: first 100 and last 0 still give 100. The
    // cube encloses the whole sphere even when the angles cover part of it.
    const float r = f1 < f0 ? f0 : f1;
    extendBy(action, SbBox3f(-r, -r, -r, r, r, r));
}
