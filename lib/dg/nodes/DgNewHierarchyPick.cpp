// Picking (path entries made as picked paths need them, each hit marked
// with its tree node or line), actions along paths through the landscape,
// and the conversions between scene paths and data paths.
#include "lib/dg/nodes/DgNewHierarchy.h"

#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/lists/SoPickedPointList.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/misc/SoState.h>

#include <algorithm>
#include <cmath>

#include "lib/dg/misc/DgDvPathToSoPathAction.h"
#include "lib/dg/misc/DgFullPath.h"
#include "lib/dg/misc/DgNewHierarchyDetail.h"
#include "lib/dg/misc/DgSoPathToDvPathAction.h"
#include "lib/dg/misc/DgTraverseChild.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dg/nodes/DgDummyNode.h"
#include "lib/dg/nodes/DgNewHierarchyPathEntry.h"
#include "lib/dv/hierarchy/DvHierarchy.h"
#include "lib/dv/misc/DvPath.h"
#include "platform/base/FatalAssert.h"

// Finds what a pick ray hits and keeps the path entries that let a scene path name a single tree
// node. During a pick one shared entry is reused for node after node; once a picked path holds it,
// it becomes that node's own and a new shared one is made. Entries owned by nodes are listed in
// _children without a counted reference, so they vanish through removePathEntry when the last path
// releases them. Actions arriving along a path go through doPathAction, which reads the table from
// the entry.
RCSID("$Id: DgNewHierarchyPick.cpp,v 1.1 $");

namespace {

// Must equal the offset used when the lines are drawn, or picks would test beside the visible
// lines.
constexpr float LINE_ZBUFFER_OFFSET = 0.02f;

// Searches the full path, because entries are hidden children.
bool pathHolds(const SoPath* path, const SoNode* node)
{
    for (int i = 0; i < dgFullLength(path); i++) {
        if (dgFullNode(path, i) == node) return true;
    }
    return false;
}

}  // namespace

void DgNewHierarchy::makeSharedPickEntry()
{
    FATAL_ASSERT(_children);
    FATAL_ASSERT(_rootInfo);
    FATAL_ASSERT(_rootInfo->_graphic);
    _newHierarchyPathEntry = new DgNewHierarchyPathEntry;
    _newHierarchyPathEntry->enableNotify(FALSE);
    _newHierarchyPathEntryIndex = _children->getLength();
    _children->append(_newHierarchyPathEntry);
    _newHierarchyPathEntry->setOwner(this);
    // actionTraverse swaps child 0 for each node's graphic, so the entry needs exactly one child
    // from the start; the root's graphic merely fills the place.
    _newHierarchyPathEntry->addChild(_rootInfo->_graphic);
}

void DgNewHierarchy::rayPick(SoRayPickAction* action)
{
    int numIndices;
    const int* indices;
    if (action->getPathCode(numIndices, indices) == SoAction::IN_PATH) {
        doPathAction(action);
        return;
    }
    if (!checkAction(action)) return;
    const SbBool notifying = enableNotify(FALSE);
    FATAL_ASSERT(_newHierarchyPathEntry == nullptr);
    makeSharedPickEntry();
    SoAction* saved = _curAction;
    _curAction = action;
    intersectInfo info{nullptr, nullptr};
    pickTraverse(_h, _h->getRoot(), action, &info);
    _curAction = saved;
    FATAL_ASSERT((*_children)[_newHierarchyPathEntryIndex] == _newHierarchyPathEntry);
    // Cleared before the removal, so that destroy() does not call removePathEntry, which accepts
    // just entries recorded as some node's own.
    _newHierarchyPathEntry->setOwner(nullptr);
    _newHierarchyPathEntry = nullptr;
    // A shared entry no picked path took goes with it.
    dgDummyChildRemoveChild(_children, _newHierarchyPathEntryIndex);
    enableNotify(notifying);
}

SbBool DgNewHierarchy::pickIntersection(const SbBox3f& box, SoRayPickAction* action)
{
    // Set anew for each test, since traversing a graphic can leave the action in another object
    // space.
    action->setObjectSpace();
    return action->intersect(box, TRUE);
}

