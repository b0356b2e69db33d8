// A pole with a flag standing on the ground below the object a location
// state refers to, so that the user sees where a remembered location lies.
// It looks the object up again whenever the scene under its top changes;
// without a path it stands below the saved camera position. It needs its
// location state and scene top to be made, so it has no argument-free
// construction (and a scene file cannot name one).
#ifndef DGMARKFLAG_H
#define DGMARKFLAG_H

#include <Inventor/SbLinear.h>
#include <Inventor/fields/SoSFBool.h>
#include <Inventor/fields/SoSFColor.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/nodes/SoNode.h>
#include <Inventor/nodes/SoSubNode.h>

class DgLocationState;
class DvPath;
class DvPathEntry;
class SoBaseColor;
class SoNodeSensor;
class SoSensor;

//! Mark flag on a scene.
class DgMarkFlag : public SoNode {
    SO_NODE_ABSTRACT_HEADER(DgMarkFlag);

public:
    SoSFColor color;       //!< flag colour
    SoSFColor poleColor;   //!< pole colour
    SoSFFloat poleHeight;  //!< pole length above the ground point
    SoSFFloat flagHeight;  //!< flag height, hanging from the pole top
    SoSFFloat flagWidth;   //!< flag width along x
    SoSFBool hideFlag;     //!< TRUE hides the flag

    //! Registers "DgMarkFlag" under "Node" (once), without an instance function.
    static void initClass();
    //! location (not owned, outlives the flag), dvTop (held, may be null
    //! until an update needs it) and soTop (held, watched).
    DgMarkFlag(DgLocationState* location, DvPathEntry* dvTop, SoNode* soTop);

    //! The last update found a place for the flag.
    bool isVisible() const { return _visible; }
    //! The pole's ground point (layout-independent for the hierarchy flag).
    const SbVec3f& getFlagPoint() const { return _flagPoint; }

    void notify(SoNotList* list) override;
    SbBool affectsState() const override;
    void GLRender(SoGLRenderAction* action) override;
    void getBoundingBox(SoGetBoundingBoxAction* action) override;
    void rayPick(SoRayPickAction* action) override;

protected:
    ~DgMarkFlag() override;

    virtual void update();
    virtual void translateCoordinates(SoPath* path);
    virtual float xlocation();
    virtual float getFlagWidth();
    virtual SbBool getPositionInfo(DvPath*& live, int& lost, SbVec3f& position, SbRotation& orientation);

    //! Visible and not on the way to a path's end.
    SbBool shouldTraverse(SoAction* action) const;
    void updateIfNeeded();

    bool _visible;
    SbVec3f _flagPoint;
    DgLocationState* _locationState;
    DvPathEntry* _dvTop;
    SoNode* _soTop;
    SoNodeSensor* _sensor;
    bool _needsUpdate;
    SoBaseColor* _flagColorNode;
    SoBaseColor* _poleColorNode;

private:
    static void sensorCB(void* data, SoSensor* sensor);
    //! Pole top, flag corners in drawing order.
    void corners(SbVec3f& foot, SbVec3f& top, SbVec3f flag[4]);
};

#endif
