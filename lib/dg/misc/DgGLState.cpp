/*
 * Passes control between Coin's lazily sent GL state and code that calls GL itself. Pending state
 * goes out before direct drawing; afterwards the lazy element is told which values it can no
 * longer rely on, the whole set or just the diffuse colour. The outline pair swaps polygon modes
 * in the middle of a quad batch, through an array the caller keeps between the two calls.
 */
#include "lib/dg/misc/DgGLState.h"

#include <Inventor/elements/SoCacheElement.h>
#include <Inventor/elements/SoGLLazyElement.h>

#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgGLState.cpp,v 1.1 $");

void dgSendLazyGLState(SoState* state)
{
    SoGLLazyElement::sendAllMaterial(state);
}

void dgBeginUncachedDrawing(SoState* state)
{
    if (SoCacheElement::anyOpen(state)) SoCacheElement::invalidate(state);
    dgSendLazyGLState(state);
}

void dgResetLazyGLState(SoState* state)
{
    // The toolkit's own mask: a fixed bit count would leave culling and
    // the shade model stale.
    SoGLLazyElement::getInstance(state)->reset(state, SoLazyElement::ALL_MASK);
}

namespace {

// Colour numbers past the state's colours mean the last one (the toolkit
// reads past its array otherwise).
int boundedDiffuse(SoState* state, int index)
{
    // Only the upper end is bounded, so index must be 0 or more: of 3 colours, index 5 gives 2.
    const int n = SoLazyElement::getInstance(state)->getNumDiffuse();
    return index < n ? index : n - 1;
}

}  // namespace

void dgSendDiffuse(SoState* state, int index)
{
    SoGLLazyElement::getInstance(state)->sendDiffuseByIndex(boundedDiffuse(state, index));
}

const float* dgDiffuse(SoState* state, int index)
{
    return SoLazyElement::getDiffuse(state, boundedDiffuse(state, index)).getValue();
}

void dgResetLazyDiffuse(SoState* state)
{
    SoGLLazyElement::getInstance(state)->reset(state, SoLazyElement::DIFFUSE_MASK);
}

void dgBeginOutlineQuads(GLint savedModes[2])
{
    // GL refuses both the query and the mode change between glBegin and glEnd, so the batch is
    // closed first.
    glEnd();
    glGetIntegerv(GL_POLYGON_MODE, savedModes);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glBegin(GL_QUADS);
}

void dgEndOutlineQuads(const GLint savedModes[2])
{
    glEnd();
    glPolygonMode(GL_FRONT, GLenum(savedModes[0]));
    glPolygonMode(GL_BACK, GLenum(savedModes[1]));
    glBegin(GL_QUADS);
}

SbMatrix dgModelViewProjection()
{
    SbMatrix projection, modelView;
    glGetFloatv(GL_PROJECTION_MATRIX, projection[0]);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView[0]);
    // multRight gives modelView times projection, so a row vector meets the model-view matrix
    // first.
    return modelView.multRight(projection);
}
