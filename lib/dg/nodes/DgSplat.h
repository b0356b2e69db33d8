// A splat: a small translucent blob standing for one row in a cloud of
// rows. This abstract shape holds the centre and size; its kinds draw the
// blob facing the viewer, blended and unlit, in a colour and opacity the
// owner hands them directly. The owner sets up the GL state once for a
// run of splats (initGLRender ... restoreGLRender) and moves one splat
// from row to row; a splat drawn outside such a run sets it up itself.
// Splats give no primitives, so no pick ever hits one.
#ifndef DGSPLAT_H
#define DGSPLAT_H

#include <Inventor/SbLinear.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/nodes/SoShape.h>
#include <Inventor/nodes/SoSubNode.h>

//! Abstract splat shape.
class DgSplat : public SoShape {
    SO_NODE_ABSTRACT_HEADER(DgSplat);

public:
    SoSFFloat radius;    //!< half the splat's extent
    SoSFVec3f position;  //!< centre

    //! Registers "DgSplat" under "Shape" (once).
    static void initClass();

    //! The grey of a splat without a colour of its own.
    static const float GREY[3];

    //! Places the splat's frame: centre into the translation row of
    //! _matrix, multiplied onto the GL matrix, then scaled by size.
    void centerSplat(const SbVec3f& center, float size);

    //! Sets up blending without lighting for a run of splats.
    virtual void initGLRender(SoGLRenderAction* action);
    //! Takes down what initGLRender set up.
    virtual void restoreGLRender(SoGLRenderAction* action);

    //! Draws the splat, then hands the toolkit its own GL state back.
    void GLRender(SoGLRenderAction* action) override;
    //! Runs the shape's pick test, which finds nothing to hit.
    void rayPick(SoRayPickAction* action) override;

    const float* _color;  //!< red, green, blue; not owned (grey at first)
    float _alpha;         //!< opacity of the centre, 0 to 1 (1 at first)
    SbMatrix _matrix;     //!< rotation facing the viewer (identity at first)

protected:
    DgSplat();
    ~DgSplat() override;
    //! position +- radius on every axis, centred on position.
    void computeBBox(SoAction* action, SbBox3f& box, SbVec3f& center) override;
    //! Draws the splat in the state a run set up.
    virtual void drawSplat(SoGLRenderAction* action) = 0;

private:
    bool _inRun;  //!< between initGLRender and restoreGLRender
};

#endif
