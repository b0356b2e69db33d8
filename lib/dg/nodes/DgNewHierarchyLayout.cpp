// The tree layout: for every cut depth the width of every subtree and the
// centre of every node, the levels' z and x scales, the fractional visible
// depth and the blend of positions between cut depths, the automatic
// shrinkage distance and the view-all position.
#include "lib/dg/nodes/DgNewHierarchy.h"

#include <Inventor/SbRotation.h>
#include <Inventor/actions/SoAction.h>
#include <Inventor/nodes/SoCamera.h>

#include <algorithm>
#include <cmath>

#include "lib/dg/misc/DgArtificialPerspectiveElement.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dg/nodes/DgArtificialPerspective.h"
#include "lib/dv/hierarchy/DvHierarchy.h"
#include "lib/dv/hierarchy/DvHierarchyHorizontalIndex.h"
#include "platform/base/FatalAssert.h"

// Lays the tree out in two traversals and answers position queries from the result. layoutChildren
// fixes level spacing and scales, then one pass sums subtree widths upwards and a second hands
// centres downwards, both into _perDepthInfo. getXpos and getFullWidth read that array for a
// fractional depth, so they need a finished layout. getViewAllPosition frames the levels with the
// same queries and also moves the camera.
RCSID("$Id: DgNewHierarchyLayout.cpp,v 1.1 $");

namespace {

// A camera turned less than this from -z looks along the levels.
constexpr float ANGLE_THRESHOLD = 0.7853982f;
// The deepest level is narrowed no further than to this.
constexpr double kSmallestScale = 1.1920929e-06;
constexpr float kNoShrinkage = 10000.0f;
constexpr float kLeastShrinkage = 5.0f;

}  // namespace

// Each table owns a row of _numCutDepths slots that starts at cut _maxDepth - 1: with _maxDepth 3,
// cut 2 is slot 0 and cut 4 is slot 2. A smaller cut would wrap the unsigned subtraction, so
// callers clamp first.
DgNewHierarchy::PerDepthInfo& DgNewHierarchy::perDepth(unsigned index, unsigned cut) const
{
    return _perDepthInfo[size_t(index) * _numCutDepths + (cut - (_maxDepth - 1))];
}

void DgNewHierarchy::layoutChildren(SoAction* action)
{
    int numIndices;
    const int* indices;
    if (action->getPathCode(numIndices, indices) == SoAction::IN_PATH) return;
    FATAL_ASSERT(_needsLayout);
    callBack(2);
    FATAL_ASSERT(_h);
    FATAL_ASSERT(_h == hierarchy.getValue());
    FATAL_ASSERT(_hierarchyInfo);
    _ap = DgArtificialPerspectiveElement::get(action->getState());
    _rootSize = rootSize.getValue();
    if (_rootSize < EQUAL || _rootSize > BIGGEST) _rootSize = BIGGEST;
    float x = 0.0f, z = 0.0f;
    if (_rootSize == BIGGEST) {
        for (unsigned i = 0; i < _numHierarchyInfo; i++) {
            x = std::max(x, _hierarchyInfo[i].xmax - _hierarchyInfo[i].xmin);
            z = std::max(z, _hierarchyInfo[i].zmax - _hierarchyInfo[i].zmin);
        }
    } else {
        FATAL_ASSERT(_rootInfo);
        x = _rootInfo->xmax - _rootInfo->xmin;
        z = _rootInfo->zmax - _rootInfo->zmin;
    }
    _levelStep = rootLeafMargin.getValue() + z;
    biggestWidth = x;
    biggestDepth = z;
    _depthExtent = z;
    // Has to run after _levelStep is known and before the scales, which are computed from the
    // shrinkageDistance it writes.
    if (_ap && _ap->autoCalculate.getValue()) autoCalculateArtificialPerspective();
    // The first pass adds into the parents' widths, so old sums must go. The root's centre is not
    // assigned later and keeps this 0.
    std::fill(_perDepthInfo, _perDepthInfo + size_t(_numHierarchyInfo) * _numCutDepths, PerDepthInfo{0, 0});
    const float s = _ap && !_ap->shrinkageDistance.isIgnored() ? _ap->shrinkageDistance.getValue() : 0.0f;
    for (unsigned i = 0; i < treeDepth(); i++) {
        _zpositions[i] = -(float(i) * _levelStep);
        // The scale halves with every s travelled: with _levelStep 10 and s 20, level 2 gets 0.5.
        // An s of 0 means no narrowing.
        _xscales[i] = s == 0.0f ? 1.0f : 1.0f / std::pow(2.0f, (float(i) * _levelStep) / s);
    }
    _h->traverse(nullptr, layoutTraverse1PostCB, this);
    FATAL_ASSERT(_rootInfo);
    _h->traverse(layoutTraverse2PreCB, nullptr, this);
    _needsLayout = FALSE;
    callBack(3);
}

