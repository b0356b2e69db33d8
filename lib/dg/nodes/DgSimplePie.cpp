/*
 * Draws a pie as a grey wall and a fan of triangles for the top of each slice. The geometry is a
 * unit cylinder standing on y 0; GLRender scales it by radius and height and moves it to position.
 * GLRender must store _state and _complexity before it calls drawSide or drawSlice, which read
 * them. Both helpers return the angle where their piece ends, so that slices can be chained around
 * the circle. The bounding box and the primitives come straight from the fields, not from the
 * drawn triangles.
 */
#include "lib/dg/nodes/DgSimplePie.h"

#include <GL/gl.h>
#include <Inventor/SbBox3f.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/elements/SoComplexityElement.h>

#include "lib/dg/misc/DgGLState.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgSimplePie.cpp,v 1.1 $");

SO_NODE_SOURCE(DgSimplePie);

namespace {

const float kTwoPi = 6.2831855f;

// A segment count: x truncated, at least one.
int segments(double x)
{
    // The floor of one keeps callers from dividing by zero when they work out the angle of a step:
    // 0.7 truncates to 0 and becomes 1.
    const int n = int(x);
    return n > 0 ? n : 1;
}

// A wall point's grey: lighter where the wall faces along z.
void wallGrey(float s, double base, double amount)
{
    // Squaring s makes opposite sides equally light. With base 0.15 and amount 0.25, the grey runs
    // from 0.15 at s 0 to 0.4 at s 1 or -1.
    const float k = float(base + amount * double(s) * double(s));
    glColor3f(k, k, k);
}

}  // namespace

void DgSimplePie::initClass()
{
    DG_NODE_INIT_CLASS(DgSimplePie, DgPie, "DgPie");
}

DgSimplePie::DgSimplePie()
{
    SO_NODE_CONSTRUCTOR(DgSimplePie);
    SO_NODE_ADD_FIELD(position, (0.0f, 0.0f, 0.0f));
    SO_NODE_ADD_FIELD(complexity, (1.0f));
}

DgSimplePie::~DgSimplePie() {}

void DgSimplePie::GLRender(SoGLRenderAction* action)
{
    SoState* state = action->getState();
    dgBeginUncachedDrawing(state);
    _state = state;
    _complexity = SoComplexityElement::get(state) * 11.0f * complexity.getValue();
    const float total = sliceTotal(slices);
    const SbVec3f p = position.getValue();

    glPushMatrix();
    glTranslatef(p[0], p[1], p[2]);
    glScalef(radius.getValue(), height.getValue(), radius.getValue());
    dgSendDiffuse(state, 0);
    // The test also guards the division by total below.
    if (total > 0.0f) {
        if (height.getValue() > 0.0f) {
            // The wall gets half the segments per radian of the top. With 0.5 from the element and
            // a field value of 1, _complexity is 5.5, so the full circle gives 17.28, cut to 17.
            const int n = segments(double(_complexity * kTwoPi) / 2.0);
            const float step = kTwoPi / float(n);
            glBegin(GL_QUAD_STRIP);
            for (int j = 0; j <= n; j++) {
                const float a = float(j) * step;
                const float c = tableCos(a), s = tableSin(a);
                wallGrey(s, 0.15, 0.25);
                glNormal3f(c, 0.0f, s);
                glVertex3f(c, 0.0f, s);
                glVertex3f(c, 1.0f, s);
            }
            glEnd();
        }
        // Slice values 1 and 3 take a quarter and three quarters of the circle, the second
        // starting where the first ended. Materials begin at 1 here because 0 belongs to the
        // undivided pie.
        float start = 0.0f;
        for (int i = 0; i < slices.getNum(); i++)
            start = drawSlice(sliceValue(slices[i]) / total * kTwoPi, start, i + 1);
    } else {
        drawSide(kTwoPi, 0.0f);
        drawSlice(kTwoPi, 0.0f, 0);
    }
    glPopMatrix();
    // The wall's glColor3f calls bypass the toolkit's record of the current colour, so that record
    // is reset before other shapes draw.
    dgResetLazyDiffuse(state);
}

float DgSimplePie::drawSide(float angle, float start)
{
    if (angle == 0.0f) return start;
    const int n = segments(double(_complexity * angle) / 2.0);
    const float step = angle / float(n);
    glBegin(GL_QUAD_STRIP);
    for (int j = 0; j <= n; j++) {
        const float a = start + float(j) * step;
        const float c = tableCos(a), s = tableSin(a);
        wallGrey(s, 0.4, 0.4);
        glNormal3f(c, 0.0f, s);
        glVertex3f(c, 0.0f, s);
        glNormal3f(c, 0.0f, s);
        glVertex3f(c, 1.0f, s);
    }
    glEnd();
    return start + angle;
}

float DgSimplePie::drawSlice(float angle, float start, long material)
{
    // An empty slice draws nothing and leaves the start angle for its successor unchanged.
    if (angle == 0.0f) return start;
    const int n = segments(_complexity * angle);
    const float step = angle / float(n);
    dgSendDiffuse(_state, int(material));
    glBegin(GL_TRIANGLE_FAN);
    glNormal3f(0.0f, 1.0f, 0.0f);
    glVertex3f(0.0f, 1.0f, 0.0f);
    // Angles grow from +x towards +z, which is clockwise seen from above. Walking them backwards
    // makes the triangles counterclockwise from above, in agreement with the upward normal.
    for (int j = n; j >= 0; j--) {
        const float a = start + float(j) * step;
        glVertex3f(tableCos(a), 1.0f, tableSin(a));
    }
    glEnd();
    return start + angle;
}

void DgSimplePie::computeBBox(SoAction*, SbBox3f& box, SbVec3f& center)
{
    const SbVec3f p = position.getValue();
    const float r = radius.getValue();
    // Position is the bottom centre, so y extends upwards only: y 2 and height 3 give 2 to 5.
    box.setBounds(p[0] - r, p[1], p[2] - r, p[0] + r, p[1] + height.getValue(), p[2] + r);
    center = p;
}

void DgSimplePie::generatePrimitives(SoAction* action)
{
    const SbVec3f p = position.getValue();
    const float r = radius.getValue();
    for (int k = 0; k < 2; k++)
        emitSquare(action, p[1] + float(k) * height.getValue(), p[0] - r, p[2] - r, p[0] + r, p[2] + r);
}
