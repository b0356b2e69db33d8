// A splat drawn as a hexagonal fan whose opacity falls linearly from the
// centre to a transparent rim at 0.9 of the radius.
#ifndef DGSPLATLINEAR_H
#define DGSPLATLINEAR_H

#include "lib/dg/nodes/DgSplat.h"

//! Fan splat.
class DgSplatLinear : public DgSplat {
    SO_NODE_HEADER(DgSplatLinear);

public:
    //! Registers "DgSplatLinear" under "DgSplat" (once).
    static void initClass();
    DgSplatLinear();

protected:
    ~DgSplatLinear() override;
    //! None: a splat is never hit.
    void generatePrimitives(SoAction*) override {}
    void drawSplat(SoGLRenderAction* action) override;

private:
    static float _pt[7][3];  //!< the rim, closed (the seventh point repeats the first)
};

#endif
