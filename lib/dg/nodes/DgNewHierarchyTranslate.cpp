// Translation of a point seen with the camera at one position to the same
// place seen with it at another: the point keeps its offset from its tree
// node, or, without one, its place between the two neighbouring nodes of
// its level. Only x changes; only the two cameras' z matter.
#include "lib/dg/nodes/DgNewHierarchy.h"


#include <cmath>

#include "lib/dg/misc/DgFullPath.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dg/nodes/DgArtificialPerspective.h"
#include "lib/dg/nodes/DgNewHierarchyPathEntry.h"
#include "lib/dv/hierarchy/DvHierarchy.h"
#include "lib/dv/hierarchy/DvHierarchyHorizontalIndex.h"
#include "platform/base/FatalAssert.h"

RCSID("$Id: DgNewHierarchyTranslate.cpp,v 1.1 $");

namespace {

// The key of a search along one level.
struct TranslateKey {
    // Camera depth at which node positions are taken; it may lie between two levels.
    float depth;
    float x;
};

}  // namespace

// Gives 2 to the power z / shrinkageDistance: with a distance of 10, z = 20 gives 4. The early
// return of 1 also keeps a zero distance out of the division.
float DgNewHierarchy::perspectiveFactor(float z) const
{
    if (!_ap || _ap->shrinkageDistance.isIgnored() || _ap->shrinkageDistance.getValue() == 0.0f) return 1.0f;
    return std::pow(2.0f, z / _ap->shrinkageDistance.getValue());
}

SbVec3f DgNewHierarchy::translateCoordinates(const SbVec3f& p, const SbVec3f& a, const SbVec3f& b, SoPath* path)
{
    return translateCoordinatesExtended(p, a, b, 0, path);
}

SbVec3f DgNewHierarchy::translateCoordinatesExtended(const SbVec3f& p, const SbVec3f& a, const SbVec3f& b,
                                                     int flags, SoPath* path)
{
    const bool perspective = !(flags & TC_NO_PERSPECTIVE);
    // Only the perspective counts here. The factor of the difference equals a's factor over b's:
    // at distance 10, z values of 30 and 10 give 8 / 2 = 4.
    if (!_hierarchyInfo || _maxDepth >= treeDepth()) {
        SbVec3f q = p;
        if (perspective) q[0] *= perspectiveFactor(a[2] - b[2]);
        return q;
    }
    SbVec3f q = p;
    // x leaves a's perspective here and enters b's after the call, so that the internal step can
    // compare it directly with getXpos values.
    if (perspective) q[0] *= perspectiveFactor(a[2]);
    // Without a camera the layout is the fully expanded one.
    const float full = float(treeDepth()) - 1.0f;
    const float da = (flags & TC_FROM_FULL_DEPTH) ? full : getTreeDepth(-a[2]);
    const float db = (flags & TC_TO_FULL_DEPTH) ? full : getTreeDepth(-b[2]);
    q = translateCoordinatesInternal(q, da, db, path);
    if (perspective) q[0] /= perspectiveFactor(b[2]);
    return q;
}

// Positive when the key lies right of t's node at the key's depth. The node argument is the
// hierarchy itself, handed through bsearch so that the callback can reach getXpos.
float DgNewHierarchy::translateCompare(DvHierarchyTable* t, void* key, void* node)
{
    const TranslateKey* k = static_cast<const TranslateKey*>(key);
    return k->x - static_cast<DgNewHierarchy*>(node)->getXpos(t, k->depth);
}

SbVec3f DgNewHierarchy::translateCoordinatesInternal(const SbVec3f& p, float da, float db, SoPath* path)
{
    const float lowest = float(_maxDepth) - 1.0f;
    const float highest = float(treeDepth()) - 1.0f;
    // Both depths beyond the same end of the range leave the point alone. With _maxDepth 3 and a
    // tree depth of 6 the range is 2 to 5: depths 1.2 and 0.5 return p, 1.2 and 3 go on.
    if (_maxDepth >= treeDepth() || da == db || (da < lowest && db < lowest) || (da > highest && db > highest))
        return p;
    DvHierarchyTable* t = nullptr;
    if (path) {
        // The walk runs from the tail without stopping, so the path entry nearest the head decides
        // t. It ends at index 1 because the parent at i - 1 is checked.
        for (int i = dgFullLength(path) - 1; i > 0; i--) {
            SoNode* node = dgFullNode(path, i);
            if (node->getTypeId() != DgNewHierarchyPathEntry::getClassTypeId()) continue;
            FATAL_ASSERT(dgFullNode(path, i - 1) == this);
            DvTable* table = static_cast<DgNewHierarchyPathEntry*>(node)->table.getValue();
            FATAL_ASSERT(table);
            FATAL_ASSERT(table->getTypeId() == DvHierarchyTable::getClassTypeId());
            t = static_cast<DvHierarchyTable*>(table);
        }
    }
    SbVec3f q = p;
    if (t) {
        q[0] = getXpos(t, db) + (p[0] - getXpos(t, da));
        return q;
    }
    // Finds the first level not above the point's z less one step, or the last level. With levels
    // at 0, -10 and -20, a step of 10 and z = -5, the limit is -15 and k is 2.
    const float effectiveZ = p[2] - _levelStep;
    const unsigned depth = treeDepth();
    unsigned k = 0;
    while (k + 1 < depth && _zpositions[k] > effectiveZ) k++;
    FATAL_ASSERT(k < depth);
    // The level searched must not be deeper than either camera depth: k = 4 with depths 2.6 and
    // 1.3 becomes 2, then 1.
    if (da < float(k)) k = unsigned(std::floor(da));
    if (db < float(k)) k = unsigned(std::floor(db));
    DvHierarchyTable* below = nullptr;
    DvHierarchyTable* above = nullptr;
    TranslateKey key{da, p[0]};
    _horizontalIndex->bsearch(translateCompare, k, below, above, &key, this);
    FATAL_ASSERT(!(below == nullptr && above == nullptr));
    if (!below) {
        q[0] = getXpos(above, db) - (getXpos(above, da) - p[0]);
    } else if (!above) {
        q[0] = getXpos(below, db) + (p[0] - getXpos(below, da));
    } else {
        const float ob = getXpos(below, da), oa = getXpos(above, da);
        const float fb = getXpos(below, db), fa = getXpos(above, db);
        const NodeInfo* rb = info(below);
        const NodeInfo* ra = info(above);
        // Within half a node's width the point moves rigidly with that node; only the gap between
        // the two is stretched. For widths that are not negative, reaching the last branch means
        // oa > ob, so its division has a nonzero divisor.
        if (p[0] <= ob + (rb->xmax - rb->xmin) / 2) {
            q[0] = p[0] - ob + fb;
        } else if (p[0] >= oa - (ra->xmax - ra->xmin) / 2) {
            q[0] = fa - (oa - p[0]);
        } else {
            // The fraction runs between the node positions, not their edges: with nodes moving
            // from 0 and 10 to 0 and 20, x = 5 becomes 10.
            q[0] = fb + (p[0] - ob) / (oa - ob) * (fa - fb);
        }
    }
    return q;
}
