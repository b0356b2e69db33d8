/*
 * Keeps one measured record per lit object and turns the records into bounding box, pick and beam
 * geometry. addPath cuts the given path down to start at this node, stores it and measures it, so
 * _paths[i] and _coords[i] describe the same object and must change together. The box, pick and
 * render methods then read those records along with a cached beam origin, which findOrigin works
 * out again after a notification. Records are snapshots: notify does not refresh them, so
 * recompute has to be called when lit objects move.
 */
#include "lib/dg/nodes/DgSpotlight.h"

#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/elements/SoComplexityElement.h>
#include <Inventor/misc/SoState.h>
#include <Inventor/nodes/SoBaseColor.h>
#include <Inventor/nodes/SoMaterial.h>

#include <cstdlib>

#include "lib/dg/misc/DgFullPath.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/DgSpotlightDetail.h"
#include "lib/dg/misc/RCSId.h"
#include "platform/base/FatalAssert.h"

RCSID("$Id: DgSpotlight.cpp,v 1.1 $");

SO_NODE_SOURCE(DgSpotlight);

namespace {

// Scaling both half extents by this puts the box corners exactly on the ellipse: each axis
// contributes 1/2 to the ellipse equation, and the sum is 1.
constexpr double kSqrt2 = 1.4142135623730951;
// GLRender compares with the same limit, and the two must agree, or beams could be picked while
// they are not drawn.
constexpr float kLowComplexity = 0.1001f;
constexpr int kFirstRecords = 10;

}  // namespace

void DgSpotlight::initClass()
{
    if (getClassTypeId() != SoType::badType()) return;
    DG_NODE_INIT_CLASS(DgSpotlight, SoGroup, "Group");
    // The toolkit sends ray picks of plain nodes to pick(); the beams pick here.
    SoRayPickAction::addMethod(getClassTypeId(), SoNode::rayPickS);
}

DgSpotlight::DgSpotlight()
{
    construct();
}

DgSpotlight::DgSpotlight(int nChildren) : SoGroup(nChildren)
{
    construct();
}

void DgSpotlight::construct()
{
    SO_NODE_CONSTRUCTOR(DgSpotlight);
    SO_NODE_ADD_FIELD(origin, (0.0f, 0.0f, 0.0f));
    SO_NODE_ADD_FIELD(useOrigin, (FALSE));
    SO_NODE_ADD_FIELD(color, (0.9f, 0.9f, 0.9f));
    SO_NODE_ADD_FIELD(transparency, (0.875f));
    SO_NODE_ADD_FIELD(baseTransparency, (0.5f));
    SO_NODE_ADD_FIELD(zbBaseOffset, (0.01f));
    SO_NODE_ADD_FIELD(noBBox, (FALSE));
    _coords = nullptr;
    _mallocedCoords = 0;
    _bboxAction = new SoGetBoundingBoxAction(SbViewportRegion{});
    _colorNode = nullptr;
    _transparencyNode = nullptr;
    _baseTransparencyNode = nullptr;
    _origin.setValue(0.0f, 0.0f, 0.0f);
    _originOutOfDate = true;
    _lowComplexity = false;
}

// The helper nodes are null unless a path was ever stored. The records come from realloc, so they
// go back through free, not delete.
DgSpotlight::~DgSpotlight()
{
    delete _bboxAction;
    std::free(_coords);
    if (_colorNode) _colorNode->unref();
    if (_transparencyNode) _transparencyNode->unref();
    if (_baseTransparencyNode) _baseTransparencyNode->unref();
    _paths.truncate(0);
}

// Marks the origin stale before passing the notification up, so the next findOrigin sees the
// changed scene or fields.
void DgSpotlight::notify(SoNotList* list)
{
    if (!isNotifyEnabled()) return;
    _originOutOfDate = true;
    SoGroup::notify(list);
}

// touch() runs through notify, which marks the origin stale. Restoring the flag afterwards
// announces a redraw without a new scene measurement, since a change of lit objects leaves the
// scene itself as it was.
void DgSpotlight::forceNotify()
{
    const bool saved = _originOutOfDate;
    touch();
    _originOutOfDate = saved;
}

