/*
 * Draws a blob as six triangles around a centre, leaving the fade to GL's colour interpolation.
 * The rim points are computed by the first constructor and shared by all instances.
 */
#include "lib/dg/nodes/DgSplatLinear.h"

#include <GL/gl.h>

#include <cmath>

#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgSplatLinear.cpp,v 1.1 $");

SO_NODE_SOURCE(DgSplatLinear);

float DgSplatLinear::_pt[7][3];

void DgSplatLinear::initClass()
{
    DG_NODE_INIT_CLASS(DgSplatLinear, DgSplat, "DgSplat");
}

DgSplatLinear::DgSplatLinear()
{
    SO_NODE_CONSTRUCTOR(DgSplatLinear);
    static bool filled = false;
    if (filled) return;
    filled = true;
    for (int i = 0; i < 7; i++) {
        const double a = 2.0 * M_PI * i / 6.0;
        _pt[i][0] = float(0.9 * std::cos(a));
        _pt[i][1] = float(0.9 * std::sin(a));
        _pt[i][2] = 0.0f;
    }
    // Closed exactly, whatever the rounding of the last angle.
    _pt[6][0] = _pt[0][0];
    _pt[6][1] = _pt[0][1];
}

DgSplatLinear::~DgSplatLinear() {}

void DgSplatLinear::drawSplat(SoGLRenderAction*)
{
    // centerSplat multiplies onto the current matrix, so without this pair each splat would be
    // placed relative to the one before.
    glPushMatrix();
    centerSplat(position.getValue(), radius.getValue());
    glBegin(GL_TRIANGLE_FAN);
    // An opacity out of range is taken as opaque, and kept so.
    if (_alpha < 0.0f || _alpha > 1.0f) _alpha = 1.0f;
    glColor4f(_color[0], _color[1], _color[2], _alpha);
    glVertex3f(0.0f, 0.0f, 0.0f);
    // With no opacity at the rim, a point halfway out gets half of _alpha.
    glColor4f(_color[0], _color[1], _color[2], 0.0f);
    // Seven points close the six triangles.
    for (const float* p : _pt) glVertex3fv(p);
    glEnd();
    glPopMatrix();
}
