/*
 * Draws a pie in immediate-mode GL, walls first and then tops, at unit size under a scale by
 * radius and height. GLRender turns each slice value into an angle and passes it to drawSide and
 * drawSlice, which return the angle where the next wedge starts. Both rely on the state, lighting
 * and complexity that GLRender stores beforehand. Their sines and cosines come from a static table
 * filled when the first pie is constructed.
 */
#include "lib/dg/nodes/DgPie.h"

#include <GL/gl.h>
#include <Inventor/SbBox3f.h>
#include <Inventor/SoPrimitiveVertex.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/elements/SoComplexityElement.h>
#include <Inventor/elements/SoLazyElement.h>
#include <Inventor/misc/SoState.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "lib/dg/misc/DgGLState.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgPie.cpp,v 1.1 $");

SO_NODE_SOURCE(DgPie);

namespace {

const float kTwoPi = 6.2831855f;
// A full turn plus a quarter, because tableCos looks up angles a quarter turn further on.
const float kSMax = float(5.0f * 1.5707964f);

}  // namespace

// The extra 0.1 makes the largest angle truncate to the last index, 2999, despite rounding.
const float DgPie::SSCALE = float(2999.1 / double(kSMax));
float DgPie::sinTable[3000];

void DgPie::initClass()
{
    DG_NODE_INIT_CLASS(DgPie, SoShape, "Shape");
}

DgPie::DgPie() : _state(nullptr), _lighting(false), _complexity(0.5f)
{
    SO_NODE_CONSTRUCTOR(DgPie);
    SO_NODE_ADD_FIELD(slices, (1.0f));
    SO_NODE_ADD_FIELD(height, (1.0f));
    SO_NODE_ADD_FIELD(radius, (0.4f));
    // Until a first pie has been constructed the table holds zeros, so the static sine functions
    // need one to exist.
    static bool filled = false;
    if (filled) return;
    filled = true;
    sinTable[0] = 0.0f;
    for (int i = 1; i < 3000; i++) sinTable[i] = std::sin(kSMax * float(i + 1) / 3000.0f);
}

DgPie::~DgPie() {}

float DgPie::tableSin(float a)
{
    // Truncation and the i + 1 in the table cancel at quarter turns: pi / 2 gives 599.8, index
    // 599, which holds the sine of exactly that angle. Angles out of range use the end entries,
    // and NaN uses entry 0.
    const float at = SSCALE * a;
    return sinTable[at > 0.0f ? (at < 2999.0f ? int(at) : 2999) : 0];
}

float DgPie::tableCos(float a)
{
    return tableSin(a + 1.5707964f);
}

float DgPie::sliceValue(float v)
{
    // NaN fails the comparison; isfinite is there for positive infinity.
    return v > 0.0f && std::isfinite(v) ? v : 0.0f;
}

float DgPie::sliceTotal(const SoMFFloat& field)
{
    float total = 0.0f;
    for (int i = 0; i < field.getNum(); i++) total += sliceValue(field[i]);
    return total;
}

void DgPie::GLRender(SoGLRenderAction* action)
{
    SoState* state = action->getState();
    dgBeginUncachedDrawing(state);
    _state = state;
    _lighting = SoLazyElement::getLightModel(state) != SoLazyElement::BASE_COLOR;
    _complexity = SoComplexityElement::get(state);
    const float total = sliceTotal(slices);

    glPushMatrix();
    glScalef(radius.getValue(), height.getValue(), radius.getValue());
    dgSendDiffuse(state, 0);
    // A positive total also guards the divisions below. Slices 1 and 3 get angles pi / 2 and 3 pi
    // / 2, starting at 0 and pi / 2.
    if (total > 0.0f) {
        float start = 0.0f;
        if (height.getValue() > 0.0f)
            for (int i = 0; i < slices.getNum(); i++)
                start = drawSide(sliceValue(slices[i]) / total * kTwoPi, start);
        start = 0.0f;
        // Zero slices still use up their number, so a wedge's colour follows its index in the
        // field.
        for (int i = 0; i < slices.getNum(); i++)
            start = drawSlice(sliceValue(slices[i]) / total * kTwoPi, start, i + 1);
    } else {
        drawSide(kTwoPi, 0.0f);
        drawSlice(kTwoPi, 0.0f, 0);
    }
    glPopMatrix();
    dgResetLazyDiffuse(state);
}