// Tests the subtree's box first and skips the whole branch on a miss. After a hit it picks the
// node, claims the new points for it, recurses, and finally tests the lines to the children.
// Points must be claimed before the recursion, as the absence of a detail is what marks them as
// belonging to t.
void DgNewHierarchy::pickTraverse(DvHierarchy* h, DvHierarchyTable* t, SoRayPickAction* action, intersectInfo* info)
{
    FATAL_ASSERT(h == _h);
    const float d = _visibleDepth;
    const unsigned depth = t->depth();
    const NodeInfo* r = this->info(t);
    const float x = getXpos(t, d);
    const float zt = _zpositions[depth];
    const float w = getFullWidth(t->hierarchyIndex(), d);
    const float v = vScale.getValue();
    // Levels down to the one below a fractional depth can be picked.
    const unsigned deepest = std::min(unsigned(std::ceil(d)), treeDepth() - 1);
    const SbBox3f subtree(x - w / 2, _minY * v, _zpositions[deepest] - _depthExtent / 2, x + w / 2, _maxY * v,
                          zt + r->zmax);
    if (!pickIntersection(subtree, action)) return;
    actionTraverse(h, t);
    const SoPickedPointList& points = action->getPickedPointList();
    for (int i = 0; i < points.getLength(); i++) {
        SoPickedPoint* point = points[i];
        const SoPath* path = point->getPath();
        if (pathHolds(path, this) && !point->getDetail(this))
            point->setDetail(new DgNewHierarchyDetail(DgNewHierarchyDetail::TABLE_PICK, t), this);
        if (_newHierarchyPathEntry && pathHolds(path, _newHierarchyPathEntry)) {
            // The picked path keeps the shared entry: it becomes t's own.
            NodeInfo* own = this->info(t);
            own->_newHierarchyPathEntry = _newHierarchyPathEntry;
            // Gives up the child list's reference, leaving those of the picked paths. When the
            // last path goes, the count reaches 0 and destroy() takes the entry out.
            _newHierarchyPathEntry->unrefNoDelete();
            _newHierarchyPathEntry = nullptr;
            makeSharedPickEntry();
        }
    }
    // At a visible depth of 2.25 the levels 0 to 2 descend, so level 3 can be picked although it
    // is only coming into view.
    if (float(depth) < d) {
        for (unsigned i = 0; i < t->nChildren(); i++) pickTraverse(h, t->child(i), action, info);
        const float below = _zpositions[depth + 1];
        for (unsigned i = 0; i < t->nChildren(); i++) {
            DvHierarchyTable* c = t->child(i);
            const SbVec3f from(x, -LINE_ZBUFFER_OFFSET, zt);
            const SbVec3f to(getXpos(c, d), -LINE_ZBUFFER_OFFSET, below);
            action->setObjectSpace();
            SbVec3f hit;
            // A hit on the line still has to lie between the near and far planes.
            if (!action->intersect(from, to, hit) || !action->isBetweenPlanes(hit)) continue;
            if (SoPickedPoint* point = action->addIntersection(hit))
                point->setDetail(new DgNewHierarchyDetail(DgNewHierarchyDetail::LINE_PICK, c), this);
        }
    }
}

// Returns the node's entry, or with create set makes one. A new entry comes back with reference
// count 0, because the list's reference is dropped at the end; the caller must reference it before
// anything can release it.
DgNewHierarchyPathEntry* DgNewHierarchy::getNewHierarchyPathEntry(DvHierarchyTable* t, int create)
{
    NodeInfo* r = info(t);
    if (r->_newHierarchyPathEntry) {
        FATAL_ASSERT(_children);
        FATAL_ASSERT(_children->find(r->_newHierarchyPathEntry) >= 0);
        return r->_newHierarchyPathEntry;
    }
    if (!create) return nullptr;
    const SbBool notifying = enableNotify(FALSE);
    DgNewHierarchyPathEntry* e = new DgNewHierarchyPathEntry;
    e->enableNotify(FALSE);
    _children->append(e);
    e->setOwner(this);
    e->addChild(r->_graphic);
    e->table.setValue(t);
    r->_newHierarchyPathEntry = e;
    e->unrefNoDelete();
    enableNotify(notifying);
    return e;
}

// Called from the entry's destroy(), which holds temporary references. An entry that is not listed
// is ignored.
void DgNewHierarchy::removePathEntry(DgNewHierarchyPathEntry* e)
{
    const SbBool notifying = enableNotify(FALSE);
    const int index = _children ? _children->find(e) : -1;
    if (index >= 0) {
        DvTable* t = e->table.getValue();
        FATAL_ASSERT(t);
        FATAL_ASSERT(t->getTypeId() == DvHierarchyTable::getClassTypeId());
        NodeInfo* r = info(static_cast<DvHierarchyTable*>(t));
        FATAL_ASSERT(r->_newHierarchyPathEntry == e);
        // Forget the entry before it goes, or the node would keep a dangling pointer.
        r->_newHierarchyPathEntry = nullptr;
        dgDummyChildRemoveChild(_children, index);
        if (_newHierarchyPathEntry) {
            FATAL_ASSERT(e != _newHierarchyPathEntry);
            // Removing a child can shift later ones: a shared entry at 7 moves to 6 when the child
            // at 5 goes.
            _newHierarchyPathEntryIndex = _children->find(_newHierarchyPathEntry);
            FATAL_ASSERT(_newHierarchyPathEntryIndex >= 0);
        }
    }
    enableNotify(notifying);
}

