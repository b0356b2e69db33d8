/*
 * Gives the splat kinds their shared frame, GL state and bounding box, and leaves the drawing
 * itself to drawSplat. A run begins with initGLRender, which saves the GL attributes and raises
 * _inRun, and ends with restoreGLRender, which pops them. The two must be paired, or the GL
 * attribute stack goes out of balance. GLRender looks at _inRun to tell whether its caller has
 * already opened a run.
 */
#include "lib/dg/nodes/DgSplat.h"

#include <GL/gl.h>
#include <Inventor/SbBox3f.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/misc/SoState.h>

#include "lib/dg/misc/DgGLState.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgSplat.cpp,v 1.1 $");

SO_NODE_ABSTRACT_SOURCE(DgSplat);

const float DgSplat::GREY[3] = {0.2f, 0.2f, 0.2f};

void DgSplat::initClass()
{
    DG_NODE_INIT_ABSTRACT_CLASS(DgSplat, SoShape, "Shape");
}

DgSplat::DgSplat() : _color(GREY), _alpha(1.0f), _matrix(SbMatrix::identity()), _inRun(false)
{
    SO_NODE_CONSTRUCTOR(DgSplat);
    SO_NODE_ADD_FIELD(radius, (1.0f));
    SO_NODE_ADD_FIELD(position, (0.0f, 0.0f, 0.0f));
}

DgSplat::~DgSplat() {}

void DgSplat::centerSplat(const SbVec3f& center, float size)
{
    // Only the translation row is overwritten, so the rotation the owner stored in _matrix
    // survives from splat to splat.
    _matrix[3][0] = center[0];
    _matrix[3][1] = center[1];
    _matrix[3][2] = center[2];
    // SbMatrix keeps its translation in the last row, which in memory is the layout GL expects, so
    // no transpose is needed. Scaling comes after it so that size stretches the blob about its
    // centre without moving the centre.
    glMultMatrixf(_matrix[0]);
    glScalef(size, size, size);
}

void DgSplat::initGLRender(SoGLRenderAction*)
{
    // Everything changed for the run comes back at its end: the colour,
    // blending and its function, lighting, texturing and the point size.
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT | GL_POINT_BIT);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glDisable(GL_LIGHTING);
    _inRun = true;
}

void DgSplat::restoreGLRender(SoGLRenderAction*)
{
    glPopAttrib();
    _inRun = false;
}

void DgSplat::GLRender(SoGLRenderAction* action)
{
    // Remembered before initGLRender raises _inRun; testing _inRun again after drawing would also
    // end a run the owner opened.
    const bool alone = !_inRun;
    if (alone) initGLRender(action);
    drawSplat(action);
    if (alone) restoreGLRender(action);
    dgResetLazyGLState(action->getState());
}

void DgSplat::rayPick(SoRayPickAction* action)
{
    if (!shouldRayPick(action)) return;
    SoState* state = action->getState();
    // Whatever the shape's pick sets in the state is dropped again before the next node is
    // traversed.
    state->push();
    SoShape::rayPick(action);
    state->pop();
}

void DgSplat::computeBBox(SoAction*, SbBox3f& box, SbVec3f& center)
{
    const SbVec3f p = position.getValue();
    const float r = radius.getValue();
    box.setBounds(p - SbVec3f(r, r, r), p + SbVec3f(r, r, r));
    center = p;
}