// Searches from the head for the first occurrence of this node and copies the child indices after
// it. With root, A, this, B, C the result is this, B, C. The caller must ref the result, and unref
// it to free it.
SoPath* DgSpotlight::copyFromThis(const SoPath* path) const
{
    if (!path) return nullptr;
    const int length = dgFullLength(path);
    for (int i = 0; i < length; i++) {
        if (dgFullNode(path, i) != this) continue;
        SoPath* result = new SoPath(const_cast<DgSpotlight*>(this));
        for (int k = i + 1; k < length; k++) result->append(dgFullIndex(path, k));
        return result;
    }
    return nullptr;
}

// The path starts at this node, so the box is in the spotlight's own space, without transforms
// from above. For x from 2 to 6 the centre is 4 and the radius 2 * 1.414 = 2.83.
void DgSpotlight::measure(SoPath* path, __DgSpotlightNodeCoord& record)
{
    _bboxAction->apply(path);
    const SbBox3f box = _bboxAction->getBoundingBox();
    const SbVec3f& lo = box.getMin();
    const SbVec3f& hi = box.getMax();
    record.yMin = lo[1];
    record.yMax = hi[1];
    record.xCenter = (hi[0] + lo[0]) / 2;
    record.zCenter = (hi[2] + lo[2]) / 2;
    record.xRadius = float(double(hi[0] - record.xCenter) * kSqrt2);
    record.zRadius = float(double(hi[2] - record.zCenter) * kSqrt2);
}

void DgSpotlight::makeMaterials()
{
    _colorNode = new SoBaseColor;
    _colorNode->ref();
    _colorNode->rgb = color.getValue();
    SoMaterial** nodes[2] = {&_transparencyNode, &_baseTransparencyNode};
    const float values[2] = {transparency.getValue(), baseTransparency.getValue()};
    for (int i = 0; i < 2; i++) {
        SoMaterial* m = new SoMaterial;
        m->ref();
        m->transparency = values[i];
        // With the other fields ignored, the material changes transparency alone and the colour
        // set by _colorNode stays current.
        m->ambientColor.setIgnored(TRUE);
        m->diffuseColor.setIgnored(TRUE);
        m->specularColor.setIgnored(TRUE);
        m->emissiveColor.setIgnored(TRUE);
        m->shininess.setIgnored(TRUE);
        *nodes[i] = m;
    }
}

// A path that ends at this node has length 1 after the cut, names no object and is dropped without
// a notification. The same path added twice gets two entries.
void DgSpotlight::addPath(SoPath* path)
{
    SoPath* selPath = copyFromThis(path);
    FATAL_ASSERT(selPath);
    selPath->ref();
    if (dgFullLength(selPath) > 1) {
        _paths.append(selPath);
        const int nPaths = _paths.getLength();
        if (nPaths > _mallocedCoords) {
            // Paths arrive one at a time, so the count can pass the capacity by one only. Capacity
            // grows 10, 20, 40 and is not reduced by deletions.
            FATAL_ASSERT(_mallocedCoords == nPaths - 1);
            const int capacity = _mallocedCoords == 0 ? kFirstRecords : 2 * _mallocedCoords;
            void* grown = std::realloc(_coords, sizeof(__DgSpotlightNodeCoord) * size_t(capacity));
            FATAL_ASSERT(grown);
            _coords = static_cast<__DgSpotlightNodeCoord*>(grown);
            _mallocedCoords = capacity;
        }
        measure(selPath, _coords[nPaths - 1]);
        forceNotify();
        // Made once, with the first stored path. GLRender asserts that they exist whenever there
        // are paths.
        if (!_colorNode) makeMaterials();
    }
    selPath->unref();
}

// Compares paths by content, so the caller need not pass the object given to addPath. One matching
// entry is removed; without a match nothing changes and nothing is notified.
void DgSpotlight::deletePath(SoPath* path)
{
    SoPath* selPath = copyFromThis(path);
    FATAL_ASSERT(selPath);
    selPath->ref();
    for (int i = 0; i < _paths.getLength(); i++) {
        if (!(*_paths[i] == *selPath)) continue;
        // Closes the gap before the path goes, while the list still has its old length. Removing
        // entry 0 of 3 moves records 1 and 2 to 0 and 1.
        for (int k = i; k + 1 < _paths.getLength(); k++) _coords[k] = _coords[k + 1];
        _paths.remove(i);
        forceNotify();
        break;
    }
    selPath->unref();
}

