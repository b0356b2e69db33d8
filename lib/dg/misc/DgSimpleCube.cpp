/*
 * Draws an axis-aligned box from the public members as they stand at the call, sending four
 * vertices per face into the batch the caller has open. GLRender checks nothing, so _color must
 * point at three floats before the first draw.
 */
#include "lib/dg/misc/DgSimpleCube.h"

#include <GL/gl.h>

#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgSimpleCube.cpp,v 1.1 $");

namespace {

const float kTopShade = 0.7f;
const float kSideShade = 0.49f;

}  // namespace

DgSimpleCube::DgSimpleCube()
    : _color(nullptr), _height(1.0f), _width(1.0f), _depth(1.0f), _xOffset(0.5f), _zOffset(0.5f),
      _x(0.0f), _z(0.0f), _y(0.0f), _drawBottom(0)
{
}

DgSimpleCube::~DgSimpleCube() {}

void DgSimpleCube::GLRender()
{
    const float x0 = _x - _xOffset, x1 = x0 + _width;
    const float z0 = _z - _zOffset, z1 = z0 + _depth;
    // A negative height hangs the box below _y, and sorting the two ends in y keeps the faces
    // wound outward: _y 0 and _height -2 give yb -2 and yt 0.
    const float yb = _height < 0.0f ? _y + _height : _y;
    const float yt = _height < 0.0f ? _y : _y + _height;
    const float* c = _color;

    glColor3f(kTopShade * c[0], kTopShade * c[1], kTopShade * c[2]);
    glNormal3f(0.0f, 1.0f, 0.0f);
    glVertex3f(x0, yt, z1);
    glVertex3f(x1, yt, z1);
    glVertex3f(x1, yt, z0);
    glVertex3f(x0, yt, z0);
    if (_drawBottom) {
        glNormal3f(0.0f, -1.0f, 0.0f);
        glVertex3f(x1, yb, z0);
        glVertex3f(x1, yb, z1);
        glVertex3f(x0, yb, z1);
        glVertex3f(x0, yb, z0);
    }

    glColor3f(kSideShade * c[0], kSideShade * c[1], kSideShade * c[2]);
    glNormal3f(-1.0f, 0.0f, 0.0f);
    glVertex3f(x0, yb, z0);
    glVertex3f(x0, yb, z1);
    glVertex3f(x0, yt, z1);
    glVertex3f(x0, yt, z0);
    glNormal3f(1.0f, 0.0f, 0.0f);
    glVertex3f(x1, yb, z1);
    glVertex3f(x1, yb, z0);
    glVertex3f(x1, yt, z0);
    glVertex3f(x1, yt, z1);

    // Front and back come last in the unshaded colour, so the current colour after the draw is
    // _color itself.
    glColor3fv(c);
    glNormal3f(0.0f, 0.0f, 1.0f);
    glVertex3f(x0, yb, z1);
    glVertex3f(x1, yb, z1);
    glVertex3f(x1, yt, z1);
    glVertex3f(x0, yt, z1);
    glNormal3f(0.0f, 0.0f, -1.0f);
    glVertex3f(x1, yb, z0);
    glVertex3f(x0, yb, z0);
    glVertex3f(x0, yt, z0);
    glVertex3f(x1, yt, z0);
}
