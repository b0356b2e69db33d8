// A splat drawn as a centre fan and three rings of octagons whose
// opacities fall with a Gaussian curve to the rim at the radius.
#ifndef DGSPLATGAUSSIAN_H
#define DGSPLATGAUSSIAN_H

#include "lib/dg/nodes/DgSplat.h"

//! Ring splat.
class DgSplatGaussian : public DgSplat {
    SO_NODE_HEADER(DgSplatGaussian);

public:
    //! Registers "DgSplatGaussian" under "DgSplat" (once).
    static void initClass();
    DgSplatGaussian();

protected:
    ~DgSplatGaussian() override;
    //! None: a splat is never hit.
    void generatePrimitives(SoAction*) override {}
    void drawSplat(SoGLRenderAction* action) override;

private:
    static float _pt[36][2];  //!< four closed octagons of radius 0.25, 0.5, 0.75, 1
    static float _radop[4];   //!< opacity factor of each octagon
};

#endif