// Needs children before parents, since each table adds its finished width to its parent's slot.
// With scale 1, an own width of 5, two children adding 2.5 each and an edge margin of 2, the
// subtree takes 7. At the cut through t's own level no child has added anything, so the own width
// stands.
void DgNewHierarchy::layoutTraverse1Post(DvHierarchy* h, DvHierarchyTable* t)
{
    FATAL_ASSERT(h == _h);
    const NodeInfo* r = info(t);
    const float s = _xscales[t->depth()];
    const float own = ((r->xmax - r->xmin) + _leafLeafMargin) * s;
    const unsigned first = std::max(_maxDepth - 1, t->depth());
    for (unsigned c = first; c < treeDepth(); c++) {
        float w = perDepth(t->hierarchyIndex(), c).width;
        if (w != 0.0f) w += _leafEdgeMargin * s;
        if (w < own) w = own;
        perDepth(t->hierarchyIndex(), c).width = w;
        if (t->parent()) perDepth(t->parent()->hierarchyIndex(), c).width += w;
    }
}

// Needs parents before children, because the row of children is centred on the parent's finished
// centre. For centre 0 and child widths 2 and 4 the row starts at -3 and the children land at -2
// and 1.
void DgNewHierarchy::layoutTraverse2Pre(DvHierarchy* h, DvHierarchyTable* t)
{
    FATAL_ASSERT(h == _h);
    const unsigned n = t->nChildren();
    if (n == 0) return;
    const unsigned first = std::max(_maxDepth - 1, t->depth() + 1);
    for (unsigned c = first; c < treeDepth(); c++) {
        float sum = 0.0f;
        for (unsigned i = 0; i < n; i++) sum += perDepth(t->child(i)->hierarchyIndex(), c).width;
        float x = perDepth(t->hierarchyIndex(), c).center - sum / 2;
        for (unsigned i = 0; i < n; i++) {
            PerDepthInfo& child = perDepth(t->child(i)->hierarchyIndex(), c);
            child.center = x + child.width / 2;
            x += child.width;
        }
    }
}

float DgNewHierarchy::getTreeDepth(float distance) const
{
    float v = (distance + _levelStep) / _levelStep + float(_maxDepth);
    const float lowest = float(_maxDepth) - 1.0f;
    const float highest = float(treeDepth()) - 1.0f;
    // Written as a negation so that NaN also ends up at the lowest depth.
    if (!(v >= lowest)) v = lowest;
    if (v > highest) v = highest;
    return v;
}

// A table more than one level below d is represented by its nearest ancestor that is not. Between
// two cuts the centre is blended, and a table just coming into view starts from its parent's
// centre: at d 2.25, a table of depth 3 whose parent sits at 4 in cut 2 and which itself sits at 8
// in cut 3 is placed at 5.
float DgNewHierarchy::getXpos(DvHierarchyTable* t, float d) const
{
    FATAL_ASSERT(t);
    FATAL_ASSERT(_h);
    while (d + 1 < float(t->depth()) && t->parent()) t = t->parent();
    const float lowest = float(_maxDepth) - 1.0f;
    const float highest = float(treeDepth()) - 1.0f;
    if (d < lowest) return perDepth(t->hierarchyIndex(), _maxDepth - 1).center;
    if (d >= highest) return perDepth(t->hierarchyIndex(), treeDepth() - 1).center;
    const unsigned k = unsigned(std::floor(d));
    const float lower = (float(t->depth()) <= d || !t->parent()) ? perDepth(t->hierarchyIndex(), k).center
                                                                  : perDepth(t->parent()->hierarchyIndex(), k).center;
    const float upper = perDepth(t->hierarchyIndex(), k + 1).center;
    return lower + (d - float(k)) * (upper - lower);
}

// Widths are not blended; a fractional depth takes the deeper cut, so 2.25 reads cut 3 and leaves
// room for the level coming into view.
float DgNewHierarchy::getFullWidth(unsigned i, float d) const
{
    if (d < float(_maxDepth) - 1.0f) return perDepth(i, _maxDepth - 1).width;
    if (d >= float(treeDepth()) - 1.0f) return perDepth(i, treeDepth() - 1).width;
    return perDepth(i, unsigned(std::ceil(d))).width;
}