// Visits just the children the path names. Since checkAction is not called here, the visible depth
// is set directly, and without hierarchy info nothing happens. Each child must be a path entry, as
// its table field tells which node to place; push and pop keep one node's scale and tables from
// reaching the next.
void DgNewHierarchy::doPathAction(SoAction* action)
{
    if (!_hierarchyInfo) return;
    setVisibleDepth(action);
    const SbBool notifying = enableNotify(FALSE);
    int numIndices;
    const int* indices;
    if (action->getPathCode(numIndices, indices) != SoAction::IN_PATH)
        FATAL_ASSERT_TEXT("action->getPathCode(numIndices, indices) == SoAction::IN_PATH");
    for (int i = 0; i < numIndices && !action->hasTerminated(); i++) {
        FATAL_ASSERT(indices[i] < _children->getLength());
        SoNode* child = (*_children)[indices[i]];
        FATAL_ASSERT(child->getTypeId() == DgNewHierarchyPathEntry::getClassTypeId());
        DgNewHierarchyPathEntry* e = static_cast<DgNewHierarchyPathEntry*>(child);
        DvTable* table = e->table.getValue();
        FATAL_ASSERT(table);
        FATAL_ASSERT(table->getTypeId() == DvHierarchyTable::getClassTypeId());
        DvHierarchyTable* t = static_cast<DvHierarchyTable*>(table);
        NodeInfo* r = info(t);
        FATAL_ASSERT(_h);
        const float x = getXpos(t, _visibleDepth);
        const unsigned depth = t->depth();
        SoState* state = action->getState();
        state->push();
        pushTables(action, t);
        placeGraphic(action, r, x, _xscales[depth], _zpositions[depth]);
        FATAL_ASSERT(e->getChildren());
        FATAL_ASSERT(e->getChildren()->getLength());
        FATAL_ASSERT((*e->getChildren())[0] == r->_graphic);
        dgTraverseChild(action, _children, indices[i]);
        state->pop();
    }
    enableNotify(notifying);
}

void DgNewHierarchy::soPathToDvPath(DgSoPathToDvPathAction* action)
{
    if (action->getWhatAppliedTo() != SoAction::PATH) FATAL_ASSERT_TEXT("action->getWhatAppliedTo()==SoAction::PATH");
    const SoPath* fp = action->getPathAppliedTo();
    FATAL_ASSERT(fp);
    const SoAction::PathCode code = action->getCurPathCode();
    if (code == SoAction::IN_PATH || (code == SoAction::BELOW_PATH && dgFullTail(fp) == this)) {
        // The conversion may be the first action to arrive, in which case _h is still unset.
        if (!_h) checkAction(action);
        FATAL_ASSERT(_h);
        action->addToPath(hierarchy.getValue());
    }
    doAction(action);
}

// Matches the current data path entry against the hierarchy and, if a table follows, traverses
// only that table's path entry, made on demand. When the hierarchy does not match, the ordinary
// traversal goes on.
void DgNewHierarchy::dvPathToSoPath(DgDvPathToSoPathAction* action)
{
    const SoAction::PathCode code = action->getCurPathCode();
    DvPath* path = action->getDvPath();
    const unsigned index = action->getCurIndex();
    if ((code == SoAction::NO_PATH || code == SoAction::BELOW_PATH) && index < path->getLength() &&
        path->getEntry(index) == hierarchy.getValue() && hierarchy.getValue()) {
        // Converting before the first action: generate first.
        if (!checkAction(action)) return;
        if (action->incIndexCheck()) {
            action->setTerminated(TRUE);
            return;
        }
        DvPathEntry* next = path->getEntry(action->getCurIndex());
        if (next->getTypeId() == DvHierarchyTable::getClassTypeId()) {
            DvHierarchyTable* t = static_cast<DvHierarchyTable*>(next);
            // Turns away tables that are not part of this layout: the index must exist, be in
            // range and lead back to the same table.
            if (!t->hasHierarchyIndex() || t->hierarchyIndex() >= _numHierarchyInfo ||
                info(t)->_hierarchyTable != t)
                return;
            const SbBool notifying = enableNotify(FALSE);
            SoState* state = action->getState();
            state->push();
            pushTables(action, t);
            DgNewHierarchyPathEntry* pe = getNewHierarchyPathEntry(t, 1);
            FATAL_ASSERT(pe);
            const int childIndex = _children->find(pe);
            FATAL_ASSERT(childIndex > 0);
            // A new entry has count 0, so it is held during the traversal. If no scene path took
            // it, the unref below destroys it and thereby removes it from _children.
            pe->ref();
            dgTraverseChild(action, _children, childIndex);
            pe->unref();
            state->pop();
            enableNotify(notifying);
        }
        return;
    }
    doAction(action);
}

void DgNewHierarchy::soPathToDvPathCB(SoAction* action, SoNode* node)
{
    FATAL_ASSERT(action->isOfType(DgSoPathToDvPathAction::getClassTypeId()));
    FATAL_ASSERT(node->isOfType(getClassTypeId()));
    static_cast<DgNewHierarchy*>(node)->soPathToDvPath(static_cast<DgSoPathToDvPathAction*>(action));
}

void DgNewHierarchy::dvPathToSoPathCB(SoAction* action, SoNode* node)
{
    FATAL_ASSERT(action->isOfType(DgDvPathToSoPathAction::getClassTypeId()));
    FATAL_ASSERT(node->isOfType(getClassTypeId()));
    static_cast<DgNewHierarchy*>(node)->dvPathToSoPath(static_cast<DgDvPathToSoPathAction*>(action));
}
