// A pie: a flat cylinder on the y axis (y from 0 to height) whose top is
// cut into wedges with angles in proportion to the slices values. Wedge k
// (from 1) takes the current material's diffuse colour number k, the wall
// colour number 0. Negative and non-finite values count as 0; a pie whose
// values sum to 0 is drawn whole in colour 0. Sines come from a table, and
// the number of segments follows the complexity. Picks and callbacks see
// only two squares, at the bottom and the top, never the wall.
#ifndef DGPIE_H
#define DGPIE_H

#include <Inventor/fields/SoMFFloat.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/nodes/SoShape.h>
#include <Inventor/nodes/SoSubNode.h>

class SoState;

//! Pie shape.
class DgPie : public SoShape {
    SO_NODE_HEADER(DgPie);

public:
    SoMFFloat slices;  //!< part sizes
    SoSFFloat height;  //!< height of the cylinder
    SoSFFloat radius;  //!< radius of the cylinder

    //! Registers "DgPie" under "Shape" (once).
    static void initClass();
    DgPie();

    void GLRender(SoGLRenderAction* action) override;

    //! Index factor of the sine table.
    static const float SSCALE;
    //! sin a from the table, for a in 0 to 2 pi.
    static float tableSin(float a);
    //! cos a from the table, for a in 0 to 2 pi.
    static float tableCos(float a);
    //! A slice value as the pies count it: v, or 0 when negative or not finite.
    static float sliceValue(float v);
    //! The sum of the slice values of field, counted so.
    static float sliceTotal(const SoMFFloat& field);
    //! How far apart (d, 0, 0) and (0, 0, d) land in clip space under the
    //! current GL model-view and projection matrices, at most 1.
    static float getDist(float d);

protected:
    ~DgPie() override;
    //! (-r, 0, -r) to (r, height, r), centred half way up.
    void computeBBox(SoAction* action, SbBox3f& box, SbVec3f& center) override;
    //! The bottom and top squares around the disc; tells standard output.
    void generatePrimitives(SoAction* action) override;

    //! Draws the wall of a wedge of angle from start; the next start.
    virtual float drawSide(float angle, float start);
    //! Draws the top of a wedge in colour material; the next start.
    virtual float drawSlice(float angle, float start, long material);

    //! Emits a square at height y, corners (x0, z0) to (x1, z1), facing up.
    void emitSquare(SoAction* action, float y, float x0, float z0, float x1, float z1);

    SoState* _state;    //!< of the render running
    bool _lighting;     //!< normals are sent
    float _complexity;  //!< segment factor of the render running

private:
    static float sinTable[3000];  //!< entry i: sin of SMAX (i + 1) / 3000
};

#endif
