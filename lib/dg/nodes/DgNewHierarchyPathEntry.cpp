#include "lib/dg/nodes/DgNewHierarchyPathEntry.h"


#include "lib/dg/misc/DgDvPathToSoPathAction.h"
#include "lib/dg/misc/DgFullPath.h"
#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/DgSoPathToDvPathAction.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dg/nodes/DgNewHierarchy.h"
#include "lib/dv/hierarchy/DvHierarchyTable.h"
#include "lib/dv/misc/DvPath.h"
#include "platform/base/FatalAssert.h"

// Ties a scene graph group to a hierarchy table so that paths can be translated both ways. Two
// static callbacks registered with the conversion actions forward to the members, which add the
// table to a data path or match it against one, then let the group traverse its child. The owner's
// child list does not count as a reference to a listed entry, and destroy() relies on that when it
// takes the entry out.
RCSID("$Id: DgNewHierarchyPathEntry.cpp,v 1.1 $");

SO_NODE_SOURCE(DgNewHierarchyPathEntry);

void DgNewHierarchyPathEntry::initClass()
{
    // A second call returns here, so the type and its methods are registered once.
    if (getClassTypeId() != SoType::badType()) return;
    DG_NODE_INIT_CLASS(DgNewHierarchyPathEntry, SoGroup, "Group");
    DgSoPathToDvPathAction::addMethod(getClassTypeId(), soPathToDvPathCB);
    DgDvPathToSoPathAction::addMethod(getClassTypeId(), dvPathToSoPathCB);
}

DgNewHierarchyPathEntry::DgNewHierarchyPathEntry() : _owner(nullptr)
{
    SO_NODE_CONSTRUCTOR(DgNewHierarchyPathEntry);
    SO_NODE_ADD_FIELD(table, (nullptr));
}

DgNewHierarchyPathEntry::~DgNewHierarchyPathEntry() {}

// Runs at reference count 0 while the owner still lists the entry. Removal from the list drops one
// reference, so two are taken first: the count goes 0, 2, 1 and never reaches 0 again, which would
// re-enter destroy(). The last one is dropped without deleting. An entry without an owner skips
// all this.
void DgNewHierarchyPathEntry::destroy()
{
    if (_owner) {
        FATAL_ASSERT(getRefCount() == 0);
        ref();
        ref();
        _owner->removePathEntry(this);
        FATAL_ASSERT(getRefCount() == 1);
        unrefNoDelete();
    }
    SoGroup::destroy();
}

void DgNewHierarchyPathEntry::soPathToDvPath(DgSoPathToDvPathAction* action)
{
    if (action->getWhatAppliedTo() != SoAction::PATH) FATAL_ASSERT_TEXT("action->getWhatAppliedTo()==SoAction::PATH");
    const SoPath* fp = action->getPathAppliedTo();
    FATAL_ASSERT(fp);
    const SoAction::PathCode code = action->getCurPathCode();
    // BELOW_PATH also holds for nodes beneath the path's end, hence the check that this entry is
    // the tail itself.
    if (code == SoAction::IN_PATH || (code == SoAction::BELOW_PATH && dgFullTail(fp) == this)) {
        DvTable* ht = table.getValue();
        FATAL_ASSERT(ht);
        FATAL_ASSERT(ht->getTypeId() == DvHierarchyTable::getClassTypeId());
        action->addToPath(ht);
    }
    SoGroup::doAction(action);
}

void DgNewHierarchyPathEntry::dvPathToSoPath(DgDvPathToSoPathAction* action)
{
    const SoAction::PathCode code = action->getCurPathCode();
    if (code == SoAction::NO_PATH || code == SoAction::BELOW_PATH) {
        DvPath* path = action->getDvPath();
        const unsigned index = action->getCurIndex();
        if (index < path->getLength()) {
            DvPathEntry* entry = path->getEntry(index);
            if (entry->getTypeId() == DvHierarchyTable::getClassTypeId() && entry == table.getValue()) {
                // A true result means the data path is used up, so the action ends at this node;
                // otherwise the child is searched for the rest.
                if (action->incIndexCheck()) {
                    action->setTerminated(TRUE);
                    return;
                }
            }
        }
    }
    SoGroup::doAction(action);
}

void DgNewHierarchyPathEntry::soPathToDvPathCB(SoAction* action, SoNode* node)
{
    FATAL_ASSERT(action->isOfType(DgSoPathToDvPathAction::getClassTypeId()));
    FATAL_ASSERT(node->isOfType(getClassTypeId()));
    static_cast<DgNewHierarchyPathEntry*>(node)->soPathToDvPath(static_cast<DgSoPathToDvPathAction*>(action));
}

void DgNewHierarchyPathEntry::dvPathToSoPathCB(SoAction* action, SoNode* node)
{
    FATAL_ASSERT(action->isOfType(DgDvPathToSoPathAction::getClassTypeId()));
    FATAL_ASSERT(node->isOfType(getClassTypeId()));
    static_cast<DgNewHierarchyPathEntry*>(node)->dvPathToSoPath(static_cast<DgDvPathToSoPathAction*>(action));
}
