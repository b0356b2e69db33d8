// Marks selected objects of the scene below it: from one origin above the
// scene a translucent beam down to each object, a translucent disc on its
// foot print and the beam's edges as lines; at low complexity a flat
// rectangle on top of each object. The objects are scene paths through
// the spotlight; its children are the scene it lights.
#ifndef DGSPOTLIGHT_H
#define DGSPOTLIGHT_H

#include <Inventor/fields/SoSFBool.h>
#include <Inventor/fields/SoSFColor.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/lists/SoPathList.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSubNode.h>

class SoBaseColor;
class SoGetBoundingBoxAction;
class SoMaterial;

//! One lit object: its box bottom and top, centre and foot-print radii.
struct __DgSpotlightNodeCoord {
    float yMin, yMax;
    float xCenter, zCenter;
    float xRadius, zRadius;  //!< half extents times sqrt 2: the ellipse encloses the foot print
};

//! Spotlight group.
class DgSpotlight : public SoGroup {
    SO_NODE_HEADER(DgSpotlight);

public:
    SoSFVec3f origin;           //!< beam origin when useOrigin
    SoSFBool useOrigin;         //!< FALSE: the origin follows the scene's box
    SoSFColor color;            //!< of beams, discs and lines
    SoSFFloat transparency;     //!< of the beams
    SoSFFloat baseTransparency; //!< of the discs
    SoSFFloat zbBaseOffset;     //!< a disc's rim above the object's bottom
    SoSFBool noBBox;            //!< TRUE: beams and origin stay out of the box

    //! Registers "DgSpotlight" under "Group" (once).
    static void initClass();
    DgSpotlight();
    explicit DgSpotlight(int nChildren);

    //! Lights the object path leads to (the path must pass through here).
    virtual void addPath(SoPath* path);
    //! Stops lighting the object of a path equal to path from here on.
    void deletePath(SoPath* path);
    //! Stops lighting everything.
    void deleteAllPaths();
    //! Measures every lit object again.
    virtual void recompute();
    //! The part of path from this node on (count 0), or null.
    SoPath* copyFromThis(const SoPath* path) const;
    //! The beam origin for the action's traversal.
    SbVec3f findOrigin(SoAction* action);
    //! Notifies without moving the origin.
    void forceNotify();

    int getNumPaths() const { return _paths.getLength(); }    //!< stored paths
    int getNumRecords() const { return _mallocedCoords; }     //!< record capacity
    const __DgSpotlightNodeCoord& getRecord(int i) const { return _coords[i]; }  //!< record i

    void notify(SoNotList* list) override;
    void GLRender(SoGLRenderAction* action) override;
    void getBoundingBox(SoGetBoundingBoxAction* action) override;
    void rayPick(SoRayPickAction* action) override;

protected:
    ~DgSpotlight() override;
    //! x at which record i is drawn.
    virtual float xctr(const __DgSpotlightNodeCoord& record, int index);
    //! The stored path i.
    SoPath* storedPath(int i) const { return _paths[i]; }
    //! TRUE while a low-complexity render runs.
    bool isLowComplexity() const { return _lowComplexity; }

private:
    void construct();
    void measure(SoPath* path, __DgSpotlightNodeCoord& record);
    void makeMaterials();

    SoPathList _paths;
    __DgSpotlightNodeCoord* _coords;
    int _mallocedCoords;
    SoGetBoundingBoxAction* _bboxAction;
    SoBaseColor* _colorNode;
    SoMaterial* _transparencyNode;
    SoMaterial* _baseTransparencyNode;
    SbVec3f _origin;
    bool _originOutOfDate;
    bool _lowComplexity;
};

#endif