void DgNewHierarchy::autoCalculateArtificialPerspective()
{
    FATAL_ASSERT(_ap);
    FATAL_ASSERT(_ap->autoCalculate.getValue());
    FATAL_ASSERT(_h);
    const double l = _levelStep;
    const double ln2 = std::log(2.0);
    float best = kNoShrinkage;
    // Solves w * 2^(-d / s) = d for s, the distance at which a level of width w has narrowed to d.
    // For w 80 and d 20 that is 10. A level no wider than d gives a negative or infinite value and
    // is dropped; the smallest candidate wins.
    auto consider = [&](double w, double d) {
        if (d <= 0.0 || w <= 0.0) return;
        const float candidate = float(d * ln2 / std::log(w / d));
        if (candidate > 0.0f && candidate < best) best = candidate;
    };
    for (unsigned i = 1; i < _maxDepth; i++) consider(_hierarchyLevelMinWidths[i], l * (i + 1));
    for (unsigned i = _maxDepth; i < treeDepth(); i++) {
        // Deeper levels are judged by their average width per ancestor _maxDepth - 1 levels up:
        // with _maxDepth 3, level 4 is divided by the table count of level 2.
        const unsigned parents = _horizontalIndex->nTables(i - _maxDepth + 1);
        if (parents == 0) continue;
        consider(_hierarchyLevelMinWidths[i] / parents, l * _maxDepth);
    }
    float result = 0.0f;
    if (best != kNoShrinkage) {
        const double depth = double(treeDepth());
        // Too small a distance is raised until the scale at treeDepth() steps is exactly
        // kSmallestScale.
        if (std::pow(2.0, -(l * depth) / best) < kSmallestScale) best = float(-(depth * l) * ln2 / std::log(kSmallestScale));
        result = std::max(best, kLeastShrinkage);
    }
    const SbBool notifying = _ap->enableNotify(FALSE);
    _ap->shrinkageDistance = result;
    _ap->enableNotify(notifying);
}

SbVec3f DgNewHierarchy::getViewAllPosition(float aspect)
{
    // Before a layout under a perspective, or without a camera, there is
    // nothing to frame by.
    if (!_camera) return SbVec3f(0.0f, 0.0f, 0.0f);
    if (!_ap || !_hierarchyInfo || _needsLayout) return _camera->position.getValue();
    SbVec3f axis;
    float angle;
    _camera->orientation.getValue().getValue(axis, angle);
    _camera->position.setValue(0.0f, 0.0f, 0.0f);
    const float v = vScale.getValue();
    SbVec3f result(0.0f, 0.0f, 0.0f);
    if (angle < ANGLE_THRESHOLD) {
        const float cut = float(_maxDepth) - 1.0f;
        for (unsigned i = 0; i < _maxDepth; i++) {
            DvHierarchyTable* left = _horizontalIndex->table(i, 0);
            DvHierarchyTable* right = _horizontalIndex->table(i, _horizontalIndex->nTables(i) - 1);
            const NodeInfo* l = info(left);
            const NodeInfo* r = info(right);
            const float lx = getXpos(left, cut) - (l->xmax - l->xmin) / 2 * _xscales[i];
            const float rx = getXpos(right, cut) + (r->xmax - r->xmin) / 2 * _xscales[i];
            // The result keeps x at 0, so the box is made symmetric around it: edges at -7 and 6
            // give a half width of 7.
            const float h = std::max(-lx, rx);
            const SbBox3f box(-h, _minY * v, -_depthExtent / 2, h, _maxY * v, _depthExtent / 2);
            SbVec3f p;
            _ap->getViewObjectPosition(box, p, aspect, 1.1f);
            result[1] = std::max(result[1], p[1]);
            result[2] = std::max(result[2], p[2] + _zpositions[i]);
        }
        result[2] += _depthExtent / 2;
        if (_maxDepth < treeDepth()) result[2] = std::max(result[2], 2 * _levelStep);
    } else {
        const float w = getFullWidth(_rootInfo->_hierarchyTable->hierarchyIndex(), float(_maxDepth) - 1.0f);
        const SbBox3f box(-w / 2, _minY * v, _zpositions[_maxDepth - 1] - _depthExtent / 2, w / 2, _maxY * v,
                          _rootInfo->zmax + _labelCharWidth * 3.4f);
        _ap->getViewObjectPosition(box, result, aspect, 1.0f);
    }
    _camera->position.setValue(result);
    return result;
}
