#include "lib/dg/nodes/DgSetMember.h"

#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/RCSId.h"
#include "lib/dg/nodes/DgShapeSet.h"
#include "platform/base/FatalAssert.h"

RCSID("$Id: DgSetMember.cpp,v 1.1 $");

SO_NODE_ABSTRACT_SOURCE(DgSetMember);

void DgSetMember::initClass()
{
    DG_NODE_INIT_ABSTRACT_CLASS(DgSetMember, SoNode, "Node");
}

DgSetMember::DgSetMember(int index, DgShapeSet* set) : _index(index), _set(set)
{
    SO_NODE_CONSTRUCTOR(DgSetMember);
    FATAL_ASSERT(set);
    FATAL_ASSERT(set->_memberList);
    // The list must not keep the member alive: only paths do.
    set->_memberList->append(this);
    unrefNoDelete();
}

DgSetMember::~DgSetMember() = default;

void DgSetMember::destroy()
{
    if (_set) {
        const SbBool was = _set->enableNotify(FALSE);
        // Removing unreferences: two extra references keep this from
        // being destroyed again meanwhile.
        ref();
        ref();
        SoChildList* list = _set->_memberList;
        for (int i = list->find(this); i >= 0; i = list->find(this)) list->remove(i);
        while (getRefCount() > 0) unrefNoDelete();
        _set->enableNotify(was);
    }
    SoNode::destroy();
}
