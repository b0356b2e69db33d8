// What every node that draws with direct GL calls shares: hand the toolkit
// its own state back afterwards, and draw one row of a quad batch as an
// outline without leaving the polygon modes changed.
#ifndef DGGLSTATE_H
#define DGGLSTATE_H

#include <GL/gl.h>
#include <Inventor/SbMatrix.h>

class SoState;

//! Sends the toolkit's pending GL state (light model, material, culling)
//! before direct drawing, so that it starts from the state's own settings.
void dgSendLazyGLState(SoState* state);

//! Starts direct drawing that no render cache may keep: invalidates an
//! open cache and sends the pending GL state.
void dgBeginUncachedDrawing(SoState* state);

//! Marks every GL property the toolkit caches as unknown, so that it sends
//! its own colour, material, light model and culling again.
void dgResetLazyGLState(SoState* state);

//! Sends the state's diffuse colour number index (the last one when
//! index is past the state's colours): allowed inside glBegin/glEnd.
void dgSendDiffuse(SoState* state, int index);

//! The state's diffuse colour number index (the last one when past them).
const float* dgDiffuse(SoState* state, int index);

//! Marks only the GL colour as unknown, after direct colour calls.
void dgResetLazyDiffuse(SoState* state);

//! Ends the open GL_QUADS batch, saves the front and back polygon modes,
//! draws lines from then on and begins a new batch.
void dgBeginOutlineQuads(GLint savedModes[2]);

//! Ends the batch, restores the front and then the back polygon mode and
//! begins a new GL_QUADS batch.
void dgEndOutlineQuads(const GLint savedModes[2]);

//! The current GL model-view matrix followed by the projection matrix, as
//! the toolkit's matrix of row vectors (points times it reach clip space).
SbMatrix dgModelViewProjection();

#endif
