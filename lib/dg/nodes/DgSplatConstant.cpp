/*
 * Draws the splat as a single GL point, blended by the state of the surrounding run.
 */
#include "lib/dg/nodes/DgSplatConstant.h"

#include <GL/gl.h>

#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgSplatConstant.cpp,v 1.1 $");

SO_NODE_SOURCE(DgSplatConstant);

void DgSplatConstant::initClass()
{
    DG_NODE_INIT_CLASS(DgSplatConstant, DgSplat, "DgSplat");
}

DgSplatConstant::DgSplatConstant()
{
    SO_NODE_CONSTRUCTOR(DgSplatConstant);
}

DgSplatConstant::~DgSplatConstant() {}

void DgSplatConstant::drawSplat(SoGLRenderAction*)
{
    // A GL point always faces the viewer and takes its size from glPointSize, so neither
    // centerSplat nor radius is needed.
    glBegin(GL_POINTS);
    glColor4f(_color[0], _color[1], _color[2], _alpha);
    glVertex3fv(position.getValue().getValue());
    glEnd();
}
