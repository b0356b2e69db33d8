// A scale node above a hierarchy landscape that narrows x by
// 1 / 2^(camera z / shrinkageDistance), driven from the camera's position,
// so that what lies far along z is drawn narrower: a second perspective in
// x only. It records itself in the traversal state for the landscape.
#ifndef DGARTIFICIALPERSPECTIVE_H
#define DGARTIFICIALPERSPECTIVE_H

#include <Inventor/SbBox3f.h>
#include <Inventor/fields/SoSFBool.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoSubNode.h>

class SoCalculator;
class SoCamera;
class SoFieldSensor;
class SoSensor;

//! Scale of x by the camera's distance along z.
class DgArtificialPerspective : public SoScale {
    SO_NODE_HEADER(DgArtificialPerspective);

public:
    SoSFFloat shrinkageDistance;  //!< z distance over which x halves; 0: no narrowing
    SoSFBool autoCalculate;       //!< TRUE: the landscape below chooses shrinkageDistance

    //! Registers "DgArtificialPerspective" under "Scale" and its element (once).
    static void initClass();
    DgArtificialPerspective();

    //! Holds camera (null allowed) and drives scaleFactor from it.
    void setCamera(SoCamera* camera);
    //! The held camera, or null.
    SoCamera* getCamera() const { return _camera; }
    //! Rebuilds the drive of scaleFactor.
    void connectToCamera();

    //! The camera position from which box, narrowed as this node narrows
    //! it, fills a view of aspect ratio aspect (slack at least 1 widens it).
    void getViewObjectPosition(const SbBox3f& box, SbVec3f& position, float aspect, float slack);
    //! The viewing distance for the three extents (tilt cosine c).
    float getViewSizeDistance(float width, float height, float depth, float heightAngle, float aspect,
                              float c);

    void doAction(SoAction* action) override;
    void GLRender(SoGLRenderAction* action) override;
    void callback(SoCallbackAction* action) override;
    void getBoundingBox(SoGetBoundingBoxAction* action) override;
    void pick(SoPickAction* action) override;

protected:
    ~DgArtificialPerspective() override;

private:
    static void connectToCameraCB(void* data, SoSensor* sensor);
    //! 2^(z / shrinkageDistance), 1 when that is 0 or ignored.
    float factor(float z) const;

    SoFieldSensor* _sensor;      //!< on shrinkageDistance
    SoCamera* _camera;           //!< referenced, or null
    SoCalculator* _calculator;   //!< referenced once made, or null
};

#endif
