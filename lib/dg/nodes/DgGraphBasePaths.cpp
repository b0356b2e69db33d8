// Picks of a graph base (which part, for which summary row) and the
// conversions between scene paths and data paths (summary table, row).
#include "lib/dg/nodes/DgGraphBase.h"

#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/misc/SoChildList.h>

#include "lib/dg/misc/DgDvPathToSoPathAction.h"
#include "lib/dg/misc/DgFullPath.h"
#include "lib/dg/misc/DgGraphBaseDetail.h"
#include "lib/dg/misc/DgSoPathToDvPathAction.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dv/hierarchy/DvSummaryTable.h"
#include "lib/dv/misc/DvPath.h"
#include "lib/dv/tables/DvTableRowPathEntry.h"
#include "platform/base/FatalAssert.h"

RCSID("$Id: DgGraphBasePaths.cpp,v 1.1 $");

namespace {

// Index of node in path (hidden children included), or the path's length.
int findInPath(const SoPath* path, const SoNode* node)
{
    const int length = dgFullLength(path);
    for (int i = 0; i < length; i++) {
        if (dgFullNode(path, i) == node) return i;
    }
    return length;
}

}  // namespace

void DgGraphBase::rayPick(SoRayPickAction* action)
{
    // The children are picked first, so that any hit on them is already in the action when the
    // picked point is read.
    doAction(action);
    SoPickedPoint* point = action->getPickedPoint();
    if (!point) return;
    const SoPath* fp = point->getPath();
    FATAL_ASSERT(fp);
    const int length = dgFullLength(fp);
    const int i = findInPath(fp, this);
    // The picked point may belong to a node elsewhere in the scene, in which case i equals length.
    // The same test drops a path ending at this node, which has no child index to read.
    if (i >= length - 1) return;
    const int childIndex = dgFullIndex(fp, i + 1);
    const Part part = (childIndex == 0 && (effectiveParts() & BASE)) ? BASE : GRAPH;
    // The detail gets a path that starts at the picked child. With length 6 and this node at 2,
    // the head is node 3 and the indices of nodes 4 and 5 are appended.
    SoPath* below = new SoPath(dgFullNode(fp, i + 1));
    below->ref();
    for (int k = i + 2; k < length; k++) below->append(dgFullIndex(fp, k));
    // The detail is filed under this node, so details that other nodes on the path have set stay
    // in place.
    point->setDetail(new DgGraphBaseDetail(part, &_tableSummary, below), this);
    below->unref();
}

void DgGraphBase::soPathToDvPath(DgSoPathToDvPathAction* action)
{
    if (action->getWhatAppliedTo() != SoAction::PATH)
        FATAL_ASSERT_TEXT("action->getWhatAppliedTo()==SoAction::PATH");
    const SoPath* fp = action->getPathAppliedTo();
    FATAL_ASSERT(fp);
    const SoAction::PathCode code = action->getCurPathCode();
    const int length = dgFullLength(fp);
    const bool last = dgFullTail(fp) == this;
    // Inventor reports BELOW_PATH at the path's last node and also at everything beneath it;
    // testing last keeps those deeper nodes from adding entries.
    if (code == SoAction::IN_PATH || (code == SoAction::BELOW_PATH && last)) {
        const int i = findInPath(fp, this);
        if (i >= length) FATAL_ASSERT_TEXT("i < length");
        // A path that ends here or runs into the block stands for this node's summary row. One
        // that runs on into the graph adds nothing here and is left to the nodes that doAction
        // reaches.
        bool add = last;
        if (!last) {
            const int next = dgFullIndex(fp, i + 1);
            add = next == 0 && (effectiveParts() & BASE);
        }
        if (add) {
            // The row is refreshed from the traversal state first, so the entries describe this
            // traversal and not an earlier one.
            checkTableSummary(action);
            DvTable* table = _tableSummary.getTable();
            if (!table || !table->isSubClass(DvSummaryTable::getClassTypeId()))
                FATAL_ASSERT_TEXT("_tableSummary.getTable()->isSubClass(DvSummaryTable::getClassTypeId())");
            // The table must come before its row, because dvPathToSoPath looks for the row entry
            // directly after the table entry.
            action->addToPath(table);
            action->addToPath(new DvTableRowPathEntry(_tableSummary.getRow()));
        }
    }
    doAction(action);
}

void DgGraphBase::dvPathToSoPath(DgDvPathToSoPathAction* action)
{
    const SoAction::PathCode code = action->getCurPathCode();
    if (code == SoAction::NO_PATH || code == SoAction::BELOW_PATH) {
        DvPath* path = action->getDvPath();
        const unsigned index = action->getCurIndex();
        DvPathEntry* entry = index < path->getLength() ? path->getEntry(index) : nullptr;
        if (entry && entry->getTypeId() == DvSummaryTable::getClassTypeId()) {
            checkTableSummary(action);
            // Both the summary table and its row must match; a path that
            // ends at the table names no block.
            if (entry == _tableSummary.getTable() && index + 1 < path->getLength()) {
                DvPathEntry* next = path->getEntry(index + 1);
                if (next->isSubClass(DvTableRowPathEntry::getClassTypeId()) &&
                    static_cast<DvTableRowPathEntry*>(next)->getRow() == _tableSummary.getRow()) {
                    // One call for the table entry and one for the row entry. Only the second
                    // result decides whether the action stops here; if it is false, the traversal
                    // goes on into the children.
                    action->incIndexCheck();
                    if (action->incIndexCheck()) {
                        action->setTerminated(TRUE);
                        return;
                    }
                }
            }
        }
    }
    doAction(action);
}

void DgGraphBase::soPathToDvPathCB(SoAction* action, SoNode* node)
{
    // Both type checks must precede the static_casts, which would accept a wrong action or node
    // unnoticed.
    FATAL_ASSERT(action->isOfType(DgSoPathToDvPathAction::getClassTypeId()));
    FATAL_ASSERT(node->isOfType(getClassTypeId()));
    static_cast<DgGraphBase*>(node)->soPathToDvPath(static_cast<DgSoPathToDvPathAction*>(action));
}

void DgGraphBase::dvPathToSoPathCB(SoAction* action, SoNode* node)
{
    FATAL_ASSERT(action->isOfType(DgDvPathToSoPathAction::getClassTypeId()));
    FATAL_ASSERT(node->isOfType(getClassTypeId()));
    static_cast<DgGraphBase*>(node)->dvPathToSoPath(static_cast<DgDvPathToSoPathAction*>(action));
}
