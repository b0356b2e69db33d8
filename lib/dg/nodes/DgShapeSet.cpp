/*
 * Turns picked rows into scene paths by keeping a list of member nodes, one per picked row.
 * addMember() finds or makes the row's member and appends it to the pick path, whose reference
 * keeps it alive. The list itself owns no members, so the destructor has to balance the references
 * before deleting it.
 */
#include "lib/dg/nodes/DgShapeSet.h"

#include <Inventor/SoPath.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoRayPickAction.h>

#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dg/nodes/DgSetMember.h"
#include "platform/base/FatalAssert.h"

RCSID("$Id: DgShapeSet.cpp,v 1.1 $");

SO_NODE_ABSTRACT_SOURCE(DgShapeSet);

void DgShapeSet::initClass()
{
    // Returns early on a repeated call, so the pick method below is registered once.
    if (getClassTypeId() != SoType::badType()) return;
    DG_NODE_INIT_ABSTRACT_CLASS(DgShapeSet, SoNode, "Node");
    // The toolkit sends ray picks of plain nodes to pick(); sets pick rows.
    SoRayPickAction::addMethod(getClassTypeId(), SoNode::rayPickS);
}

DgShapeSet::DgShapeSet() : _memberList(new SoChildList(this))
{
    SO_NODE_CONSTRUCTOR(DgShapeSet);
    SO_NODE_ADD_FIELD(nullPosition, (0.0f, 0.0f, 0.0f));
    SO_NODE_ADD_FIELD(showNullPosition, (FALSE));
}

DgShapeSet::~DgShapeSet()
{
    // Members still held elsewhere outlive the set: they forget it, and
    // each gets the reference the list's truncation gives up.
    for (int i = 0; i < _memberList->getLength(); i++) {
        DgSetMember* member = static_cast<DgSetMember*>((*_memberList)[i]);
        // With _set null, the member's destroy() no longer touches the list deleted below.
        member->_set = nullptr;
        member->ref();
    }
    delete _memberList;
}

SoChildList* DgShapeSet::getChildren() const
{
    return _memberList;
}

int DgShapeSet::getMemberIndex(int whichChild) const
{
    FATAL_ASSERT(whichChild < _memberList->getLength());
    return static_cast<DgSetMember*>((*_memberList)[whichChild])->_index;
}

SoPickedPoint* DgShapeSet::addMember(SoRayPickAction* action, const SbVec3f& point, int memberIndex)
{
    SoPickedPoint* pp = action->addIntersection(point);
    if (!pp) return nullptr;
    // Notification is off while the member list changes, so a pick does not report the set as
    // edited.
    const SbBool was = enableNotify(FALSE);
    int child = -1;
    for (int i = 0; i < _memberList->getLength() && child < 0; i++)
        if (static_cast<DgSetMember*>((*_memberList)[i])->_index == memberIndex) child = i;
    if (child < 0) {
        child = _memberList->getLength();
        // The constructor appends the member to the list, so its index is the length read just
        // before.
        new DgSetMember(memberIndex, this);
    }
    pp->getPath()->append(child);
    enableNotify(was);
    return pp;
}
