/*
 * Draws a coloured box in immediate GL mode from unit-box coordinates. GLRender() keeps the state
 * and the lighting choice in members, sets a matrix that moves and stretches the unit box, and
 * then calls drawSides() and drawTop(), which rely on all of these. The bounding box and the
 * primitives bypass that matrix and work out their corners from the fields.
 */
#include "lib/dg/nodes/DgCake.h"

#include <GL/gl.h>
#include <Inventor/SbBox3f.h>
#include <Inventor/SoPrimitiveVertex.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/elements/SoLazyElement.h>

#include "lib/dg/misc/DgGLState.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgCake.cpp,v 1.1 $");

SO_NODE_SOURCE(DgCake);

namespace {

// The walls of the unit box: each face's normal and corners.
const float kWalls[4][5][3] = {
    {{0, 0, 1}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}},
    {{1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, -1}, {1, 0, -1}},
    {{0, 0, -1}, {1, 0, -1}, {1, 1, -1}, {0, 1, -1}, {0, 0, -1}},
    {{-1, 0, 0}, {0, 0, -1}, {0, 1, -1}, {0, 1, 0}, {0, 0, 0}},
};

}  // namespace

void DgCake::initClass()
{
    DG_NODE_INIT_CLASS(DgCake, SoShape, "Shape");
}

DgCake::DgCake() : _state(nullptr), _lighting(false)
{
    SO_NODE_CONSTRUCTOR(DgCake);
    SO_NODE_ADD_FIELD(slices, (1.0f));
    SO_NODE_ADD_FIELD(length, (2.0f));
    SO_NODE_ADD_FIELD(width, (1.0f));
    SO_NODE_ADD_FIELD(height, (1.0f));
    SO_NODE_ADD_FIELD(position, (0.0f, 0.0f, 0.0f));
}

DgCake::~DgCake() {}

void DgCake::GLRender(SoGLRenderAction* action)
{
    SoState* state = action->getState();
    dgBeginUncachedDrawing(state);
    _state = state;
    // Under BASE_COLOR no lighting is computed, so the two drawing methods leave the normals out.
    _lighting = SoLazyElement::getLightModel(state) != SoLazyElement::BASE_COLOR;
    const SbVec3f p = position.getValue();
    glPushMatrix();
    glTranslatef(p[0], p[1], p[2]);
    // GL applies this scale to a vertex before the translation above, so position itself is not
    // stretched. A strip 0.25 wide in a cake of length 2 comes out 0.5 wide.
    glScalef(length.getValue(), height.getValue(), width.getValue());
    // drawSides() sends no colour, so colour 0 has to be current before it runs.
    dgSendDiffuse(state, 0);
    drawSides();
    drawTop(float(slices.getNum()));
    glPopMatrix();
    dgResetLazyDiffuse(state);
}

void DgCake::drawSides()
{
    glBegin(GL_QUADS);
    for (const auto& face : kWalls) {
        if (_lighting) glNormal3fv(face[0]);
        for (int k = 1; k < 5; k++) glVertex3fv(face[k]);
    }
    glEnd();
}

void DgCake::drawTop(float numSlices)
{
    glBegin(GL_QUADS);
    if (_lighting) glNormal3f(0.0f, 1.0f, 0.0f);
    // The loop below does nothing for zero values, so the whole top is drawn here.
    if (numSlices == 0.0f) {
        dgSendDiffuse(_state, 0);
        glVertex3f(0, 1, 0);
        glVertex3f(1, 1, 0);
        glVertex3f(1, 1, -1);
        glVertex3f(0, 1, -1);
    }
    float x0 = 0.0f;
    for (int i = 0; float(i) < numSlices; i++) {
        dgSendDiffuse(_state, i + 1);
        // Each strip starts where the one before ended: widths 0.25 and 0.5 give 0 to 0.25 and
        // 0.25 to 0.75.
        const float x1 = x0 + slices[i];
        glVertex3f(x0, 1, 0);
        glVertex3f(x1, 1, 0);
        glVertex3f(x1, 1, -1);
        glVertex3f(x0, 1, -1);
        x0 = x1;
    }
    glEnd();
}

void DgCake::computeBBox(SoAction*, SbBox3f& box, SbVec3f& center)
{
    const SbVec3f p = position.getValue();
    const float l = length.getValue(), w = width.getValue();
    // The width runs towards -z, so p[2] is the upper z bound: z 3 and width 1 give 2 to 3.
    box.setBounds(p[0], p[1], p[2] - w, p[0] + l, p[1] + height.getValue(), p[2]);
    center.setValue(p[0] + l / 2.0f, p[1], p[2] - w / 2.0f);
}

void DgCake::generatePrimitives(SoAction* action)
{
    const SbVec3f p = position.getValue();
    const float l = length.getValue(), w = width.getValue();
    SoPrimitiveVertex pv;
    pv.setNormal(SbVec3f(0.0f, 1.0f, 0.0f));
    // Pass 0 makes the square at the foot, pass 1 the one at full height.
    for (int k = 0; k < 2; k++) {
        const float y = p[1] + float(k) * height.getValue();
        const SbVec3f corners[4] = {{p[0], y, p[2]}, {p[0] + l, y, p[2]}, {p[0] + l, y, p[2] - w}, {p[0], y, p[2] - w}};
        beginShape(action, POLYGON);
        for (const SbVec3f& c : corners) {
            pv.setPoint(c);
            shapeVertex(&pv);
        }
        endShape();
    }
}
