// Level of detail: records where it stands in the scene what the nodes
// below need to judge how far away and how large their data appears: the
// camera-distance row of the model-view transform, the full
// model-view-projection matrix and the window size. Charts measure each
// row's camera distance with it; shapes choose their tessellation from the
// screen coordinates it gives.
#ifndef DGLOD_H
#define DGLOD_H

#include <Inventor/SbLinear.h>
#include <Inventor/nodes/SoNode.h>
#include <Inventor/nodes/SoSubNode.h>

class SoState;

//! Level-of-detail property node (no fields).
class DgLOD : public SoNode {
    SO_NODE_HEADER(DgLOD);

public:
    //! Registers "DgLOD" under "Node" (once).
    static void initClass();
    DgLOD();

    //! Records the state's transforms and window, then makes this node
    //! current for the nodes below.
    void doAction(SoAction* action) override;
    void GLRender(SoGLRenderAction* action) override;
    void callback(SoCallbackAction* action) override;
    void getBoundingBox(SoGetBoundingBoxAction* action) override;
    void rayPick(SoRayPickAction* action) override;

    //! out[i] = camera z distance of (x[i], y[i], z[i]) for i below n:
    //! positive in front of the eye, 0 on its plane. Answers out.
    float* cameraZDist(const float* x, const float* y, const float* z, float* out, int n) const;
    //! The same in double precision.
    double* cameraZDist(const double* x, const double* y, const double* z, double* out, int n) const;
    //! p on the screen: the window's centre is (0, 0) and its edges are at
    //! plus and minus the width and height in pixels (twice the pixel
    //! offset from the centre).
    void screenCoords(const SbVec3f& p, SbVec2f& out) const;
    //! On-screen length, in the same units, of an upright segment of
    //! height h standing at p.
    float screenHeight(const SbVec3f& p, float h) const;

    //! screenCoords for any model-view-projection matrix and window size.
    static void screenCoords(const SbMatrix& mvp, const SbVec2s& windowSize, const SbVec3f& p,
                             SbVec2f& out);
    //! The state's model x viewing x projection matrix (identity for the
    //! transforms the action does not carry).
    static SbMatrix stateMVP(SoState* state);

protected:
    ~DgLOD() override;

private:
    float _zRow[4];        //!< minus the model-view's third column: distance = _zRow . (x, y, z, 1)
    SbMatrix _mvp;         //!< model x viewing x projection (points multiply from the left)
    SbVec2s _windowSize;   //!< width and height in pixels of the viewport drawn into
};

#endif
