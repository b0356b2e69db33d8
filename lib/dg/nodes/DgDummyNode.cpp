/*
 * Keeps one shared node that fills the gaps in child lists, so that removing a child does not
 * shift the later ones; dgDummyChildInit must run before the first removal.
 */
#include "lib/dg/nodes/DgDummyNode.h"

#include <Inventor/misc/SoChildList.h>

#include "lib/dg/misc/DgNodeProtocol.h"
#include "lib/dg/misc/RCSId.h"
#include "platform/base/FatalAssert.h"

RCSID("$Id: DgDummyNode.cpp,v 1.1 $");

SO_NODE_SOURCE(DgDummyNode);

DgDummyNode* theDummyChild = nullptr;

void DgDummyNode::initClass()
{
    DG_NODE_INIT_CLASS(DgDummyNode, SoNode, "Node");
}

DgDummyNode::DgDummyNode()
{
    SO_NODE_CONSTRUCTOR(DgDummyNode);
}

DgDummyNode::~DgDummyNode()
{
    FATAL_ASSERT(FALSE);
}

SbBool DgDummyNode::affectsState() const
{
    return FALSE;
}

void dgDummyChildInit()
{
    if (theDummyChild) return;
    DgDummyNode::initClass();
    theDummyChild = new DgDummyNode;
    // This reference is never given back, so leaving a child list can't delete the node.
    theDummyChild->ref();
}

void dgDummyChildRemoveChild(SoChildList* childList, int index)
{
    FATAL_ASSERT(theDummyChild);
    FATAL_ASSERT(childList);
    int length = childList->getLength();
    FATAL_ASSERT(index < length);
    // Removing B from A, B, C leaves A, placeholder, C; removing C after that also drops the
    // placeholder and leaves A.
    if (index != length - 1) {
        childList->remove(index);
        childList->insert(theDummyChild, index);
        return;
    }
    childList->remove(index);
    length--;
    FATAL_ASSERT(childList->getLength() == length);
    while (length > 0 && (*childList)[length - 1] == theDummyChild) {
        childList->remove(length - 1);
        length--;
        FATAL_ASSERT(childList->getLength() == length);
    }
}