// The record buffer and its capacity stay for later paths.
void DgSpotlight::deleteAllPaths()
{
    if (_paths.getLength() == 0) return;
    _paths.truncate(0);
    forceNotify();
}

void DgSpotlight::recompute()
{
    if (_paths.getLength() == 0) return;
    for (int i = 0; i < _paths.getLength(); i++) measure(_paths[i], _coords[i]);
    forceNotify();
}

SbVec3f DgSpotlight::findOrigin(SoAction* action)
{
    if (!_originOutOfDate) return _origin;
    // Cleared before measuring, because the box action below can reach this node's getBoundingBox,
    // which calls findOrigin again. That inner call then returns the stored origin instead of
    // recursing without end.
    _originOutOfDate = false;
    if (useOrigin.getValue()) {
        _origin = origin.getValue();
        return _origin;
    }
    SoPath* path = dgCopyFullPath(action->getCurPath());
    path->ref();
    SoGetBoundingBoxAction box(SbViewportRegion{});
    box.setResetPath(path, TRUE, SoGetBoundingBoxAction::ALL);
    box.apply(path);
    path->unref();
    const SbBox3f b = box.getBoundingBox();
    // An empty scene keeps the previous origin, and the next attempt waits for another
    // notification.
    if (b.isEmpty()) return _origin;
    // Height half the scene's width; z four times its lowest y.
    _origin.setValue(0.0f, (b.getMax()[0] - b.getMin()[0]) / 2, b.getMin()[1] * 4);
    return _origin;
}

// Box, picking and drawing all take x from here, so an override shifts the three together.
float DgSpotlight::xctr(const __DgSpotlightNodeCoord& record, int)
{
    return record.xCenter;
}

void DgSpotlight::getBoundingBox(SoGetBoundingBoxAction* action)
{
    SoGroup::getBoundingBox(action);
    int numIndices;
    const int* indices;
    const SoAction::PathCode code = action->getPathCode(numIndices, indices);
    // While a path leading further down is measured, as in measure, this node is in the middle of
    // it and the beams must not inflate the object's box.
    if (noBBox.getValue() || _paths.getLength() == 0 || (code != SoAction::NO_PATH && code != SoAction::BELOW_PATH))
        return;
    const SbVec3f o = findOrigin(action);
    action->extendBy(SbBox3f(o, o));
    for (int i = 0; i < _paths.getLength(); i++) {
        const __DgSpotlightNodeCoord& r = _coords[i];
        const float x = xctr(r, i);
        action->extendBy(SbBox3f(x - r.xRadius, r.yMin, r.zCenter - r.zRadius, x + r.xRadius, r.yMin,
                                 r.zCenter + r.zRadius));
    }
}

// Tests the ray against the beam's two edge lines, not the translucent area between them, so a
// click through the beam can reach what lies behind.
void DgSpotlight::rayPick(SoRayPickAction* action)
{
    SoGroup::rayPick(action);
    if (_paths.getLength() == 0 || SoComplexityElement::get(action->getState()) <= kLowComplexity) return;
    const SbVec3f o = findOrigin(action);
    // Brings the ray into this node's space, where the records and the origin are; the intersect
    // calls depend on it.
    action->setObjectSpace();
    for (int i = 0; i < _paths.getLength(); i++) {
        const __DgSpotlightNodeCoord& r = _coords[i];
        const float x = xctr(r, i);
        SbVec3f hit;
        bool found = action->intersect(SbVec3f(x - r.xRadius, r.yMin, r.zCenter), o, hit) &&
                     action->isBetweenPlanes(hit);
        if (!found)
            found = action->intersect(SbVec3f(x + r.xRadius, r.yMin, r.zCenter), o, hit) &&
                    action->isBetweenPlanes(hit);
        if (!found) continue;
        // addIntersection returns null when the action does not keep the hit, for example behind a
        // nearer one. The picked point takes ownership of the detail.
        if (SoPickedPoint* point = action->addIntersection(hit)) point->setDetail(new DgSpotlightDetail(_paths[i]), this);
    }
}