float DgPie::drawSide(float angle, float start)
{
    if (angle == 0.0f) return start;
    // Half as many segments as the top has: a full turn at complexity 0.5 gives 18 here and 37 in
    // drawSlice. At least one is kept, so that step never divides by zero.
    const int n = std::max(1, int(double(12.0f * _complexity * angle) / 2.0));
    const float step = angle / float(n);
    glBegin(GL_QUAD_STRIP);
    // n segments need n + 1 pairs of bottom and top vertices; the last pair closes the wedge at
    // start + angle.
    for (int j = 0; j <= n; j++) {
        const float a = start + float(j) * step;
        const float c = tableCos(a), s = tableSin(a);
        if (_lighting) glNormal3f(c, 0.0f, s);
        glVertex3f(c, 0.0f, s);
        if (_lighting) glNormal3f(c, 0.0f, s);
        glVertex3f(c, 1.0f, s);
    }
    glEnd();
    return start + angle;
}

float DgPie::drawSlice(float angle, float start, long material)
{
    if (angle == 0.0f) return start;
    const int n = std::max(1, int(12.0f * _complexity * angle));
    const float step = angle / float(n);
    dgSendDiffuse(_state, int(material));
    glBegin(GL_TRIANGLE_FAN);
    if (_lighting) glNormal3f(0.0f, 1.0f, 0.0f);
    // The centre of the fan; the rim points follow.
    glVertex3f(0.0f, 1.0f, 0.0f);
    for (int j = 0; j <= n; j++) {
        const float a = start + float(j) * step;
        if (_lighting) glNormal3f(0.0f, 1.0f, 0.0f);
        glVertex3f(tableCos(a), 1.0f, tableSin(a));
    }
    glEnd();
    return start + angle;
}

float DgPie::getDist(float d)
{
    const SbMatrix m = dgModelViewProjection();
    SbVec3f a, b;
    // multVecMatrix divides by w, so the distance is measured after the perspective division.
    m.multVecMatrix(SbVec3f(d, 0.0f, 0.0f), a);
    m.multVecMatrix(SbVec3f(0.0f, 0.0f, d), b);
    return std::min(1.0f, (a - b).length());
}

void DgPie::computeBBox(SoAction*, SbBox3f& box, SbVec3f& center)
{
    const float r = radius.getValue(), h = height.getValue();
    box.setBounds(-r, 0.0f, -r, r, h, r);
    center.setValue(0.0f, h / 2.0f, 0.0f);
}

void DgPie::emitSquare(SoAction* action, float y, float x0, float z0, float x1, float z1)
{
    SoPrimitiveVertex pv;
    pv.setNormal(SbVec3f(0.0f, 1.0f, 0.0f));
    beginShape(action, POLYGON);
    // The corners go round the square, so the polygon does not cross itself.
    const float corners[4][2] = {{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}};
    for (const float* c : corners) {
        pv.setPoint(SbVec3f(c[0], y, c[1]));
        shapeVertex(&pv);
    }
    endShape();
}

void DgPie::generatePrimitives(SoAction* action)
{
    std::fputs("in pie prim \n", stdout);
    // Only here does an ignored radius count as 1. The squares have side 2r and lie at y = 0 and y
    // = height.
    const float r = radius.isIgnored() ? 1.0f : radius.getValue();
    for (int k = 0; k < 2; k++) emitSquare(action, height.getValue() * float(k), -r, -r, r, r);
}
