/*
 * Projects a world point through the first camera found under the root, shoots a ray through that
 * screen point and copies the hits. The accessors build on point(i), so i must be below count(),
 * and what they return is usable only until release() or the destructor deletes the copies.
 */
#include "tests/lib/dg/support/DgTestPick.h"

#include <Inventor/SbViewVolume.h>
#include <Inventor/SoPath.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/details/SoDetail.h>
#include <Inventor/nodes/SoCamera.h>

#include "lib/dg/misc/DgBarChartDetail.h"
#include "lib/dg/misc/DgFullPath.h"

DgTestPick::DgTestPick(SoNode* root, const SbViewportRegion& region, const SbVec3f& world, bool pickAll)
{
    SoSearchAction search;
    search.setType(SoCamera::getClassTypeId());
    search.apply(root);
    // Without a camera there is nothing to project with, so the pick stays empty and count() is 0.
    if (!search.getPath()) return;
    SoCamera* camera = static_cast<SoCamera*>(dgFullTail(search.getPath()));
    SbVec3f screen;
    camera->getViewVolume(region.getViewportAspectRatio()).projectToScreen(world, screen);

    SoRayPickAction pick(region);
    pick.setNormalizedPoint(SbVec2f(screen[0], screen[1]));
    pick.setPickAll(pickAll ? TRUE : FALSE);
    pick.apply(root);
    const SoPickedPointList& list = pick.getPickedPointList();
    // The action owns its list and deletes those points when it goes out of scope, hence the
    // copies.
    for (int i = 0; i < list.getLength(); i++) _points.push_back(list[i]->copy());
}

DgTestPick::~DgTestPick()
{
    release();
}

void DgTestPick::release()
{
    for (SoPickedPoint* p : _points) delete p;
    // Emptying the list lets the destructor run after an explicit release() without deleting
    // twice.
    _points.clear();
}

const SoPath* DgTestPick::path(int i) const
{
    return point(i)->getPath();
}

std::vector<SoNode*> DgTestPick::nodes(int i) const
{
    std::vector<SoNode*> result;
    const SoPath* p = path(i);
    for (int k = 0; k < dgFullLength(p); k++) result.push_back(p->getNode(k));
    return result;
}

const SoDetail* DgTestPick::detail(int i, SoNode* node) const
{
    return point(i)->getDetail(node);
}

const DgBarChartDetail* DgTestPick::chartDetail(int i, SoNode* chart) const
{
    const SoDetail* d = detail(i, chart);
    if (!d || !d->isOfType(DgBarChartDetail::getClassTypeId())) return nullptr;
    return static_cast<const DgBarChartDetail*>(d);
}
