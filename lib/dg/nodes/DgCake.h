// A cake: a box from position along +x (length), +y (height) and -z
// (width) whose top is cut along x into strips as wide as the slices
// values (in units of length; not normalised, so the top is covered
// exactly when they sum to 1). Strip k (from 1) takes the current
// material's diffuse colour number k, the walls colour number 0; with no
// values the top is one piece in colour 0. Picks and callbacks see only
// the bottom and top squares.
#ifndef DGCAKE_H
#define DGCAKE_H

#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/nodes/SoShape.h>
#include <Inventor/nodes/SoSubNode.h>

class SoState;

//! Cake shape.
class DgCake : public SoShape {
    SO_NODE_HEADER(DgCake);

public:
    SoMFFloat slices;    //!< strip widths along x, in units of length
    SoSFFloat length;    //!< extent along x
    SoSFFloat width;     //!< extent along -z
    SoSFFloat height;    //!< extent along y
    SoSFVec3f position;  //!< corner of smallest x and y and largest z

    //! Registers "DgCake" under "Shape" (once).
    static void initClass();
    DgCake();

    void GLRender(SoGLRenderAction* action) override;

protected:
    ~DgCake() override;
    //! The box, centred half way along x and z at the bottom.
    void computeBBox(SoAction* action, SbBox3f& box, SbVec3f& center) override;
    //! The bottom and top squares.
    void generatePrimitives(SoAction* action) override;

    //! Draws the four walls of the unit box.
    virtual void drawSides();
    //! Draws the top of the unit box cut into numSlices strips.
    virtual void drawTop(float numSlices);

private:
    SoState* _state;  //!< of the render running
    bool _lighting;   //!< normals are sent
};

#endif
