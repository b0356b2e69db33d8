// Drawing the spotlight's beams, discs and lines (or, at low complexity,
// one flat rectangle on top of each lit object) after its children.
#include "lib/dg/nodes/DgSpotlight.h"

#include <GL/gl.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/bundles/SoMaterialBundle.h>
#include <Inventor/elements/SoComplexityElement.h>
#include <Inventor/misc/SoState.h>
#include <Inventor/nodes/SoBaseColor.h>
#include <Inventor/nodes/SoMaterial.h>

#include <cmath>

#include "lib/dg/misc/DgGLState.h"
#include "lib/dg/misc/RCSId.h"
#include "platform/base/FatalAssert.h"

RCSID("$Id: DgSpotlightRender.cpp,v 1.1 $");

namespace {

constexpr float kLowComplexity = 0.1001f;
constexpr int kRimPoints = 17;

// Cosines and sines of 0, 22.5, ..., 360 degrees.
struct Rim {
    // The last entry repeats the first direction, so 17 points close a rim of 16 segments. Entry 2
    // is 45 degrees, with both values 0.7071.
    float cosine[kRimPoints], sine[kRimPoints];
    Rim()
    {
        for (int k = 0; k < kRimPoints; k++) {
            const double a = k * M_PI / 8;
            cosine[k] = float(std::cos(a));
            sine[k] = float(std::sin(a));
        }
    }
};

}  // namespace

// Children are drawn first, then the marks inside a push and pop, so that colour and transparency
// do not leak to later nodes. Each pass renders its helper node and sends the state before
// glBegin, since GL forbids calls such as glEnable inside a begin and end pair.
void DgSpotlight::GLRender(SoGLRenderAction* action)
{
    SoGroup::GLRender(action);
    int numIndices;
    const int* indices;
    const SoAction::PathCode code = action->getPathCode(numIndices, indices);
    if (_paths.getLength() == 0 || (code != SoAction::NO_PATH && code != SoAction::BELOW_PATH)) return;
    const SbVec3f o = findOrigin(action);
    SoState* state = action->getState();
    state->push();
    // addPath creates these nodes when it stores its first path, so a non-empty path list implies
    // them.
    FATAL_ASSERT(_colorNode);
    FATAL_ASSERT(_transparencyNode);
    FATAL_ASSERT(_baseTransparencyNode);
    const int n = _paths.getLength();
    if (SoComplexityElement::get(state) <= kLowComplexity) {
        // Set before the loop so that an xctr override can ask isLowComplexity; lowered again at
        // the end of the method.
        _lowComplexity = true;
        _colorNode->GLRender(action);
        dgSendLazyGLState(state);
        glBegin(GL_QUADS);
        for (int i = 0; i < n; i++) {
            const __DgSpotlightNodeCoord& r = _coords[i];
            const float x = xctr(r, i);
            // The corners run counterclockwise seen from above. The radii include the sqrt 2
            // factor, so an object 4 wide gets a rectangle about 5.66 wide.
            glVertex3f(x + r.xRadius, r.yMax, r.zCenter + r.zRadius);
            glVertex3f(x + r.xRadius, r.yMax, r.zCenter - r.zRadius);
            glVertex3f(x - r.xRadius, r.yMax, r.zCenter - r.zRadius);
            glVertex3f(x - r.xRadius, r.yMax, r.zCenter + r.zRadius);
        }
        glEnd();
    } else {
        static const Rim rim;
        _colorNode->GLRender(action);
        dgSendLazyGLState(state);
        // The lines go first, before either transparency node has changed the state. Each object
        // gives two segments, from the left and right ends of its foot print to the origin.
        glBegin(GL_LINES);
        for (int i = 0; i < n; i++) {
            const __DgSpotlightNodeCoord& r = _coords[i];
            const float x = xctr(r, i);
            glVertex3f(x + r.xRadius, r.yMin, r.zCenter);
            glVertex3fv(o.getValue());
            glVertex3fv(o.getValue());
            glVertex3f(x - r.xRadius, r.yMin, r.zCenter);
        }
        glEnd();
        _baseTransparencyNode->GLRender(action);
        dgSendLazyGLState(state);
        const float b = zbBaseOffset.getValue();
        for (int i = 0; i < n; i++) {
            const __DgSpotlightNodeCoord& r = _coords[i];
            const float x = xctr(r, i);
            // A shallow bowl: the centre lies at the object's bottom and the rim zbBaseOffset
            // higher. Walking the rim backwards makes the fan counterclockwise from above.
            glBegin(GL_TRIANGLE_FAN);
            glVertex3f(x, r.yMin, r.zCenter);
            for (int k = kRimPoints - 1; k >= 0; k--)
                glVertex3f(x + r.xRadius * rim.cosine[k], r.yMin + b, r.zCenter + r.zRadius * rim.sine[k]);
            glEnd();
        }
        _transparencyNode->GLRender(action);
        dgSendLazyGLState(state);
        // A flat triangle whose two sloping sides coincide with the lines drawn before.
        glBegin(GL_TRIANGLES);
        for (int i = 0; i < n; i++) {
            const __DgSpotlightNodeCoord& r = _coords[i];
            const float x = xctr(r, i);
            glVertex3f(x + r.xRadius, r.yMin, r.zCenter);
            glVertex3fv(o.getValue());
            glVertex3f(x - r.xRadius, r.yMin, r.zCenter);
        }
        glEnd();
    }
    // The pop must precede the bundle, so that the material sent is the surrounding one and not
    // the beams'.
    state->pop();
    SoMaterialBundle bundle(action);
    bundle.sendFirst();
    dgResetLazyGLState(state);
    _lowComplexity = false;
}
