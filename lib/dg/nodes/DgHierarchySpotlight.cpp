/*
 * Stores each beam's x in the landscape's full-depth layout and maps it back to the layout for the
 * present camera when the beam is drawn. addPath and recompute let the base class fill the
 * records, then expand rewrites x in place; xctr does the opposite mapping and leaves the record
 * alone. With no landscape set, x stays as the base class left it.
 */
#include "lib/dg/nodes/DgHierarchySpotlight.h"

#include <Inventor/nodes/SoCamera.h>

#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dg/nodes/DgNewHierarchy.h"
#include "platform/base/FatalAssert.h"

RCSID("$Id: DgHierarchySpotlight.cpp,v 1.1 $");

SO_NODE_SOURCE(DgHierarchySpotlight);

void DgHierarchySpotlight::initClass()
{
    DG_NODE_INIT_CLASS(DgHierarchySpotlight, DgSpotlight, "DgSpotlight");
}

DgHierarchySpotlight::DgHierarchySpotlight()
{
    SO_NODE_CONSTRUCTOR(DgHierarchySpotlight);
    SO_NODE_ADD_FIELD(hierarchy, (nullptr));
}

DgHierarchySpotlight::DgHierarchySpotlight(int nChildren) : DgSpotlight(nChildren)
{
    SO_NODE_CONSTRUCTOR(DgHierarchySpotlight);
    SO_NODE_ADD_FIELD(hierarchy, (nullptr));
}

DgHierarchySpotlight::~DgHierarchySpotlight() {}

DgNewHierarchy* DgHierarchySpotlight::landscape() const
{
    SoNode* node = hierarchy.getValue();
    if (!node) return nullptr;
    // The type must match exactly: a node of a derived class stops here too.
    FATAL_ASSERT(node->getTypeId() == DgNewHierarchy::getClassTypeId());
    DgNewHierarchy* h = static_cast<DgNewHierarchy*>(node);
    FATAL_ASSERT(h->getCamera());
    return h;
}

// The result replaces the x it was computed from, so a record may pass through here once after the
// base class fills it; a second pass would map an x that is already expanded.
void DgHierarchySpotlight::expand(DgNewHierarchy* h, int index, SoPath* path)
{
    __DgSpotlightNodeCoord& r = const_cast<__DgSpotlightNodeCoord&>(getRecord(index));
    const SbVec3f p(r.xCenter, 0.0f, r.zCenter);
    const SbVec3f camera = h->getCamera()->position.getValue();
    r.xCenter = h->translateCoordinatesExtended(p, camera, SbVec3f(0, 0, 0),
                                                DgNewHierarchy::TC_NO_PERSPECTIVE | DgNewHierarchy::TC_TO_FULL_DEPTH,
                                                path)[0];
}

void DgHierarchySpotlight::addPath(SoPath* path)
{
    const int oldNPaths = getNumPaths();
    DgSpotlight::addPath(path);
    const int nPaths = getNumPaths();
    FATAL_ASSERT(nPaths == oldNPaths || nPaths == oldNPaths + 1);
    // Without a new record there is nothing to expand, and the last one must not be mapped twice.
    if (nPaths == oldNPaths + 1) {
        if (DgNewHierarchy* h = landscape()) expand(h, nPaths - 1, path);
    }
}

void DgHierarchySpotlight::recompute()
{
    DgSpotlight::recompute();
    DgNewHierarchy* h = landscape();
    if (!h) return;
    for (int i = 0; i < getNumPaths(); i++) expand(h, i, storedPath(i));
}

float DgHierarchySpotlight::xctr(const __DgSpotlightNodeCoord& record, int index)
{
    DgNewHierarchy* h = landscape();
    // Low complexity skips the mapping, so the beam then stands at its full-depth x.
    if (!h || isLowComplexity()) return record.xCenter;
    const SbVec3f camera = h->getCamera()->position.getValue();
    return h->translateCoordinatesExtended(SbVec3f(record.xCenter, 0.0f, record.zCenter), SbVec3f(0, 0, 0), camera,
                                           DgNewHierarchy::TC_NO_PERSPECTIVE | DgNewHierarchy::TC_FROM_FULL_DEPTH,
                                           storedPath(index))[0];
}
