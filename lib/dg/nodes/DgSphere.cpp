#include "lib/dg/nodes/DgSphere.h"

#include <GL/gl.h>
#include <Inventor/SbBox3f.h>
#include <Inventor/SbLine.h>
#include <Inventor/SbSphere.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/elements/SoLazyElement.h>
#include <Inventor/elements/SoViewportRegionElement.h>
#include <Inventor/misc/SoState.h>

#include <cmath>

#include "lib/dg/misc/DgGLState.h"
#include "lib/dg/misc/DgLODElement.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dg/nodes/DgLOD.h"

RCSID("$Id: DgSphere.cpp,v 1.1 $");

SO_NODE_SOURCE(DgSphere);

namespace {

// Sends the unit vector along (x, y, z) as normal and vertex.
void unitVertex(float x, float y, float z)
{
    const float len = std::sqrt(x * x + y * y + z * z);
    glNormal3f(x / len, y / len, z / len);
    glVertex3f(x / len, y / len, z / len);
}

// Point at height t (0 at the equator, 1 at the pole) and step k of m on
// one octant's face.
void octantPoint(float sx, float sy, float sz, float t, int k, int m)
{
    const float f = (1.0f - t) * float(k) / float(m);
    unitVertex(sx * f, sy * t, sz * ((1.0f - t) - f));
}

}  // namespace

void DgSphere::initClass()
{
    DG_NODE_INIT_CLASS(DgSphere, SoShape, "Shape");
}

DgSphere::DgSphere() : _color(nullptr)
{
    SO_NODE_CONSTRUCTOR(DgSphere);
    SO_NODE_ADD_FIELD(radius, (1.0f));
    SO_NODE_ADD_FIELD(position, (0.0f, 0.0f, 0.0f));
}

DgSphere::~DgSphere() {}

float DgSphere::effectiveRadius() const
{
    return radius.isIgnored() ? 1.0f : radius.getValue();
}

int DgSphere::levelForScreenRadius(int p)
{
    return p < 6 ? 1 : p < 22 ? 2 : 3;
}

void DgSphere::drawSphere(int n)
{
    for (int o = 0; o < 8; o++) {
        const float sx = (o & 1) ? -1.0f : 1.0f;
        const float sy = (o & 2) ? -1.0f : 1.0f;
        const float sz = (o & 4) ? -1.0f : 1.0f;
        // q > 0 reverses the walk so every triangle faces outward.
        const bool flip = sx * sy * sz > 0.0f;
        for (int j = 0; j + 1 < n; j++) {
            const float a = float(j) / n, b = float(j + 1) / n;
            const int m = n - j;
            glBegin(GL_TRIANGLE_STRIP);
            for (int i = 0; i < m; i++) {
                octantPoint(sx, sy, sz, a, flip ? m - i : i, m);
                octantPoint(sx, sy, sz, b, flip ? m - 1 - i : i, m - 1);
            }
            octantPoint(sx, sy, sz, a, flip ? 0 : m, m);
            glEnd();
        }
        const float t = float(n - 1) / n;
        glBegin(GL_TRIANGLE_STRIP);
        if (flip) {
            unitVertex(0.0f, sy * t, sz * (1.0f - t));
            unitVertex(sx * (1.0f - t), sy * t, 0.0f);
        } else {
            unitVertex(sx * (1.0f - t), sy * t, 0.0f);
            unitVertex(0.0f, sy * t, sz * (1.0f - t));
        }
        unitVertex(0.0f, sy, 0.0f);
        glEnd();
    }
}

void DgSphere::GLRender(SoGLRenderAction* action)
{
    SoState* state = action->getState();
    const float r = effectiveRadius();
    const SbVec3f c = position.getValue();

    // The projected radius decides the level. Without a level-of-detail
    // node above, the state's own transforms give it by the same rule.
    SbVec2f centre, top;
    const SbVec3f rim = c + SbVec3f(0.0f, r, 0.0f);
    if (const DgLOD* lod = DgLODElement::get(state)) {
        lod->screenCoords(c, centre);
        lod->screenCoords(rim, top);
    } else {
        const SbMatrix mvp = DgLOD::stateMVP(state);
        const SbVec2s window = SoViewportRegionElement::get(state).getViewportSizePixels();
        DgLOD::screenCoords(mvp, window, c, centre);
        DgLOD::screenCoords(mvp, window, rim, top);
    }
    const int level = levelForScreenRadius(int((top - centre).length()));

    dgSendLazyGLState(state);
    const SbColor diffuse = SoLazyElement::getDiffuse(state, 0);
    const GLfloat m[16] = {r, 0, 0, 0, 0, r, 0, 0, 0, 0, r, 0, c[0], c[1], c[2], 1};
    glPushMatrix();
    glMultMatrixf(m);
    glColor3fv(_color ? _color : diffuse.getValue());
    drawSphere(level);
    glPopMatrix();
    // The colour went behind the toolkit's back.
    dgResetLazyGLState(state);
}

void DgSphere::rayPick(SoRayPickAction* action)
{
    if (!shouldRayPick(action)) return;
    computeObjectSpaceRay(action);
    const SbSphere sphere(position.getValue(), std::fabs(effectiveRadius()));
    SbVec3f enter, exit;
    if (!sphere.intersect(action->getLine(), enter, exit)) return;
    if (action->isBetweenPlanes(enter)) action->addIntersection(enter);
    if (action->isBetweenPlanes(exit)) action->addIntersection(exit);
}

void DgSphere::computeBBox(SoAction*, SbBox3f& box, SbVec3f& center)
{
    // A negative radius draws the same sphere mirrored; its box is the
    // same one, not an inverted (empty) box.
    const float r = std::fabs(effectiveRadius());
    center = position.getValue();
    box.setBounds(center - SbVec3f(r, r, r), center + SbVec3f(r, r, r));
}

void DgSphere::generatePrimitives(SoAction*) {}
