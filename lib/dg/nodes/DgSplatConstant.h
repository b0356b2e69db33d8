// A splat drawn as one GL point of the current point size at its centre,
// in its colour and opacity as given.
#ifndef DGSPLATCONSTANT_H
#define DGSPLATCONSTANT_H

#include "lib/dg/nodes/DgSplat.h"

//! Point splat.
class DgSplatConstant : public DgSplat {
    SO_NODE_HEADER(DgSplatConstant);

public:
    //! Registers "DgSplatConstant" under "DgSplat" (once).
    static void initClass();
    DgSplatConstant();

protected:
    ~DgSplatConstant() override;
    //! None: a splat is never hit.
    void generatePrimitives(SoAction*) override {}
    void drawSplat(SoGLRenderAction* action) override;
};

#endif
