/*
 * Captures the transforms and viewport met during a traversal and answers distance and screen-size
 * questions from them. The four action entry points lead to doAction, which fills the members and
 * then publishes the node through DgLODElement. The answers reflect the latest traversal of this
 * node, so nodes below should ask during that traversal: a node placed at several spots in a scene
 * is overwritten at each one.
 */
#include "lib/dg/nodes/DgLOD.h"

#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/elements/SoModelMatrixElement.h>
#include <Inventor/elements/SoProjectionMatrixElement.h>
#include <Inventor/elements/SoViewingMatrixElement.h>
#include <Inventor/elements/SoViewportRegionElement.h>
#include <Inventor/misc/SoState.h>

#include "lib/dg/misc/DgLODElement.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/DgWriteVrmlAction.h"
#include "lib/dg/misc/RCSId.h"

RCSID("$Id: DgLOD.cpp,v 1.1 $");

SO_NODE_SOURCE(DgLOD);

namespace {

template <class Element>
SbMatrix matrixOf(SoState* state)
{
    // Actions enable different elements, and one that is not enabled cannot be read from the
    // state, so identity stands in.
    if (!state->isElementEnabled(Element::getClassStackIndex())) return SbMatrix::identity();
    return Element::get(state);
}

}  // namespace

void DgLOD::initClass()
{
    if (getClassTypeId() != SoType::badType()) return;
    DG_NODE_INIT_CLASS(DgLOD, SoNode, "Node");
    DgWriteVrmlAction::addMethod(getClassTypeId(), DgWriteVrmlAction::callDoAction);
    // The toolkit sends ray picks of plain nodes to pick(); these pick rows.
    SoRayPickAction::addMethod(getClassTypeId(), SoNode::rayPickS);
}

// These values describe an identity model-view, where the distance is simply -z.
DgLOD::DgLOD() : _zRow{0.0f, 0.0f, -1.0f, 0.0f}, _mvp(SbMatrix::identity()), _windowSize(1, 1)
{
    SO_NODE_CONSTRUCTOR(DgLOD);
}

DgLOD::~DgLOD() {}

SbMatrix DgLOD::stateMVP(SoState* state)
{
    SbMatrix mv = matrixOf<SoModelMatrixElement>(state);
    mv.multRight(matrixOf<SoViewingMatrixElement>(state));
    mv.multRight(matrixOf<SoProjectionMatrixElement>(state));
    return mv;
}

void DgLOD::doAction(SoAction* action)
{
    SoState* state = action->getState();
    const SbMatrix m = matrixOf<SoModelMatrixElement>(state);
    const SbMatrix v = matrixOf<SoViewingMatrixElement>(state);
    // Points are row vectors, so eye z comes from the third column of model x viewing; the sign is
    // turned because the eye looks down -z. With an identity model and a view that shifts z by -10
    // the row becomes (0, 0, -1, 10), so a point at z = 4 is 6 away.
    for (int i = 0; i < 4; i++)
        _zRow[i] = -(m[i][0] * v[0][2] + m[i][1] * v[1][2] + m[i][2] * v[2][2] + m[i][3] * v[3][2]);
    _mvp = stateMVP(state);
    // Without a viewport element the size from an earlier traversal stays; it starts as 1 x 1.
    if (state->isElementEnabled(SoViewportRegionElement::getClassStackIndex()))
        _windowSize = SoViewportRegionElement::get(state).getViewportSizePixels();
    DgLODElement::set(state, this, this);
}

void DgLOD::GLRender(SoGLRenderAction* action)
{
    doAction(action);
}

void DgLOD::callback(SoCallbackAction* action)
{
    doAction(action);
}

void DgLOD::getBoundingBox(SoGetBoundingBoxAction* action)
{
    doAction(action);
}

void DgLOD::rayPick(SoRayPickAction* action)
{
    doAction(action);
}

float* DgLOD::cameraZDist(const float* x, const float* y, const float* z, float* out, int n) const
{
    const float a = _zRow[0], b = _zRow[1], c = _zRow[2], d = _zRow[3];
    for (int i = 0; i < n; i++) out[i] = a * x[i] + b * y[i] + c * z[i] + d;
    return out;
}

double* DgLOD::cameraZDist(const double* x, const double* y, const double* z, double* out, int n) const
{
    const double a = _zRow[0], b = _zRow[1], c = _zRow[2], d = _zRow[3];
    for (int i = 0; i < n; i++) out[i] = a * x[i] + b * y[i] + c * z[i] + d;
    return out;
}

void DgLOD::screenCoords(const SbMatrix& mvp, const SbVec2s& windowSize, const SbVec3f& p, SbVec2f& out)
{
    SbVec3f q;
    // multVecMatrix divides by w, giving -1 to 1 across the window: x = 0.5 in a window 800 pixels
    // wide becomes 400.
    mvp.multVecMatrix(p, q);
    out.setValue(q[0] * windowSize[0], q[1] * windowSize[1]);
}

void DgLOD::screenCoords(const SbVec3f& p, SbVec2f& out) const
{
    screenCoords(_mvp, _windowSize, p, out);
}

float DgLOD::screenHeight(const SbVec3f& p, float h) const
{
    SbVec2f a, b;
    screenCoords(p, a);
    screenCoords(p + SbVec3f(0.0f, h, 0.0f), b);
    return (b - a).length();
}
