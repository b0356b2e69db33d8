/*
 * Ties a mark flag to a hierarchy landscape. The position comes from the location state,
 * translateCoordinates carries the flag point to full depth and keeps the path it used, and
 * xlocation converts the point back along that same path. update fetches the landscape's current
 * hierarchy, so it has to run after the hierarchy field changes. Most methods reach the landscape
 * through one accessor that insists on its type and camera.
 */
#include "lib/dg/nodes/DgHierarchyMarkFlag.h"

#include <Inventor/SoPath.h>
#include <Inventor/nodes/SoCamera.h>

#include <cmath>

#include "lib/dg/misc/DgHierarchyLocationState.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/DgReplaceHeld.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dg/nodes/DgArtificialPerspective.h"
#include "lib/dg/nodes/DgNewHierarchy.h"
#include "lib/dv/hierarchy/DvHierarchy.h"
#include "platform/base/FatalAssert.h"

RCSID("$Id: DgHierarchyMarkFlag.cpp,v 1.1 $");

SO_NODE_ABSTRACT_SOURCE(DgHierarchyMarkFlag);

void DgHierarchyMarkFlag::initClass()
{
    DG_NODE_INIT_ABSTRACT_CLASS(DgHierarchyMarkFlag, DgMarkFlag, "DgMarkFlag");
}

DgHierarchyMarkFlag::DgHierarchyMarkFlag(DgHierarchyLocationState* location, DgNewHierarchy* landscape)
    : DgMarkFlag(location, landscape->hierarchy.getValue(), landscape), _soPath(nullptr)
{
    SO_NODE_CONSTRUCTOR(DgHierarchyMarkFlag);
}

DgHierarchyMarkFlag::~DgHierarchyMarkFlag()
{
    if (_soPath) _soPath->unref();
}

DgNewHierarchy* DgHierarchyMarkFlag::landscape() const
{
    // The comparison is exact, so a class derived from DgNewHierarchy would fail here.
    FATAL_ASSERT(_soTop->getTypeId() == DgNewHierarchy::getClassTypeId());
    DgNewHierarchy* h = static_cast<DgNewHierarchy*>(_soTop);
    FATAL_ASSERT(h->getCamera());
    return h;
}

void DgHierarchyMarkFlag::update()
{
    DvHierarchy* h = landscape()->hierarchy.getValue();
    FATAL_ASSERT(h);
    DvPathEntry* top = h;
    // The new top is referenced before the old one is released, because both may be the same
    // object and the release could destroy it.
    if (top) top->ref();
    if (_dvTop) _dvTop->unref();
    _dvTop = top;
    // The base update runs last so that it finds the new top.
    DgMarkFlag::update();
}

SbBool DgHierarchyMarkFlag::getPositionInfo(DvPath*& live, int& lost, SbVec3f& position, SbRotation& orientation)
{
    FATAL_ASSERT(_dvTop);
    FATAL_ASSERT(_soTop);
    // The cast relies on the constructor, which accepts only a DgHierarchyLocationState.
    return static_cast<DgHierarchyLocationState*>(_locationState)
        ->getPositionInfo(_dvTop, _soTop, live, lost, position, orientation, landscape());
}

void DgHierarchyMarkFlag::translateCoordinates(SoPath* path)
{
    DgNewHierarchy* h = landscape();
    if (!path) {
        // The result overwrites _flagPoint, so the point must be set afresh before each call; a
        // second call would convert a point already converted.
        _flagPoint = h->translateCoordinatesExtended(_flagPoint, _flagPoint, SbVec3f(0, 0, 0),
                                                     DgNewHierarchy::TC_TO_FULL_DEPTH, nullptr);
    } else {
        _flagPoint = h->translateCoordinatesExtended(
            _flagPoint, h->getCamera()->position.getValue(), SbVec3f(0, 0, 0),
            DgNewHierarchy::TC_NO_PERSPECTIVE | DgNewHierarchy::TC_TO_FULL_DEPTH, path);
    }
    // Stored for xlocation, which needs the path the point was converted with.
    dgReplaceHeld(_soPath, path);
}

float DgHierarchyMarkFlag::xlocation()
{
    DgNewHierarchy* h = landscape();
    return h->translateCoordinatesExtended(_flagPoint, SbVec3f(0, 0, 0), h->getCamera()->position.getValue(),
                                           DgNewHierarchy::TC_NO_PERSPECTIVE | DgNewHierarchy::TC_FROM_FULL_DEPTH,
                                           _soPath)[0];
}

float DgHierarchyMarkFlag::getFlagWidth()
{
    DgNewHierarchy* h = landscape();
    const float width = flagWidth.getValue();
    DgArtificialPerspective* ap = h->getArtificialPerspective();
    // A shrinkage distance of 0 would be a division by zero below, so it counts as no perspective.
    if (!ap || ap->shrinkageDistance.isIgnored() || ap->shrinkageDistance.getValue() == 0.0f) return width;
    SoCamera* camera = h->getCamera();
    FATAL_ASSERT(camera);
    // The width doubles with each shrinkage distance of camera z: a flag width of 3, z = 20 and a
    // distance of 10 give 3 * 2^2 = 12. At z = 0 it is unchanged.
    return width * std::pow(2.0f, camera->position.getValue()[2] / ap->shrinkageDistance.getValue());
}
